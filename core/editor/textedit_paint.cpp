// Painting: the base editor draws the text, selections and cursor; the marks
// for tabs, ideographic spaces, line ends and the end of the file, the
// cursor-line underline and the column-mode composition box are drawn over
// the visible blocks. The line-number area is painted here too.

#include "core/editor/textedit.h"

#include "core/editor/linenumberarea.h"
#include "core/editor/markglyph.h"
#include "core/settings/settings.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The first line of layout whose bottom is at or below y (in the layout's
// coordinates), found by halving: the lines lie top to bottom.
int firstLineReaching(const QTextLayout& layout, qreal y)
{
    int low = 0;
    int high = layout.lineCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QTextLine line = layout.lineAt(middle);
        if (line.y() + line.height() < y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

void TextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    PaintMarks(painter, event->rect());
}

void TextEdit::PaintMarks(QPainter& painter, const QRect& exposed)
{
    const Settings* s = Settings::Instance();
    const bool drawMarks = s->tab || s->zenspc || s->cr;
    const bool drawLineEnds = s->cr && !IsExtractionView();

    // Marks are drawn in the font the text is drawn in; the tab mark two
    // points smaller when it is a full-size arrow.
    const QFont textFont = document()->defaultFont();
    QFont tabFont = textFont;
    if ((s->visualTAB & 0xFFFF) < 65259 && textFont.pointSizeF() > 2)
        tabFont.setPointSizeF(textFont.pointSizeF() - 2);
    const QFontMetrics metrics(textFont);
    const int descent = qMax(metrics.descent() - 1, 0);
    const int quarter = metrics.height() / 4;
    const TabMark tabMarks(QString(visibleMark(s->visualTAB, QFontMetrics(tabFont))), tabFont, 2);
    const QChar spaceMark = visibleMark(s->visualZSPC, metrics);
    const QChar lineEndMark = visibleMark(s->visualCRLF, metrics);
    const QChar eofMark = visibleMark(s->visualEOF, metrics);
    const int viewportWidth = viewport()->width();
    const int viewportHeight = viewport()->height();

    const QTextCursor textCursor = this->textCursor();
    const int cursorBlock = textCursor.blockNumber();
    QPointF offset = contentOffset();
    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (!block.isVisible()) {
            offset.ry() += r.height();
            block = block.next();
            continue;
        }
        if (r.bottom() >= exposed.top() && r.top() <= exposed.bottom()) {
            const QTextLayout* layout = block.layout();
            const QPointF origin = r.topLeft() + layout->position();
            if (drawMarks && layout->lineCount() > 0) {
                painter.save();
                painter.setPen(s->color_ctrlcolor);
                // Only the lines in the exposed strip: a wrapped long line
                // has thousands of them, and a cursor blink exposes one.
                for (int n = firstLineReaching(*layout, exposed.top() - origin.y()); n < layout->lineCount(); ++n) {
                    const QTextLine line = layout->lineAt(n);
                    const qreal bottom = origin.y() + line.y() + line.height();
                    if (bottom - line.height() > exposed.bottom())
                        break;
                    forEachBlankInView(block, line, origin.x(), viewportWidth, s->tab, s->zenspc,
                        [&](int i, bool tab) {
                            const qreal x = origin.x() + line.cursorToX(i);
                            if (x < 0)
                                return;
                            if (tab) {
                                const QRectF cell(QPointF(x, bottom - line.height()),
                                    QPointF(origin.x() + line.cursorToX(i + 1), bottom));
                                tabMarks.draw(painter, cell, bottom - quarter);
                            } else {
                                painter.setFont(textFont);
                                painter.drawText(QPointF(x, bottom - descent), QString(spaceMark));
                            }
                        });
                }
                if (drawLineEnds && block.next().isValid()) {
                    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
                    const int x = int(int(line.cursorToX(block.length() - 1)) + origin.x());
                    if (x >= 0) {
                        painter.setFont(textFont);
                        painter.drawText(
                            QPointF(x, origin.y() + line.y() + line.height() - descent), QString(lineEndMark));
                    }
                }
                painter.restore();
            }
            if (s->cursorback && block.blockNumber() == cursorBlock && layout->lineCount() > 0) {
                const QTextLine cursorLine = layout->lineForTextPosition(textCursor.positionInBlock());
                const QTextLine line = cursorLine.isValid() ? cursorLine : layout->lineAt(0);
                const int y = int(origin.y() + line.y() + line.height()) - 1;
                painter.save();
                painter.setPen(QPen(s->color_cursorcolor, 1));
                painter.drawLine(0, y, viewportWidth - 1, y);
                painter.restore();
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewportHeight)
            break;
        block = block.next();
    }

    // The end of the file, when the view reaches it.
    if (!block.isValid() && drawLineEnds) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        const QRect rect = cursorRect(end);
        painter.save();
        painter.setFont(textFont);
        painter.setPen(s->color_ctrlcolor);
        painter.drawText(QPointF(rect.left(), rect.bottom() - descent), QString(eofMark));
        painter.restore();
    }

    if (colsModeOn && preeditCount > 0) {
        QRect rect = cursorRect();
        rect.setWidth(preeditCount * metrics.horizontalAdvance(QChar(0x8182)));
        QColor fill = s->color_forecolor;
        fill.setAlpha(200);
        painter.save();
        painter.fillRect(rect, fill);
        painter.setFont(textFont);
        painter.setPen(IsEditLocked() ? s->color_editlockbackcolor : s->color_backcolor);
        painter.drawText(QPointF(rect.x(), rect.y() + metrics.height() - 6), preeditText);
        painter.restore();
    }
}

// ---- Line-number area ----

namespace {

// The numbers' font: the text font one point smaller, bold on the cursor's
// line.
QFont lineNumberFont(bool bold)
{
    QFont font = Settings::Instance()->font_text;
    if (font.pointSizeF() > 1)
        font.setPointSizeF(font.pointSizeF() - 1);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QString bookmarkLabel(int slot)
{
    return QStringLiteral("★%1").arg(slot + 1);
}

// The area stands at the left of the contents, over their full height.
void placeLineNumberArea(QWidget* area, const QRect& contents, int width)
{
    area->setGeometry(QRect(contents.left(), contents.top(), width, contents.height()));
}

}  // namespace

int TextEdit::LineNumberAreaWidth() const
{
    const Settings* s = Settings::Instance();
    if (!s->chk_linenumber)
        return 0;
    int digits = 1;
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    int width = digits * QFontMetrics(s->font_text).horizontalAdvance(QLatin1Char('9'));
    // A bookmark's label stands whole in place of its line's number, star
    // and all, so that it is never read as a number.
    const QFontMetrics boldMetrics(lineNumberFont(true));
    for (int slot = 0; slot < 4; ++slot) {
        if (siori[slot].line > 0)
            width = qMax(width, boldMetrics.horizontalAdvance(bookmarkLabel(slot)));
    }
    return width + 4;
}

void TextEdit::PaintLineNumberArea(QPaintEvent* event)
{
    const Settings* s = Settings::Instance();
    if (!s->chk_linenumber)
        return;
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), s->color_lnumbackcolor);
    const int height = fontMetrics().height();
    const int width = lineNumberArea->width() - 2;
    const int cursorBlock = textCursor().blockNumber();
    const QFont normalFont = lineNumberFont(false);
    const QFont boldFont = lineNumberFont(true);

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            QString label = QString::number(number);
            QColor color = s->color_lnumforecolor;
            const int slot = FindSioriSlot(number);
            if (slot >= 0) {
                label = bookmarkLabel(slot);
                color = s->color_findcolor1;
            }
            if (block.blockNumber() == cursorBlock)
                color = s->color_cursorcolor;
            painter.setFont(block.blockNumber() == cursorBlock ? boldFont : normalFont);
            painter.setPen(color);
            painter.drawText(0, top, width, height, Qt::AlignRight, label);
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

void TextEdit::updateLineNumberAreaWidth(int newBlockCount)
{
    Q_UNUSED(newBlockCount);
    const int width = LineNumberAreaWidth();
    setViewportMargins(width, 0, 0, 0);
    // The area follows its width at once, not at the next resize.
    placeLineNumberArea(lineNumberArea, contentsRect(), width);
}

void TextEdit::updateLineNumberArea(const QRect& rect, int dy)
{
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void TextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineNumberArea(lineNumberArea, contentsRect(), LineNumberAreaWidth());
}

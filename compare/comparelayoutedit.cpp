/*
 * Draws a CompareEditor's document in a tiny font, with its differences, a band over a run of
 * lines and a cursor of its own. The vertical scroll bar counts lines, not pixels, and each line
 * is a single unwrapped text layout kept between paints. A click or the slot for the editor's
 * position goes through MoveCursor(), which scrolls first and then reports a change of line by
 * signal and, while scrolling is linked, to the partner view. The busy flag keeps two linked views
 * from answering each other without end. Nothing is painted until otherEditor is set.
 */
#include "compare/comparelayoutedit.h"

#include "compare/comparecolumns.h"
#include "compare/compareeditor.h"
#include "compare/comparepaint.h"
#include "compare/comparesettings.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

namespace {

QString viewStyleSheet(const CompareSettings* s)
{
    return QStringLiteral("CompareLayoutEdit { color: %1 ; background-color: %2 ; selection-color: %3; "
                          "selection-background-color: %4;}")
        .arg(s->color_forecolor.name(), s->color_backcolor.name(), s->color_hlforecolor.name(),
            s->color_hlbackcolor.name());
}

// Wide enough for any line: the overview never wraps.
constexpr qreal UnwrappedWidth = 1.0e7;

}  // namespace

CompareLayoutEdit::CompareLayoutEdit(CompareEditor* editor_, QWidget* parent)
    : QAbstractScrollArea(parent)
    , editor(editor_)
    , cursor(editor_->document())
    , zoom(CompareSettings::Instance()->cmpsmallview_fontsize)
{
    setObjectName(QStringLiteral("CompareLayoutEdit"));
    setStyleSheet(viewStyleSheet(CompareSettings::Instance()));
    verticalScrollBar()->setSingleStep(1);
    // Must come before anything is laid out: it makes cells, which LaidOut() uses without a check.
    ApplyZoom(zoom);
    // The editor's text is drawn as it is: an edit there shows here too.
    connect(editor, &QPlainTextEdit::textChanged, viewport(), QOverload<>::of(&QWidget::update));
    connect(editor, &QPlainTextEdit::blockCountChanged, this, &CompareLayoutEdit::UpdateScrollRange);
    QTimer::singleShot(0, this, &CompareLayoutEdit::slotIdle);
}

// To be called when the editor shows another document. The kept layouts and the widest width
// belong to the old text, so they go before the scroll range is worked out again.
void CompareLayoutEdit::ShowEditorDocument()
{
    cursor = QTextCursor(editor->document());
    widest = 0;
    laidOut.clear();
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// The cursor of a document the editor no longer shows starts again at the
// top of the one it shows.
void CompareLayoutEdit::KeepCursorInDocument()
{
    if (cursor.document() != editor->document())
        cursor = QTextCursor(editor->document());
}

// Sizes stay within 2 to 4 points: a step up from 4 stays at 4. The result is also written to the
// shared settings, where a view made later finds its starting size.
void CompareLayoutEdit::zoomBy(int step)
{
    zoom = qBound(2, zoom + step, 4);
    CompareSettings::Instance()->cmpsmallview_fontsize = zoom;
    ApplyZoom(zoom);
}

void CompareLayoutEdit::ZoomIn()
{
    zoomBy(1);
}

void CompareLayoutEdit::ZoomOut()
{
    zoomBy(-1);
}

void CompareLayoutEdit::slotIdle()
{
    zoomBy(-1);
}

// Rebuilds all that is measured with the font: cell spacing, tab distance, line layouts and scroll
// range. A layout kept from the old size would be drawn with the wrong glyphs, as LaidOut()
// compares only the text.
void CompareLayoutEdit::ApplyZoom(int size)
{
    const CompareSettings* s = CompareSettings::Instance();
    zoomFont = s->ShownTextFont();
    zoomFont.setPointSize(qMax(2, size));
    setFont(zoomFont);
    cells = std::make_unique<CellSpacing>(zoomFont, CompareColumns::Rule);
    const QFontMetricsF metrics(zoomFont);
    tabDistance = metrics.horizontalAdvance(QLatin1Char(' ')) * s->tabcolm;
    widest = 0;
    laidOut.clear();
    UpdateScrollRange();
    viewport()->update();
    emit SetSmallviewWidth(int(metrics.horizontalAdvance(QLatin1Char('9')) * s->cmpsmallview_char));
}

// At least 1, since VisibleLines() and CursorAt() divide by it.
int CompareLayoutEdit::LineHeight() const
{
    return qMax(1, QFontMetrics(zoomFont).height());
}

// Counts whole lines only: a height of 100 with lines of 7 gives 14.
int CompareLayoutEdit::VisibleLines() const
{
    return qMax(1, viewport()->height() / LineHeight());
}

int CompareLayoutEdit::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int CompareLayoutEdit::LineTop(int line) const
{
    const int first = FirstVisibleLine();
    return (first == 0 ? TopMargin : 0) + (line - first) * LineHeight();
}

// The line number alone is no sufficient key: an edit that adds a line moves the text below to
// other numbers, so the text is compared too. The shared pointer lets a caller go on using a
// layout after it has left the cache.
std::shared_ptr<const QTextLayout> CompareLayoutEdit::LaidOut(int number, const QString& text) const
{
    const auto kept = laidOut.constFind(number);
    if (kept != laidOut.cend() && kept->text == text)
        return kept->layout;
    auto layout = std::make_shared<QTextLayout>(text, zoomFont);
    // Else the glyphs are made again at each draw.
    layout->setCacheEnabled(true);
    // No wrapping, together with the huge line width, puts the whole text on one layout line; the
    // callers rely on this when they take lineAt(0).
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabDistance);
    layout->setTextOption(option);
    layout->setFormats(cells->Formats(text));
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(UnwrappedWidth);
    layout->endLayout();
    laidOut.insert(number, {text, layout});
    return layout;
}

void CompareLayoutEdit::UpdateScrollRange()
{
    const int lines = editor->document()->blockCount();
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // The view scrolls by lines, down to its last one, as a text view that
    // centres its cursor does.
    vertical->setRange(0, qMax(0, lines - 1));
    vertical->setPageStep(visible);
    QScrollBar* horizontal = horizontalScrollBar();
    // widest covers only the lines painted since it was last reset, so this range grows as longer
    // lines come into view.
    horizontal->setRange(0, qMax(0, widest + 2 * LeftMargin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(qMax(1, QFontMetrics(zoomFont).horizontalAdvance(QLatin1Char(' '))));
}

void CompareLayoutEdit::EnsureCursorVisible()
{
    const int line = cursor.blockNumber();
    const int first = FirstVisibleLine();
    const int visible = VisibleLines();
    if (line < first || line >= first + visible)
        verticalScrollBar()->setValue(line - visible / 2);
    const auto layout = LaidOut(line, cursor.block().text());
    const int x = LeftMargin + int(layout->lineAt(0).cursorToX(cursor.positionInBlock()));
    QScrollBar* horizontal = horizontalScrollBar();
    if (x < horizontal->value() || x >= horizontal->value() + viewport()->width())
        horizontal->setValue(x - viewport()->width() / 2);
}

// The comparison has to come before the assignment. Scrolling precedes the report because
// SlotCursorPositionChanged() hands the scroll position to the partner.
void CompareLayoutEdit::MoveCursor(const QTextCursor& to)
{
    const bool moved = to.position() != cursor.position() || to.document() != cursor.document();
    cursor = to;
    EnsureCursorVisible();
    if (moved)
        SlotCursorPositionChanged();
}

QTextCursor CompareLayoutEdit::CursorAt(const QPoint& pos) const
{
    const QTextDocument* document = editor->document();
    const int first = FirstVisibleLine();
    const int offset = pos.y() - LineTop(first);
    const int line = qBound(0, first + (offset < 0 ? -1 : offset / LineHeight()), document->blockCount() - 1);
    const QTextBlock block = document->findBlockByNumber(line);
    const auto layout = LaidOut(line, block.text());
    // Undoes the left margin and the horizontal scroll, since the layout measures from the start
    // of the text.
    const int x = pos.x() - LeftMargin + horizontalScrollBar()->value();
    QTextCursor at(block);
    at.setPosition(block.position() + layout->lineAt(0).xToCursor(x));
    return at;
}

int CompareLayoutEdit::GetDisplayColumn(const QTextCursor& at) const
{
    return CompareColumns::columnAt(at.block().text(), at.positionInBlock(), CompareSettings::Instance()->tabcolm);
}

bool CompareLayoutEdit::MoveToDisplayColumn(QTextCursor& at, int column) const
{
    return CompareColumns::moveToColumn(at, column, CompareSettings::Instance()->tabcolm);
}

void CompareLayoutEdit::ScrollLineDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CompareLayoutEdit::ScrollLineUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// botmline is used as the number of lines in the band, not as a line number: painting multiplies
// it by the line height. currentline counts from 1; one with no block leaves the cursor where it
// was.
void CompareLayoutEdit::slotCursorPositionChanged(int topline, int botmline, int currentline)
{
    bandTop = topline;
    bandLines = botmline;
    KeepCursorInDocument();
    const QTextBlock block = editor->document()->findBlockByNumber(currentline - 1);
    if (block.isValid())
        MoveCursor(QTextCursor(block));
    EnsureCursorVisible();
    viewport()->update();
}

void CompareLayoutEdit::SetVerticalScrollBarPosition(int value)
{
    if (scrollLinked)
        verticalScrollBar()->setValue(value);
}

// Called by the partner view. With busy set throughout, the cursor move below is not reported
// back. lineno counts from 1, and the cursor keeps its display column rather than its character
// index, which tabs would shift.
void CompareLayoutEdit::SetCurrentLine(int top, int lineno)
{
    if (busy)
        return;
    busy = true;
    KeepCursorInDocument();
    if (top != verticalScrollBar()->value())
        verticalScrollBar()->setValue(top);
    if (lineno != cursor.blockNumber() + 1) {
        const int column = GetDisplayColumn(cursor);
        const QTextBlock block = editor->document()->findBlockByNumber(lineno - 1);
        if (block.isValid()) {
            QTextCursor moved(block);
            MoveToDisplayColumn(moved, column);
            MoveCursor(moved);
        }
    }
    viewport()->update();
    busy = false;
}

// Reports only a change of line; a move within the line just repaints. busy stays set while the
// partner and the signal's receivers run, so a call from them back into this view ends at once.
void CompareLayoutEdit::SlotCursorPositionChanged()
{
    if (busy)
        return;
    busy = true;
    const int line = cursor.blockNumber() + 1;
    if (line != currentLine) {
        if (scrollLinked && partnerView)
            partnerView->SetCurrentLine(verticalScrollBar()->value(), line);
        emit SetCursorPosition(line, GetDisplayColumn(cursor));
    }
    currentLine = line;
    busy = false;
    viewport()->update();
}

void CompareLayoutEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    MoveCursor(CursorAt(event->pos()));
    // Sent here as well because a click within the current line changes the column but is not
    // reported by MoveCursor().
    emit SetCursorPosition(cursor.blockNumber() + 1, GetDisplayColumn(cursor));
}

void CompareLayoutEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void CompareLayoutEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void CompareLayoutEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}

void CompareLayoutEdit::keyPressEvent(QKeyEvent* event)
{
    // Ignored without calling the base class, so the arrow and page keys do not scroll this view.
    event->ignore();
}

void CompareLayoutEdit::focusInEvent(QFocusEvent* event)
{
    emit FocusIn();
    event->ignore();
}

// Only the sign of the delta counts: 240 moves one line just as 120 does. While linked, the view
// does not scroll itself here but leaves it to the receivers of the signals.
void CompareLayoutEdit::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (scrollLinked) {
        if (delta > 0)
            emit DualScrollUp();
        else
            emit DualScrollDown();
    } else if (delta > 0) {
        ScrollLineUp();
    } else {
        ScrollLineDown();
    }
    event->accept();
}

void CompareLayoutEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page step and the horizontal maximum depend on the viewport's size.
    UpdateScrollRange();
}

// The vertical distance is in lines, so the picture cannot be shifted by it as pixels and is
// painted anew.
void CompareLayoutEdit::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CompareLayoutEdit::paintEvent(QPaintEvent*)
{
    if (!otherEditor)
        return;
    KeepCursorInDocument();
    const CompareSettings* s = CompareSettings::Instance();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int lineHeight = LineHeight();
    const int first = FirstVisibleLine();
    const int left = LeftMargin - horizontalScrollBar()->value();
    QColor deleteColour = s->color_diffdeletecolor;
    QColor insertColour = s->color_diffinsertcolor;
    // Slightly transparent, so the row's background still shows through the changed characters.
    deleteColour.setAlpha(200);
    insertColour.setAlpha(200);
    const bool ownDiffs = editor->HasLineDiffs();
    const bool otherDiffs = otherEditor->HasLineDiffs();

    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), s->color_backcolor);
    painter.setPen(s->color_forecolor);
    const int widestBefore = widest;
    // Only the lines drawn now are kept for the next paint.
    QHash<int, LaidOutLine> drawn;
    QTextBlock block = editor->document()->findBlockByNumber(first);
    for (int line = first, top = LineTop(first); block.isValid() && top < height;
         block = block.next(), ++line, top += lineHeight) {
        const QString text = block.text();
        const std::shared_ptr<const QTextLayout> layout = LaidOut(line, text);
        drawn.insert(line, {text, layout});
        const QTextLine textLine = layout->lineAt(0);
        widest = qMax(widest, int(textLine.naturalTextWidth()));
        const QList<LineDiff> own = ownDiffs ? editor->LineDiffsAt(line) : QList<LineDiff>();
        // As in the editor, a difference on either side tints the row; the characters are marked
        // from this side's ranges alone.
        if (!own.isEmpty() || (otherDiffs && !otherEditor->LineDiffsAt(line).isEmpty())) {
            painter.fillRect(QRect(0, top, width, lineHeight), s->color_diffbackcolor);
            for (int i = 0; i < text.size() && !own.isEmpty(); ++i) {
                const qreal x = left + textLine.cursorToX(i);
                // The characters after this one lie further right, out of view.
                if (x > width)
                    break;
                const QRectF cell(x, top, left + textLine.cursorToX(i + 1) - x, lineHeight);
                for (const LineDiff& d : own) {
                    if (ComparePaint::inRange(d, i))
                        painter.fillRect(cell, d.kind == 1 ? deleteColour : insertColour);
                }
            }
        }
        layout->draw(&painter, QPointF(left, top));
    }
    // Drops the layouts of lines scrolled out of view, so the cache stays as small as one screen.
    laidOut.swap(drawn);

    // A negative bandTop means no band. It is laid over the finished text, hence the low alpha.
    if (bandTop >= 0) {
        QColor band = s->color_valuecolor;
        band.setAlpha(40);
        painter.fillRect(QRect(1, (bandTop - first) * lineHeight, width - 1, bandLines * lineHeight), band);
    }
    if (s->cursorback && !s->linewrap) {
        const int cursorLine = cursor.blockNumber();
        if (cursorLine >= first) {
            const int y = lineHeight * (cursorLine - first + 1) + (first == 0 ? TopMargin : 0) - 1;
            painter.setPen(s->color_cursorcolor);
            painter.drawLine(0, y, width - 1, y);
        }
    }
    // Only a line wider than those before changes the horizontal range, so most paints need no
    // update.
    if (widest != widestBefore)
        UpdateScrollRange();
}

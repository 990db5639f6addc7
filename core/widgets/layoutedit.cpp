#include "core/widgets/layoutedit.h"

#include "core/editor/celldocumentlayout.h"
#include "core/editor/changedpart.h"
#include "core/editor/fixedpitchfont.h"
#include "core/syntax/highlighter.h"
#include "core/editor/markglyph.h"
#include "core/syntax/languageconfig.h"
#include "core/settings/settings.h"
#include "core/widgets/smallviewmarks.h"
#include "core/editor/textedit.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

LayoutEdit::LayoutEdit(TextEdit* editor, QWidget* parent) : QPlainTextEdit(parent), mainEditor(editor)
{
    const Settings* s = Settings::Instance();
    CellDocumentLayout::Install(this, CharType::WidthRule::Display);
    setObjectName(QStringLiteral("LayoutEdit"));
    setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1 ; background-color: %2 ; selection-color: %3; "
                                 "selection-background-color: %4;}")
                      .arg(s->color_forecolor.name(), s->color_backcolor.name(), s->color_hlforecolor.name(),
                          s->color_hlbackcolor.name()));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setCenterOnScroll(true);
    // The view shows a copy: it offers no editing menu, and drops go to the
    // window as they do beside the editor.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Renewing the copy is no edit to undo.
    document()->setUndoRedoEnabled(false);
    zoom = s->smallview_fontsize;
    ApplyZoom(zoom);
    highlighter = new Highlighter(document());
    // Until a language is set there is nothing to colour, and a copied text
    // is not walked block by block for nothing.
    highlighter->Attach(nullptr);
}

LayoutEdit::~LayoutEdit()
{
    delete highlighter;
}

void LayoutEdit::CopyText(QTextDocument* source)
{
    if (!source)
        return;
    UpdateHighlighting(source->blockCount());
    // Raw texts (paragraph separators between lines) compare position by
    // position with the documents.
    const QString text = source->toRawText();
    const QString old = document()->toRawText();
    if (old.isEmpty() || text.isEmpty()) {
        setPlainText(text);
        return;
    }
    // Laying out a whole large text again takes seconds; after an edit only
    // the part between the unchanged start and end is replaced.
    ChangedPart::Replace(document(), 0, old, text);
}

void LayoutEdit::SetLanguage(const QString& fileSuffix)
{
    suffix = fileSuffix;
    languageOn = !LanguageConfig::GetLanguageName(suffix).isEmpty();
    if (languageOn) {
        // Rules first, then the document: attaching highlights it once.
        const bool attached = highlighter->document() != nullptr;
        highlighter->SetLanguage(suffix, QString());
        if (attached)
            return;
    }
    UpdateHighlighting(document()->blockCount());
}

void LayoutEdit::UpdateHighlighting(int blockCount)
{
    const bool on = languageOn && blockCount < Settings::Instance()->color_maxLinecnt;
    if (on && highlighter->document() != document()) {
        highlighter->Attach(document());
    } else if (!on && highlighter->document()) {
        highlighter->Attach(nullptr);
    }
}

// ---- Zoom ----

void LayoutEdit::ApplyZoom(int size)
{
    const Settings* s = Settings::Instance();
    QFont font = s->font_text;
    font.setPointSize(qMax(kMinZoom, size));
    viewFont = fixedPitchFont(font);
    setFont(viewFont);
    document()->setDefaultFont(viewFont);
    const QFontMetricsF metrics(viewFont);
    setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * s->tabcolm);
    emit SetSmallviewWidth(int(QFontMetrics(viewFont).horizontalAdvance(QLatin1Char('9')) * s->smallview_char));
}

void LayoutEdit::ZoomIn()
{
    StepZoom(1);
}

void LayoutEdit::ZoomOut()
{
    StepZoom(-1);
}

void LayoutEdit::StepZoom(int step)
{
    zoom = qBound(kMinZoom, zoom + step, kMaxZoom);
    Settings::Instance()->smallview_fontsize = zoom;
    ApplyZoom(zoom);
}

// ---- Reports of the editor ----

void LayoutEdit::Refresh()
{
    emit NotifyLayoutEdit();
}

void LayoutEdit::slotColsAreaChanged(int topline, int botmline)
{
    colsTop = topline;
    colsBottom = botmline;
    viewport()->update();
}

void LayoutEdit::slotCursorPositionChanged(int topline, int botmline, int currentline)
{
    // Every cursor move of the editor arrives here: the whole view is
    // painted again only when a band or the cursor line moved (a scroll
    // repaints by itself, the caret is the base's own business).
    const bool bandMoved = topline != visibleTop || botmline != visibleCount;
    const int oldBlock = textCursor().blockNumber();
    visibleTop = topline;
    visibleCount = botmline;
    // The copy may be older than the editor's text: stay inside it.
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, currentline, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
    if (bandMoved || cursor.blockNumber() != oldBlock)
        viewport()->update();
}

// ---- Mouse and keys ----

void LayoutEdit::mousePressEvent(QMouseEvent* event)
{
    if (!mainEditor || mainEditor->IsColsMode() || event->button() != Qt::LeftButton)
        return;
    QPlainTextEdit::mousePressEvent(event);
    emit SetCursorPosition(textCursor().blockNumber() + 1);
}

void LayoutEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void LayoutEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void LayoutEdit::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void LayoutEdit::focusInEvent(QFocusEvent* event)
{
    emit FocusIn();
    event->ignore();
}

// ---- Painting ----

void LayoutEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    const Settings* s = Settings::Instance();
    QPainter painter(viewport());
    PaintWhitespaceMarks(painter);

    QTextBlock block = firstVisibleBlock();
    const QRectF firstRect = blockBoundingGeometry(block).translated(contentOffset());
    SmallViewMarks::Rows rows;
    rows.first = block.blockNumber();
    rows.firstTop = firstRect.top();
    rows.lineHeight = firstRect.height() > 0 ? firstRect.height() : QFontMetricsF(viewFont).height();
    rows.width = viewport()->width();

    if (mainEditor && mainEditor->IsColsMode()) {
        const QRect area = SmallViewMarks::ColumnArea(rows, colsTop, colsBottom);
        if (!area.isNull()) {
            QColor colour = s->color_colscolor;
            colour.setAlpha(150);
            painter.fillRect(area, colour);
        }
    } else {
        const QRect range = SmallViewMarks::VisibleRange(rows, visibleTop, visibleCount);
        if (!range.isNull()) {
            QColor colour = s->color_valuecolor;
            colour.setAlpha(30);
            painter.fillRect(range, colour);
        }
    }

    // The cursor line and the bookmarked lines, over the rows in view.
    const bool underline = s->cursorback && !s->linewrap;
    const bool bookmarks = s->smallview_sioriline && mainEditor;
    if (!underline && !bookmarks)
        return;
    const int cursorBlock = textCursor().blockNumber();
    const int height = viewport()->height();
    const int right = rows.width - 1;
    for (int n = rows.first; block.isValid(); block = block.next(), ++n) {
        const qreal top = SmallViewMarks::RowTop(rows, n);
        if (top > height)
            break;
        if (underline && n == cursorBlock) {
            const int y = int(top + rows.lineHeight) - 1;
            painter.setPen(s->color_cursorcolor);
            painter.drawLine(0, y, right, y);
        }
        if (bookmarks && mainEditor->FindSioriSlot(n + 1) >= 0) {
            const int y = int(top + rows.lineHeight / 2) - 1;
            painter.setPen(s->sioriLineColor);
            painter.drawLine(0, y, right, y);
        }
    }
}

void LayoutEdit::PaintWhitespaceMarks(QPainter& painter)
{
    const Settings* s = Settings::Instance();
    if (!s->tab && !s->zenspc && !s->cr)
        return;
    QFont smallFont = viewFont;
    smallFont.setPointSize(qMax(1, viewFont.pointSize() - 1));
    const int v = QFontMetrics(viewFont).height() / 5;
    // Tab marks stay in the tab's own cells: a tab may be one column wide.
    // Style 2 is a dash with an arrowhead over its end.
    const TabMark tabMark(s->tabfont == 0 ? QString(QChar(0x2192)) : QStringLiteral(">"), smallFont, 0);
    const TabMark dash(QStringLiteral("-"), smallFont, 0);
    const TabMark arrowhead(QStringLiteral(">"), smallFont, qMax(0, v - 1));
    const int width = viewport()->width();
    const int height = viewport()->height();

    painter.save();
    painter.setPen(s->color_ctrlcolor);
    painter.setFont(smallFont);
    QPointF offset = contentOffset();
    QTextBlock block = firstVisibleBlock();
    QPointF lineEnd;  // where the last painted block's text ends
    bool painted = false;
    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (r.top() >= height)
            break;
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() > 0) {
            const QTextLine line = layout->lineAt(0);
            const QPointF origin = r.topLeft() + layout->position();
            const qreal bottom = origin.y() + line.y() + line.height() - 1;
            const int length = block.length() - 1;
            forEachBlankInView(block, line, origin.x(), width, s->tab, s->zenspc, [&](int i, bool tab) {
                const qreal left = origin.x() + line.cursorToX(i);
                if (tab) {
                    const QRectF cell(QPointF(left, origin.y() + line.y()),
                        QPointF(origin.x() + line.cursorToX(i + 1), origin.y() + line.y() + line.height()));
                    if (s->tabfont == 2) {
                        arrowhead.draw(painter, cell, bottom - v);
                        dash.draw(painter, cell, bottom + v / 2 - v);
                    } else {
                        tabMark.draw(painter, cell, bottom - v);
                    }
                } else {
                    painter.setFont(viewFont);
                    painter.drawText(QPointF(left, bottom - 2), QString(QChar(0x25A1)));
                    painter.setFont(smallFont);
                }
            });
            lineEnd = QPointF(origin.x() + line.cursorToX(length), bottom - 2);
            painted = true;
            if (s->cr && block.next().isValid())
                painter.drawText(lineEnd, QString(QChar(0x2193)));
        }
        offset.ry() += r.height();
        block = block.next();
    }
    // The end of the text, when the view reaches it.
    if (!block.isValid() && s->cr && painted)
        painter.drawText(lineEnd, QString(QChar(0x2190)));
    painter.restore();
}

#include "compare/comparelayoutedit.h"

#include "compare/comparecolumns.h"
#include "compare/compareeditor.h"
#include "compare/comparepaint.h"
#include "compare/comparesettings.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace {

QString viewStyleSheet(const CompareSettings* s)
{
    return QStringLiteral("QPlainTextEdit { color: %1 ; background-color: %2 ; selection-color: %3; "
                          "selection-background-color: %4;}")
        .arg(s->color_forecolor.name(), s->color_backcolor.name(), s->color_hlforecolor.name(),
            s->color_hlbackcolor.name());
}

}  // namespace

CompareLayoutEdit::CompareLayoutEdit(CompareEditor* editor_, QWidget* parent)
    : QPlainTextEdit(parent)
    , editor(editor_)
    , zoom(CompareSettings::Instance()->cmpsmallview_fontsize)
{
    setObjectName(QStringLiteral("CompareLayoutEdit"));
    setStyleSheet(viewStyleSheet(CompareSettings::Instance()));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setCenterOnScroll(true);
    setReadOnly(true);
    // The view shows no caret of its own; the cursor line is drawn instead.
    setCursorWidth(0);
    setTextInteractionFlags(Qt::NoTextInteraction);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CompareLayoutEdit::SlotCursorPositionChanged);
    QTimer::singleShot(0, this, &CompareLayoutEdit::slotIdle);
}

void CompareLayoutEdit::LoadText(const QTextDocument* document)
{
    const bool blocked = blockSignals(true);
    setPlainText(document->toPlainText());
    blockSignals(blocked);
}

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

void CompareLayoutEdit::ApplyZoom(int size)
{
    const CompareSettings* s = CompareSettings::Instance();
    zoomFont = s->ShownTextFont();
    zoomFont.setPointSize(qMax(2, size));
    setFont(zoomFont);
    document()->setDefaultFont(zoomFont);
    const QFontMetricsF metrics(zoomFont);
    setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * s->tabcolm);
    emit SetSmallviewWidth(int(metrics.horizontalAdvance(QLatin1Char('9')) * s->cmpsmallview_char));
}

int CompareLayoutEdit::GetDisplayColumn(const QTextCursor& cursor) const
{
    return CompareColumns::columnAt(cursor.block().text(), cursor.positionInBlock(),
        CompareSettings::Instance()->tabcolm);
}

bool CompareLayoutEdit::MoveToDisplayColumn(QTextCursor& cursor, int column) const
{
    return CompareColumns::moveToColumn(cursor, column, CompareSettings::Instance()->tabcolm);
}

void CompareLayoutEdit::ScrollLineDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CompareLayoutEdit::ScrollLineUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void CompareLayoutEdit::slotCursorPositionChanged(int topline, int botmline, int currentline)
{
    bandTop = topline;
    bandLines = botmline;
    const QTextBlock block = document()->findBlockByNumber(currentline - 1);
    if (block.isValid()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(block.position());
        setTextCursor(cursor);
    }
    ensureCursorVisible();
    viewport()->update();
}

void CompareLayoutEdit::SetVerticalScrollBarPosition(int value)
{
    if (scrollLinked)
        verticalScrollBar()->setValue(value);
}

void CompareLayoutEdit::SetCurrentLine(int top, int lineno)
{
    if (busy)
        return;
    busy = true;
    if (top != verticalScrollBar()->value())
        verticalScrollBar()->setValue(top);
    if (lineno != textCursor().blockNumber() + 1) {
        const int column = GetDisplayColumn(textCursor());
        const QTextBlock block = document()->findBlockByNumber(lineno - 1);
        if (block.isValid()) {
            QTextCursor cursor = textCursor();
            cursor.setPosition(block.position());
            MoveToDisplayColumn(cursor, column);
            setTextCursor(cursor);
        }
    }
    viewport()->update();
    busy = false;
}

void CompareLayoutEdit::SlotCursorPositionChanged()
{
    if (busy)
        return;
    busy = true;
    const int line = textCursor().blockNumber() + 1;
    if (line != currentLine) {
        if (scrollLinked && partnerView)
            partnerView->SetCurrentLine(verticalScrollBar()->value(), line);
        emit SetCursorPosition(line, GetDisplayColumn(textCursor()));
    }
    currentLine = line;
    busy = false;
    viewport()->update();
}

void CompareLayoutEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Placing the cursor by hand: the view takes no text interaction.
    setTextCursor(cursorForPosition(event->pos()));
    emit SetCursorPosition(textCursor().blockNumber() + 1, GetDisplayColumn(textCursor()));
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
    event->ignore();
}

void CompareLayoutEdit::focusInEvent(QFocusEvent* event)
{
    emit FocusIn();
    event->ignore();
}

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

void CompareLayoutEdit::paintEvent(QPaintEvent* event)
{
    if (!otherEditor)
        return;
    const CompareSettings* s = CompareSettings::Instance();
    const QPointF offset = contentOffset();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QTextBlock first = firstVisibleBlock();
    {
        QPainter painter(viewport());
        QColor deleteColour = s->color_diffdeletecolor;
        QColor insertColour = s->color_diffinsertcolor;
        deleteColour.setAlpha(200);
        insertColour.setAlpha(200);
        const bool ownDiffs = editor->HasLineDiffs();
        const bool otherDiffs = otherEditor->HasLineDiffs();
        for (QTextBlock block = first; block.isValid() && (ownDiffs || otherDiffs); block = block.next()) {
            const QRectF r = blockBoundingGeometry(block).translated(offset);
            if (r.top() >= height)
                break;
            if (!block.isVisible())
                continue;
            const QList<LineDiff> own = editor->LineDiffsAt(block.blockNumber());
            if (own.isEmpty() && otherEditor->LineDiffsAt(block.blockNumber()).isEmpty())
                continue;
            painter.fillRect(QRectF(0, r.top(), width, r.height()), s->color_diffbackcolor);
            ComparePaint::fillRanges(painter, this, block, own, deleteColour, insertColour);
        }
    }
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const int lineHeight = QFontMetrics(zoomFont).height();
    const int firstNumber = first.blockNumber();
    if (bandTop >= 0) {
        QColor band = s->color_valuecolor;
        band.setAlpha(40);
        painter.fillRect(QRect(1, (bandTop - firstNumber) * lineHeight, width - 1, bandLines * lineHeight), band);
    }
    if (s->cursorback && !s->linewrap) {
        const int cursorBlock = textCursor().blockNumber();
        if (cursorBlock >= firstNumber) {
            const int y = lineHeight * (cursorBlock - firstNumber + 1) + (firstNumber == 0 ? 3 : 0) - 1;
            painter.setPen(s->color_cursorcolor);
            painter.drawLine(0, y, width - 1, y);
        }
    }
}

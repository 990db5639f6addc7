// The mouse, the wheel, focus and the input method: column mode and box
// selection keep the mouse away, a drag of the selection copies it out,
// Ctrl+double-click opens the address under the click, Ctrl+wheel zooms and
// Shift+wheel scrolls line by line; in column mode an input-method commit
// goes to every line of the area.

#include "core/editor/textedit.h"

#include "core/editor/documentrecord.h"

#include "core/editor/clickaddress.h"
#include "core/editor/insertlimit.h"
#include "core/editor/preeditbox.h"
#include "core/editor/textchange.h"
#include "core/widgets/opennotice.h"
#include "core/widgets/prompt.h"
#include "core/editor/colsmode.h"
#include "platform/desktopopen.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

// A wheel event beyond this many eighths of a degree (two notches) is a
// burst of several notches and is dropped.
const int kMaxWheelDelta = 240;

}  // namespace

void TextEdit::mousePressEvent(QMouseEvent* event)
{
    if (colsModeOn || boxselMode) {
        event->accept();
        return;
    }
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    selectionDrag.Pressed(event, before);
}

void TextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectionDrag.TakesMove(event))
        QPlainTextEdit::mouseMoveEvent(event);
}

void TextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (selectionDrag.TakesRelease(event))
        return;
    // A middle-button release pastes the selection clipboard of the window
    // system: not into an edit-locked document, nor in the modes that keep
    // the mouse away, nor in the extraction view, which takes no paste.
    if (event->button() == Qt::MiddleButton && (IsEditLocked() || colsModeOn || boxselMode || IsExtractionView())) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    if (colsModeOn || boxselMode)
        return;
    OpenAddressAt(event->pos());
}

void TextEdit::OpenAddressAt(const QPoint& viewportPos)
{
    const QTextCursor at = cursorForPosition(viewportPos);
    const QTextBlock block = at.block();
    const ClickAddress::Address address = ClickAddress::At(block.text(), at.positionInBlock());
    if (address.kind == ClickAddress::Kind::None)
        return;
    QTextCursor selection(block);
    selection.setPosition(block.position() + address.start);
    selection.setPosition(block.position() + address.start + address.length, QTextCursor::KeepAnchor);
    setTextCursor(selection);
    // A web address opens in the browser; anything else the document names
    // makes the system contact another host, so the user decides.
    if (address.kind != ClickAddress::Kind::Web
        && Prompt::question(this, QStringLiteral("確認"),
               QStringLiteral("次の場所を開きますか？\n\n%1").arg(address.text), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
            != QMessageBox::Yes)
        return;
    OpenNotice::show(
        this, QStringLiteral("tavrin"), Platform::openWithDesktop({address.url, QStringLiteral("アドレス")}));
}

void TextEdit::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (angle.manhattanLength() > kMaxWheelDelta) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        ZoomBy(angle.y() / 120.0f);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // The scroll bar moves wheelScrollLines lines per notch; a notch
        // divided by that many moves one line.
        const int lines = qMax(1, QApplication::wheelScrollLines());
        QWheelEvent lineEvent(event->position(), event->globalPosition(), QPoint(), QPoint(0, angle.y() / lines),
            event->buttons(), Qt::NoModifier, event->phase(), event->inverted(), event->source());
        QApplication::sendEvent(verticalScrollBar(), &lineEvent);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
    updateMicroFocus();
}

void TextEdit::ZoomBy(float step)
{
    const qreal shownSize = document()->defaultFont().pointSizeF();
    if (step == 0.0f) {
        SetEditorFont(editorFont, true);
        if (shownSize > editorFont.pointSizeF())
            emit ZoomedOut(this);
    } else {
        const qreal size = shownSize + step;
        if (size <= 0)
            return;
        // The requested font in the new size: the settings keep its family
        // even while a fixed-pitch stand-in is shown.
        QFont font = editorFont;
        font.setPointSizeF(size);
        SetEditorFont(font, true);
        if (step < 0)
            emit ZoomedOut(this);
    }
    PostViewportResize();
}

void TextEdit::PostViewportResize()
{
    const QSize size = viewport()->size();
    QCoreApplication::postEvent(viewport(), new QResizeEvent(size, size));
}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit FocusInEvent(event);
    if (colsModeOn)
        emit SetFuncKeyCols();
    else
        emit SetFuncKeyText(0);
}

void TextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const DocumentRecord::Input input(Record(), this);
    // Under edit lock nothing is typed, through the input method neither.
    if (IsEditLocked()) {
        event->accept();
        return;
    }
    if (!colsModeOn) {
        // Input takes the selection away as it begins, before any text is
        // committed.
        TextChange change = inputMethodChange(textCursor(), event);
        if (change.kind == TextChange::Replace) {
            switch (KeepHiddenLines(change.from, change.to)) {
            case HiddenLineEdit::Free:
                break;
            case HiddenLineEdit::VisiblePartsRemoved:
                change = inputMethodChange(textCursor(), event);
                break;
            case HiddenLineEdit::Refused:
                event->accept();
                return;
            }
        }
        if (change.kind == TextChange::Replace
            && !insertKeepsLineLimit(document(), change.from, change.to, change.text)) {
            TellLineTooLong();
            event->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    if (!commit.isEmpty() && colsMode)
        colsMode->InsertText(commit, true);
    // An empty composition (committed or cancelled) leaves no box behind.
    const PreeditBox box = PreeditBox::From(event->preeditString(), event->attributes());
    preeditText = box.text;
    preeditCount = box.count;
    QPlainTextEdit::inputMethodEvent(event);
    viewport()->update();
}

// The editor's filter on its own events: key-macro recording, drag events
// and the events column mode keeps away.

#include "core/textedit.h"

#include "core/keytext.h"
#include "core/processbuffers.h"
#include "tools/keymacro.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace {

// The events an editor in column mode still takes.
bool passesInColumnMode(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TextEdit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this && type == QEvent::KeyRelease && ProcessBuffers::Instance()->macroRecording) {
        QKeyEvent* key = static_cast<QKeyEvent*>(event);
        // Shift or Control pressed alone is no step of the macro.
        if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
            return false;
        RecordKeyRelease(key);
    }

    if (watched == this) {
        switch (type) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            break;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            break;
        case QEvent::DragLeave:
            dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
            break;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            break;
        default:
            break;
        }
        if (colsModeOn && !passesInColumnMode(type))
            return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TextEdit::RecordKeyRelease(QKeyEvent* event)
{
    // Ctrl+\ is the key of the recording command itself.
    if (keyEventToText(event) == QLatin1String("Ctrl+\\"))
        return;
    MacroEvent recorded;
    recorded.SetReceiverName("textEdit");
    recorded.SetValue(0, event->text());
    recorded.SetValue(1, int(event->type()));
    recorded.SetValue(2, int(event->modifiers()));
    recorded.SetValue(3, event->key());
    recorded.SetValue(4, event->isAutoRepeat());
    recorded.SetValue(5, event->count());
    Keymacro* store = ProcessBuffers::Instance()->keymacro();
    store->Append(recorded);
    // The count only: what was typed may be a password.
    qDebug() << "TextEdit::eventFilter" << store->Count() << "macro recording textEdit";
}

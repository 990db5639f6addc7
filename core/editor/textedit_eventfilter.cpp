// The editor's filter on its own events: key-macro recording, drag events
// and the events column mode keeps away.

#include "core/editor/textedit.h"

#include "core/settings/cmdconfig.h"
#include "core/settings/keytext.h"
#include "core/editor/processbuffers.h"
#include "core/editor/keymacro.h"
#include "platform/debuglog.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace {

// Column mode keeps the user's input away from the editor, except keys
// (which column mode handles itself), focus-in and the input method. Events
// the user does not cause (deletion, queued calls, timers, layout, style,
// showing) always pass: dropping them would keep an editor alive after
// deleteLater or stall its own timers.
bool keptAwayInColumnMode(QEvent::Type type)
{
    switch (type) {
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::Shortcut:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TextEdit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this && ProcessBuffers::Instance()->macroRecording
        && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease))
        RecordKey(static_cast<QKeyEvent*>(event));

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
        if (colsModeOn && keptAwayInColumnMode(type))
            return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TextEdit::RecordKey(QKeyEvent* event)
{
    // A key is recorded as it is pressed, with the modifiers held then: a
    // modifier let go before the key (Ctrl, Z, then Ctrl up before Z) must
    // not make Ctrl+Z a typed "z". A press comes first as a shortcut
    // override, which is all the editor sees of a key whose command runs (a
    // command that opens a dialog gives its release to the dialog); the key
    // press that follows it is the same press.
    const int combination = event->key() | int(event->modifiers());
    if (event->type() != QEvent::ShortcutOverride) {
        const bool announced = event->type() == QEvent::KeyPress && combination == m_recordedOverride;
        m_recordedOverride = 0;
        if (event->type() == QEvent::KeyRelease || announced)
            return;
    }
    // Shift or Control pressed alone is no step of the macro.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)
        return;
    // Read without accepting the event: an accepted shortcut override would
    // keep the key's command from running, and recording a key never
    // changes what the key does.
    const QString name = keyText(*event);
    // Ctrl+\ is the key of the recording command itself. The keys of the
    // commands that start and stop a recording or a replay are no step of
    // the macro either: replayed, they would start the replay inside itself.
    if (name == QLatin1String("Ctrl+\\"))
        return;
    if (m_cmdcfg && !name.isEmpty() && Keymacro::IsMacroCommand(m_cmdcfg->shortcuts.key(name)))
        return;
    if (event->type() == QEvent::ShortcutOverride)
        m_recordedOverride = combination;
    // Stored as a key release, the one kind of event a macro file holds.
    MacroEvent recorded;
    recorded.SetReceiverName("textEdit");
    recorded.SetValue(0, event->text());
    recorded.SetValue(1, int(QEvent::KeyRelease));
    recorded.SetValue(2, int(event->modifiers()));
    recorded.SetValue(3, event->key());
    recorded.SetValue(4, event->isAutoRepeat());
    recorded.SetValue(5, event->count());
    Keymacro* store = ProcessBuffers::Instance()->keymacro();
    store->Append(recorded);
    // The count only: what was typed may be a password.
    qCDebug(tavrinLog) << "TextEdit::eventFilter" << store->Count() << "macro recording textEdit";
}

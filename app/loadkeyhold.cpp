#include "app/loadkeyhold.h"

#include "app/macroreplay.h"
#include "core/editor/textedit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The window a key typed now goes to instead of the main window: an open
// menu, else a modal dialog.
QWidget* overlay()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

}  // namespace

LoadKeyHold::LoadKeyHold(QWidget* window, std::function<TextEdit*()> editor)
    : QObject(window), m_window(window), m_editor(std::move(editor))
{
}

LoadKeyHold::~LoadKeyHold()
{
    Watch(false);
}

void LoadKeyHold::Hold()
{
    if (m_holding)
        return;
    m_holding = true;
    Watch(true);
}

void LoadKeyHold::Release()
{
    if (!m_holding)
        return;
    m_holding = false;
    PassOn();
}

void LoadKeyHold::Watch(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        m_opened.clear();
        m_activationAsked = false;
    }
}

QWidget* LoadKeyHold::OpenedOverlay() const
{
    QWidget* top = overlay();
    return top && m_opened.contains(top) ? top : nullptr;
}

void LoadKeyHold::PassOn()
{
    const QPointer<LoadKeyHold> self(this);
    while (!m_held.empty() && !m_holding) {
        QWidget* target = nullptr;
        if (QWidget* opened = OpenedOverlay()) {
            target = opened->focusWidget() ? opened->focusWidget() : opened;
        } else if (m_sending > 0) {
            // A dialog that a key opened has closed, but the key's command
            // is not done yet (the jump follows the dialog): the delivery
            // below goes on once that key has been handled.
            return;
        } else if (AwaitsActivation()) {
            return;
        } else {
            target = m_editor();
        }
        const HeldInput input = m_held.front();
        m_held.pop_front();
        if (!target)
            continue;
        ++m_sending;
        Send(target, input);
        // The key closed the window.
        if (!self)
            return;
        --m_sending;
    }
    if (m_held.empty() && !m_holding && m_sending == 0)
        Watch(false);
}

bool LoadKeyHold::AwaitsActivation()
{
    if (m_opened.isEmpty() || !m_window || !m_window->isVisible() || m_window->isActiveWindow())
        return false;
    // Asked once; the window manager may give it back on its own as well.
    if (!m_activationAsked) {
        m_activationAsked = true;
        m_window->activateWindow();
    }
    return true;
}

void LoadKeyHold::ResumeSoon()
{
    if (m_resumeDue)
        return;
    m_resumeDue = true;
    // Posted: the dialog's loop runs it once the dialog is shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resumeDue = false;
            PassOn();
        },
        Qt::QueuedConnection);
}

bool LoadKeyHold::HeldHere(QObject* watched) const
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_window || widget->window() != m_window || MacroReplay::AnyRunning())
        return false;
    if (qobject_cast<const TextEdit*>(widget))
        return true;
    // Before the first tab the key meets the window or its tab widget; a
    // keyword line keeps its own.
    return !m_editor() && (widget == m_window || !widget->testAttribute(Qt::WA_InputMethodEnabled));
}

bool LoadKeyHold::Waits(QObject* watched) const
{
    if (m_holding)
        return HeldHere(watched);
    if (m_held.empty())
        return false;
    if (HeldHere(watched))
        return true;
    const auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* opened = OpenedOverlay();
    return widget && opened && widget->window() == opened && !MacroReplay::AnyRunning();
}

bool LoadKeyHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: {
        // A window that a key sent on opened: a dialog or menu takes the
        // keys after that key once it runs.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_sending > 0 && widget && widget->isWindow() && !m_opened.contains(widget)) {
            m_opened.append(widget);
            ResumeSoon();
        }
        return false;
    }
    case QEvent::WindowActivate:
        // Back from a dialog that a key sent on opened: the keys after it
        // go on.
        if (watched == m_window) {
            m_activationAsked = false;
            if (!m_held.empty() && !m_holding)
                ResumeSoon();
        }
        return false;
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_own.overrideDue && key->key() == m_own.key && int(key->modifiers()) == m_own.modifiers) {
            m_own.overrideDue = false;
            return false;
        }
        // Claimed, so that no shortcut runs now; it runs when the key goes
        // on.
        if (!Waits(watched))
            return false;
        event->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (event == m_own.event || !Waits(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        HeldInput input;
        input.type = event->type();
        input.key = key->key();
        input.modifiers = int(key->modifiers());
        input.text = key->text();
        input.autoRepeat = key->isAutoRepeat();
        input.count = key->count();
        m_held.push_back(input);
        return true;
    }
    case QEvent::InputMethod: {
        if (event == m_own.event || !Waits(watched))
            return false;
        // Only the committed text counts; a composition shown meanwhile is
        // put up again by the input method.
        const auto* im = static_cast<QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty() || im->replacementLength() != 0) {
            HeldInput input;
            input.type = event->type();
            input.commit = im->commitString();
            input.replaceFrom = im->replacementStart();
            input.replaceLength = im->replacementLength();
            m_held.push_back(input);
        }
        return true;
    }
    default:
        return false;
    }
}

void LoadKeyHold::Send(QWidget* target, const HeldInput& input)
{
    const QPointer<LoadKeyHold> self(this);
    const OwnEvent outer = m_own;
    if (input.type == QEvent::InputMethod) {
        QInputMethodEvent im;
        im.setCommitString(input.commit, input.replaceFrom, input.replaceLength);
        m_own = OwnEvent{&im, 0, 0, false};
        QCoreApplication::sendEvent(target, &im);
    } else {
        // Sent, not posted: a key press sent this way meets the window's
        // shortcuts first, as a typed one does.
        QKeyEvent key(QEvent::Type(input.type), input.key, Qt::KeyboardModifiers(input.modifiers), input.text,
            input.autoRepeat, ushort(input.count));
        m_own = OwnEvent{&key, input.key, input.modifiers, input.type == QEvent::KeyPress};
        QCoreApplication::sendEvent(target, &key);
    }
    if (self)
        m_own = outer;
}

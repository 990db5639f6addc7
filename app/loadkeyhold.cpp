#include "app/loadkeyhold.h"

#include "app/macroreplay.h"
#include "core/editor/textedit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

LoadKeyHold::LoadKeyHold(QWidget* window, std::function<TextEdit*()> editor)
    : QObject(window), m_window(window), m_editor(std::move(editor))
{
}

LoadKeyHold::~LoadKeyHold()
{
    if (m_holding)
        qApp->removeEventFilter(this);
}

void LoadKeyHold::Hold()
{
    if (m_holding)
        return;
    m_holding = true;
    qApp->installEventFilter(this);
}

void LoadKeyHold::Release()
{
    if (!m_holding)
        return;
    m_holding = false;
    qApp->removeEventFilter(this);
    const QPointer<LoadKeyHold> self(this);
    while (!m_held.empty() && !m_holding) {
        const HeldInput input = m_held.front();
        m_held.pop_front();
        if (TextEdit* editor = m_editor())
            Deliver(editor, input);
        // The key closed the window.
        if (!self)
            return;
    }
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

bool LoadKeyHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut runs now; it runs when the key goes
        // on.
        if (!HeldHere(watched))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!HeldHere(watched))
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
        if (!HeldHere(watched))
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

void LoadKeyHold::Deliver(QWidget* target, const HeldInput& input)
{
    if (input.type == QEvent::InputMethod) {
        QInputMethodEvent im;
        im.setCommitString(input.commit, input.replaceFrom, input.replaceLength);
        QCoreApplication::sendEvent(target, &im);
        return;
    }
    // Sent, not posted: a key press sent this way meets the window's
    // shortcuts first, as a typed one does.
    QKeyEvent key(QEvent::Type(input.type), input.key, Qt::KeyboardModifiers(input.modifiers), input.text,
        input.autoRepeat, ushort(input.count));
    QCoreApplication::sendEvent(target, &key);
}

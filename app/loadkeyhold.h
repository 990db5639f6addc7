#pragma once

// Keys typed into a window's editors while a file it opens in a new tab is
// still loading wait: the tab that was current when the load began is not
// the one the user meant, and the new tab is not there yet. While the hold
// is on, key presses, releases and input-method text aimed at an editor of
// the window are kept, and their shortcuts do not run. While the window
// shows no editor yet (the first file of a new window loads), the keys
// that reach any other part of it wait as well, except where text is typed
// of its own (a keyword line).
//
// Released, the keys go on in the order they were typed, each where a key
// typed at that moment would go (shortcuts included): to the editor the
// window shows then or, while a dialog or menu that one of them opened is
// up, to that dialog or menu. A key that opens a modal dialog runs the
// dialog's own event loop before it returns: the keys after it go on from
// inside that loop once the dialog is shown, and those after the dialog
// has closed wait until the key's command is done (a jump moves the cursor
// only then) and the window is active again, as it is when a key is typed:
// its shortcuts and menu letters (Alt+F) match only then. Keys typed while
// the held ones go on queue behind them. A key that starts another hold
// stops the delivery; the keys after it wait for that hold too.
//
// A key-macro replay holds the window's input itself: keys typed during one
// pass by untouched.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QEvent;
class QWidget;
class TextEdit;

class LoadKeyHold : public QObject
{
    Q_OBJECT

public:
    // window: the window whose editors' keys are held; the hold is its child.
    // editor gives the editor the window shows (none without a tab): the
    // keys go there when the hold is released.
    LoadKeyHold(QWidget* window, std::function<TextEdit*()> editor);
    ~LoadKeyHold() override;

    // Keys typed from now on wait.
    void Hold();
    // The keys that waited go on (the editor is asked before each key; keys
    // for it are dropped while there is none), until a key starts a new
    // hold.
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a held event was, to be sent again as a new event: a copy would
    // keep the mark of an event from the system, and the key would not reach
    // the shortcuts.
    struct HeldInput {
        int type = 0;
        int key = 0;
        int modifiers = 0;
        QString text;
        bool autoRepeat = false;
        int count = 1;
        QString commit;  // input-method text
        int replaceFrom = 0;
        int replaceLength = 0;
    };
    // The event being sent on, and whether the shortcut check Qt makes for
    // it before the key press has passed yet.
    struct OwnEvent {
        const QEvent* event = nullptr;
        int key = 0;
        int modifiers = 0;
        bool overrideDue = false;
    };

    bool HeldHere(QObject* watched) const;
    // True for an input event that must wait: aimed at the window while the
    // hold is on, or, while the held keys go on, at the window or at the
    // dialog they go to.
    bool Waits(QObject* watched) const;
    // The dialog or menu on top, when one of the keys sent on opened it.
    QWidget* OpenedOverlay() const;
    // True while the keys wait for the window to be active again after a
    // window that one of them opened has closed: until then no shortcut of
    // the window and no menu letter would take them. Asks for it once.
    bool AwaitsActivation();
    void PassOn();
    void ResumeSoon();
    void Send(QWidget* target, const HeldInput& input);
    void Watch(bool on);

    QPointer<QWidget> m_window;
    std::function<TextEdit*()> m_editor;
    bool m_holding = false;
    bool m_watching = false;
    bool m_resumeDue = false;
    bool m_activationAsked = false;
    // Keys sent on whose handling has not returned yet (a modal dialog's
    // loop may run inside one).
    int m_sending = 0;
    OwnEvent m_own;
    QList<QPointer<QWidget>> m_opened;  // windows shown by keys sent on
    std::deque<HeldInput> m_held;
};

#pragma once

// Keys typed into a window's editors while a file it opens in a new tab is
// still loading wait: the tab that was current when the load began is not
// the one the user meant, and the new tab is not there yet. While the hold
// is on, key presses, releases and input-method text aimed at an editor of
// the window are kept, and their shortcuts do not run. Released, they go in
// the order they were typed to the editor the window shows then, the way
// typed keys go (shortcuts included). A key that starts another hold stops
// the delivery; the keys after it wait for that hold too. While the window
// shows no editor yet (the first file of a new window loads), the keys
// that reach any other part of it wait as well, except where text is typed
// of its own (a keyword line).
//
// A key-macro replay holds the window's input itself: keys typed during one
// pass by untouched.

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
    // The keys that waited go to the editor (asked before each key; keys are
    // dropped while there is none), until a key starts a new hold.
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
    bool HeldHere(QObject* watched) const;
    static void Deliver(QWidget* target, const HeldInput& input);

    QPointer<QWidget> m_window;
    std::function<TextEdit*()> m_editor;
    bool m_holding = false;
    std::deque<HeldInput> m_held;
};

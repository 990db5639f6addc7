#pragma once

// Holds off the user while a long command works on a window's document:
// the keys, shortcuts and mouse buttons given to that window are dropped,
// and so is a request to close it, so that nothing changes or removes the
// document under the command. Escape there asks the command to stop. The
// hold lasts as long as the object.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class InputHold : public QObject
{
public:
    // stop is called on Escape; the command decides when it ends.
    InputHold(QWidget* window, std::function<void()> stop);
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InHeldWindow(QObject* object) const;

    QPointer<QWidget> m_window;
    std::function<void()> m_stop;
};

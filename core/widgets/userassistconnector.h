#pragma once

#include <QRect>
#include <QWidget>

// Where the thin line between a help window and its widget goes: the
// rectangle it spans on the screen and which diagonal it draws.
struct ConnectorGeometry {
    bool visible = false;  // false when window and widget touch
    QRect rect;
    bool falling = false;  // top-left to bottom-right; else bottom-left to top-right

    // window: the help window's rectangle; anchor: its widget's rectangle
    // (null when the owner has no such widget), both in screen coordinates.
    static ConnectorGeometry between(const QRect& window, const QRect& anchor);
};

// The line itself: a frameless little window of the help window, see-through
// except for the line.
class UserAssistConnector : public QWidget
{
    Q_OBJECT

public:
    UserAssistConnector(const ConnectorGeometry& geometry, QWidget* helpWindow);

    bool falling() const { return m_falling; }

private:
    bool m_falling;
};

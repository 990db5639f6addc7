#pragma once

#include <QString>
#include <QTextEdit>

class QMouseEvent;

// The text of a help window. Pressing and dragging move the window (its
// owner listens to the three signals), so the text is not selected by the
// mouse; a left click on a link opens it through HelpLink.
class AssistTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit AssistTextEdit(QWidget* parent = nullptr);

signals:
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_link;  // link under the last left-button press
};

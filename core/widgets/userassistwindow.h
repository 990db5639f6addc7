#pragma once

#include "core/widgets/userassistfile.h"

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>

class AssistTextEdit;
class QKeyEvent;
class QMouseEvent;
class UserAssistConnector;

// One floating help window: frameless, next to the widget of the owning
// dialog that it explains, with a line to that widget when the two do not
// touch. Dragging and resizing are written back to the help file; the
// window follows its dialog's moves and asks for the whole set to close when
// the dialog is resized.
class UserAssistWindow : public QDialog
{
    Q_OBJECT

public:
    UserAssistWindow(const QString& helpFile, const UserAssistItem& item, const QFont& font, QWidget* owner);
    ~UserAssistWindow() override;

    void UpdateConnector();

    bool isClosed() const { return m_closed; }
    QString groupName() const { return m_group; }
    QRect anchorRect() const { return m_anchor; }
    UserAssistConnector* connector() const { return m_connector; }
    AssistTextEdit* textEdit() const { return m_text; }

signals:
    void UserAssistWindowClosed();
    void UserAssistWindowAllClose();

public slots:
    // Closes the window once and destroys it when control is back in the
    // event loop, so that a call from inside its own handlers is safe.
    void closeBar();

    // Escape in a help window closes the whole set, not this window alone.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The help key in a help window closes the set, as in its dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onMousePressed(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onMouseReleased(QMouseEvent* event);
    void WidgetNameParaWirte();

private:
    void showBesideOwner();

    QPoint m_press;
    bool m_dragging = false;
    int m_x = 0;
    int m_y = 0;
    int m_width = 400;
    int m_height = 200;
    QRect m_anchor;
    UserAssistConnector* m_connector = nullptr;
    bool m_closed = false;
    QPoint m_ownerPos;
    QPointer<QWidget> m_watched;  // the owner's window, whose moves and resizes count
    QWidget* m_frame = nullptr;
    AssistTextEdit* m_text = nullptr;
    QString m_helpFile;
    QString m_group;
};

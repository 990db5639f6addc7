#pragma once

// The user-script menu: a right click on a user-script entry offers to edit
// or delete its binding; a left click runs the script as usual.

#include <QMenu>
#include <QPointer>

class CustomMenu : public QMenu
{
    Q_OBJECT

public:
    CustomMenu(const QString& title, QWidget* parent);

    // The context menu of the last right click (tests answer it).
    QMenu* ContextMenu() const { return contextMenu; }

signals:
    void editMenuAction(QAction* action);
    void deleteMenuAction(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void editItem();
    void deleteItem();

private:
    void Deliver(void (CustomMenu::*signal)(QAction*));

    QPointer<QAction> rightClicked;
    QPointer<QMenu> contextMenu;
};

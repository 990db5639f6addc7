/*
 * Turns a right click on a script entry into a request to edit or delete it, and leaves other
 * clicks to QMenu. mousePressEvent() stores the clicked action and opens a small context menu.
 * editItem() and deleteItem() each hand their signal to Deliver(), which emits it with that action
 * from the event loop.
 */
#include "scripting/custommenu.h"

#include "platform/debuglog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

CustomMenu::CustomMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
}

void CustomMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QMenu::mousePressEvent(event);
        return;
    }
    QAction* action = actionAt(event->pos());
    rightClicked = action;
    if (!action || !action->objectName().contains(QLatin1String("userScriptAct")))
        return;
    QMenu menu(this);
    // The menu lives on the stack while exec() runs its own event loop; the QPointer turns null by
    // itself once this method returns.
    contextMenu = &menu;
    menu.addAction(QIcon(QStringLiteral(":/icon/setting_tools.png")), QStringLiteral("このスクリプト設定を編集"), this,
        &CustomMenu::editItem);
    menu.addAction(
        QIcon(QStringLiteral(":/icon/delete.png")), QStringLiteral("このスクリプト設定を削除"), this, &CustomMenu::deleteItem);
    menu.exec(event->globalPos() + QPoint(20, 0));
}

void CustomMenu::editItem()
{
    qCDebug(tavrinLog) << "user script: edit" << (rightClicked ? rightClicked->objectName() : QString());
    Deliver(&CustomMenu::editMenuAction);
}

void CustomMenu::deleteItem()
{
    qCDebug(tavrinLog) << "user script: delete" << (rightClicked ? rightClicked->objectName() : QString());
    Deliver(&CustomMenu::deleteMenuAction);
}

void CustomMenu::Deliver(void (CustomMenu::*signal)(QAction*))
{
    if (!rightClicked)
        return;
    // The menus close first, and the request goes out once their event
    // handling is over: the receiver rebuilds this menu and its actions.
    const QPointer<QAction> action = rightClicked;
    // Closing one popup makes the one beneath it active, so the loop works down through the nested
    // menus.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTimer::singleShot(0, this, [this, action, signal] {
        if (action)
            emit(this->*signal)(action);
    });
}

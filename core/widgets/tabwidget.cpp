/*
 * Delays the report of a tab switch and records the order in which pages were used. QTabWidget's
 * currentChanged restarts a timer in TabSwitch; when it runs out, timerEvent emits
 * currentTabChanged and moves the page to the end of activeOrder. RemoveTab takes a page out of
 * that list before its tab goes.
 */
#include "core/widgets/tabwidget.h"

#include "core/widgets/tabbar.h"

#include <QTimerEvent>

TabWidget::TabWidget(QWidget* parent)
    : QTabWidget(parent)
    , ownTabBar(new TabBar(this))
{
    ownTabBar->setFocusPolicy(Qt::NoFocus);
    // Installed before the settings below, because QTabWidget passes several of them on to the bar
    // it has at that moment.
    setTabBar(ownTabBar);
    connect(this, &QTabWidget::currentChanged, this, &TabWidget::TabSwitch);
    setTabsClosable(true);
    setTabShape(QTabWidget::Triangular);
    setDocumentMode(true);
    setMovable(true);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
}

TabWidget::~TabWidget()
{
    if (switchTimerId)
        killTimer(switchTimerId);
}

QList<QWidget*> TabWidget::ActiveOrder() const
{
    QList<QWidget*> pages;
    for (const QPointer<QWidget>& page : activeOrder) {
        if (page)
            pages.append(page);
    }
    return pages;
}

void TabWidget::PruneActiveOrder()
{
    activeOrder.removeAll(QPointer<QWidget>());
}

void TabWidget::TabSwitch(int index)
{
    switchIndex = index;
    // Switches at 0, 30 and 60 ms thus give one report, at about 110 ms.
    if (switchTimerId)
        killTimer(switchTimerId);
    switchTimerId = startTimer(50, Qt::CoarseTimer);
}

void TabWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != switchTimerId) {
        QTabWidget::timerEvent(event);
        return;
    }
    // Timers repeat, so this one is stopped; clearing the id before the signal lets a slot that
    // switches tabs start a new one.
    killTimer(switchTimerId);
    switchTimerId = 0;
    emit currentTabChanged(switchIndex);

    // Null for index -1, when no tab is left; the order then stays as it is.
    QWidget* page = widget(switchIndex);
    if (!page)
        return;
    PruneActiveOrder();
    const int before = activeOrder.size();
    activeOrder.removeAll(page);
    activeOrder.append(page);
    if (before <= 1 && activeOrder.size() > 1)
        emit hasLastActiveTab(true);
}

void TabWidget::RemoveTab(int index)
{
    if (QWidget* page = widget(index)) {
        PruneActiveOrder();
        const int before = activeOrder.size();
        activeOrder.removeAll(page);
        if (before > 1 && activeOrder.size() <= 1)
            emit hasLastActiveTab(false);
    }
    // removeTab does not delete the page.
    removeTab(index);
}

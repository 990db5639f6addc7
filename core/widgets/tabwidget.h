#pragma once

// The tab widget of a main window. A burst of tab switches is reported once,
// 50 ms after the last of them, and the widget keeps the order in which its
// pages were last current.

#include <QList>
#include <QPointer>
#include <QTabWidget>

class TabBar;

class TabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr);
    ~TabWidget() override;

    TabBar* GetTabBar() const { return ownTabBar; }

    // The window removes tabs only through this call.
    void RemoveTab(int index);

    // Pages in the order they became current, the most recent last.
    QList<QWidget*> ActiveOrder() const;

signals:
    // 50 ms after the last of a burst of tab switches, with its index.
    void currentTabChanged(int curIndx);
    // activeOrder grew past one page (true) or shrank to one or none (false).
    void hasLastActiveTab(bool hasLastActive);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void TabSwitch(int index);

private:
    // Drops pages that were deleted without RemoveTab.
    void PruneActiveOrder();

    TabBar* ownTabBar;
    int switchTimerId = 0;
    int switchIndex = -1;
    QList<QPointer<QWidget>> activeOrder;
};

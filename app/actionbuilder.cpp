/*
 * Turns entries of the action table into QActions, places them in menus and tool bars, and
 * switches them on or off. createAction stores the entry's id in the action's data, and actionId
 * reads it back. The fill functions look actions up by id in the hash the caller passes, so a
 * layout id without an action is passed over silently. fillItems holds the loop that menus and
 * tool bars share; its two callers differ in how they treat submenus.
 */
#include "app/actionbuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

namespace Commands {

QAction* createAction(const ActionSpec& spec, QObject* parent, const QString& text)
{
    auto* action = new QAction(text.isEmpty() ? spec.text : text, parent);
    if (!spec.icon.isEmpty()) {
        QPixmap pixmap(spec.icon);
        if (!pixmap.isNull() && spec.iconScale.isValid())
            pixmap = pixmap.scaled(spec.iconScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        action->setIcon(QIcon(pixmap));
    }
    action->setStatusTip(spec.statusTip);
    // Without an explicit tool tip QAction derives one from its text, so an empty entry must not
    // overwrite that.
    if (!spec.toolTip.isEmpty())
        action->setToolTip(spec.toolTip);
    action->setCheckable(spec.checkable);
    if (!spec.defaultShortcut.isEmpty())
        action->setShortcut(QKeySequence::fromString(spec.defaultShortcut, QKeySequence::PortableText));
    action->setData(spec.id);
    return action;
}

QString actionId(const QAction* action)
{
    if (!action)
        return QString();
    const QString id = action->data().toString();
    // The lookup rejects actions made elsewhere whose data happens to hold something else.
    const ActionSpec* spec = findAction(id);
    return spec ? id : QString();
}

namespace {

// Empties a menu or tool bar and fills it with the items.
template <typename Container, typename AddSubmenu>
void fillItems(Container* container, const QVector<LayoutItem>& items, const QHash<QString, QAction*>& actions,
    const PlaceFiller& fill, AddSubmenu addSubmenu)
{
    container->clear();
    for (const LayoutItem& item : items) {
        switch (item.kind) {
        case LayoutItem::Action:
            if (QAction* a = actions.value(item.id))
                container->addAction(a);
            break;
        case LayoutItem::Separator:
            container->addSeparator();
            break;
        case LayoutItem::Submenu:
            addSubmenu(item.id);
            break;
        case LayoutItem::Placeholder:
            if (fill)
                fill(item.id, container);
            break;
        }
    }
}

}  // namespace

void fillMenu(QMenu* menu, const MenuLayout& layout, const QHash<QString, QAction*>& actions,
    const QHash<QString, QMenu*>& submenus, const PlaceFiller& fill)
{
    fillItems(menu, layout.items, actions, fill, [&](const QString& id) {
        if (QMenu* sub = submenus.value(id))
            menu->addMenu(sub);
    });
}

QHash<QString, QMenu*> buildMenus(QMenuBar* bar, QWidget* parent, const QHash<QString, QAction*>& actions,
    const PlaceFiller& fill, const MenuMaker& make)
{
    QHash<QString, QMenu*> menus;
    for (const MenuLayout& layout : menuLayouts()) {
        QMenu* menu = make ? make(layout, parent) : nullptr;
        if (!menu)
            menu = new QMenu(layout.title, parent);
        menus.insert(layout.id, menu);
        // menus holds just the layouts handled so far, so a submenu's layout must come before the
        // menu that contains it; otherwise the lookup in fillMenu finds nothing and the submenu is
        // left out.
        fillMenu(menu, layout, actions, menus, fill);
        if (layout.inMenuBar && bar)
            bar->addMenu(menu);
    }
    return menus;
}

void fillToolBar(QToolBar* bar, const ToolBarLayout& layout, const QHash<QString, QAction*>& actions,
    const PlaceFiller& fill)
{
    // Tool bars take no submenus: the empty callback drops such items.
    fillItems(bar, layout.items, actions, fill, [](const QString&) {});
}

void applyEnabling(const Enabling& rule, const QHash<QString, QAction*>& actions, const QSet<QString>& wired)
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        QAction* action = it.value();
        if (!action)
            continue;
        // The wired test comes first, so a true from the rule cannot enable a command that has no
        // slot.
        if (!wired.contains(it.key()))
            action->setEnabled(false);
        else if (rule.actions.contains(it.key()))
            action->setEnabled(rule.actions.value(it.key()));
    }
}

}  // namespace Commands

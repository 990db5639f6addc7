#pragma once

// Builds the window's command widgets from the tables: actions from the
// action table, menus and tool bars from the menu layout, and applies the
// enabling rule. The window keeps the results and connects the slots.

#include "app/actionenabling.h"
#include "app/actiontable.h"
#include "app/menulayout.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

namespace Commands {

// Makes the action of an entry with the window as parent: text, icon (a
// pixmap from the resource path, scaled when the entry says so), status
// tip, the creator's tool tip, checkability and the default shortcut. The
// action's data holds the entry's id, by which the window's slots tell
// their senders apart. text replaces the entry's text when not empty (the
// external programs, the user scripts).
QAction* createAction(const ActionSpec& spec, QObject* parent, const QString& text = QString());

// The id an action was made with, empty for another action.
QString actionId(const QAction* action);

// Fills a place of a menu or tool bar that a feature provides at run time
// (recent files, recent key macros, defined user scripts, the find and
// replace bars' inputs). The second argument is the QMenu or the QToolBar.
using PlaceFiller = std::function<void(const QString& place, QWidget* container)>;

// Empties a menu and fills it by its layout; the submenus it holds must be
// in submenus. Missing actions are skipped.
void fillMenu(QMenu* menu, const MenuLayout& layout, const QHash<QString, QAction*>& actions,
    const QHash<QString, QMenu*>& submenus, const PlaceFiller& fill);

// Makes the menu of a layout when it is of a class of its own; null makes a
// plain QMenu.
using MenuMaker = std::function<QMenu*(const MenuLayout& layout, QWidget* parent)>;

// Creates every menu of the layout (parent: the window), fills it and adds
// the menu-bar menus to the bar; returns the menus by id.
QHash<QString, QMenu*> buildMenus(QMenuBar* bar, QWidget* parent, const QHash<QString, QAction*>& actions,
    const PlaceFiller& fill, const MenuMaker& make = nullptr);

// Empties a tool bar and fills it by its layout.
void fillToolBar(QToolBar* bar, const ToolBarLayout& layout, const QHash<QString, QAction*>& actions,
    const PlaceFiller& fill);

// Sets the enabled state of the actions: an action the rule decides on
// takes the rule's value, the others keep theirs; an action whose command
// is not wired to a working slot is disabled in every state.
void applyEnabling(const Enabling& rule, const QHash<QString, QAction*>& actions, const QSet<QString>& wired);

}  // namespace Commands

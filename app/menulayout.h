#pragma once

// The menus and tool bars of the editor window as data: which actions (by
// the ids of the action table) stand in which order, with separators,
// submenus and the places that features fill at run time.

#include <QString>
#include <QVector>

namespace Commands {

struct LayoutItem {
    enum Kind {
        Action,       // id: an action of the action table
        Separator,
        Submenu,      // id: a menu of menuLayouts()
        Placeholder,  // id: a place that a feature fills (recent files, ...)
    };
    Kind kind;
    QString id;
};

struct MenuLayout {
    QString id;
    QString title;
    bool inMenuBar;  // a menu of the menu bar; else a submenu
    QVector<LayoutItem> items;
};

// Every menu in the order in which the window builds them: each submenu
// before the menu that holds it; the menu-bar menus in their order left to
// right.
const QVector<MenuLayout>& menuLayouts();
const MenuLayout* findMenuLayout(const QString& id);

struct ToolBarLayout {
    QString objectName;  // the tool bar of the window's form
    QVector<LayoutItem> items;
};

// The tool bars that the window fills, in the order it fills them.
const QVector<ToolBarLayout>& toolBarLayouts();

// Places filled at run time.
extern const char* const RecentFilesPlace;    // the file history's entries
extern const char* const KeymacroFilesPlace;  // the recent key-macro files
extern const char* const UserScriptsPlace;    // the defined user scripts
extern const char* const FindInputsPlace;     // the find bar's keyword 1 with its toggles
extern const char* const FindInputs2Place;    // the find bar's keyword 2 with its toggles
extern const char* const ReplaceBarPlace;     // the replace bar's inputs and buttons

}  // namespace Commands

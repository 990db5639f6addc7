#pragma once

// Every command of the editor window as data: its id, text, icon, status
// tip and the few creation details, in the order in which the window
// creates them. The window builds its QActions from this table; the key
// assignments, menus, tool bars and the action enabling refer to actions by
// id.
//
// The id of a command that takes keys is its command name ("copyAct",
// "stackbufclr", "findnextAct2", "userScriptAct07"), the name under which the
// key files, the function-key labels and key-macro replay know it. The
// actions without a command name (the exit action, the encodings, the kana
// conversions, the help entries, ...) get an id without the "Act" ending,
// which is never a command name, so no key file can reach them.

#include "core/text/textformat.h"
#include "core/settings/settings.h"

#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

namespace Commands {

// The feature that creates an action, in creation order.
enum class Feature {
    Window,      // the exit action and newAct
    File,
    Edit,        // edit, tabs and cursor
    Find,        // find and replace
    Encoding,
    Extension,
    UserScript,  // the twenty user-script slots, made by the extension feature
    Jump,        // jumps and bookmarks
    Convert,     // character conversion
    Tools,       // tools and options
    Snippets,
    Backups,
    Keymacro,
    Help,
};

struct ActionSpec {
    QString id;
    bool command = false;  // the id is a command name that takes keys
    Feature feature = Feature::Window;
    // Menu text. For the external programs and the user scripts a template
    // that execActionText and userScriptText fill.
    QString text;
    QString icon;       // resource path, empty for none
    QSize iconScale;    // when valid, the pixmap is scaled to this size
    QString statusTip;  // empty for none
    QString toolTip;    // the creator's own tool tip, empty for none
    bool checkable = false;
    QString defaultShortcut;  // portable text; replaced by the key assignments
    // Encoding actions: the format they apply.
    std::optional<TextFormat> format;
};

// All actions in creation order, the twenty user-script slots included.
const QVector<ActionSpec>& actionTable();

// The entry of an id, or null.
const ActionSpec* findAction(const QString& id);

// Command name of user-script slot n (1 to 20): "userScriptAct" + n in two
// digits, the slot's key in "userscript.ini".
inline QString userScriptCommand(int n)
{
    return Settings::ScriptSlotKey(n);
}
// Slot number of a user-script command name, 0 when it is none.
int userScriptSlot(const QString& id);
const int UserScriptSlots = Settings::ScriptSlots;

// "%1.%2": the slot number in two digits and the short name.
QString userScriptText(int n, const QString& shortName);
// "%1.%2(%3)を実行します": slot number, short name and script file.
QString userScriptStatusTip(int n, const QString& shortName, const QString& scriptFile);

// Label of external program n (1 to 3) from its setting "exec/progN": the
// text after the first ";" when there is one past the first character,
// else the whole setting; "プログラム１" to "プログラム３" when empty.
QString execLabel(int n, const QString& progSetting);
// "(&1) %1 実行" to "(&3) %1 実行" with the label.
QString execActionText(int n, const QString& progSetting);

}  // namespace Commands

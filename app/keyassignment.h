#pragma once

// The rules by which the window gives its commands their keys and tool
// tips: the fixed list of commands that take keys, the shortcut each gets
// from the key table, and the tool-tip text.

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>

class CmdConfig;
class QAction;

namespace Commands {

// The commands that take keys, in the order in which the key assignments
// are applied: 104 command names with "userScriptAct01" to "userScriptAct20"
// standing at the 95th place.
const QStringList& commandList();

// Whether a command of the list gets its tool tip from the key
// assignments; all but "langSnippetsAct".
bool takesToolTip(const QString& command);

// The shortcut of a command from the key table's shortcut texts (portable
// text, as the key table keeps them): an empty sequence when the table has
// none for it.
QKeySequence shortcutFor(const QString& command, const QHash<QString, QString>& shortcuts);

// The tool tip of an action: its text without every "(&" + upper-case ASCII
// letter + ")" group, then U+3000 and the shortcut in portable text (nothing
// after U+3000 when there is no shortcut).
QString actionToolTip(const QString& text, const QKeySequence& shortcut);

// Applies the key table to the window's actions (id to action): every
// command of the list among them gets its shortcut from the table (none when
// the table has none, replacing a creator's default), is entered into the
// table's action hash under its command name, replacing an earlier entry of
// that name (every command is, so that a function key or a replayed key
// macro finds each command whose key works), and then gets its tool tip.
// Actions without a command name are left alone. Called once with all
// actions, and again with the new user-script actions whenever those are
// rebuilt.
void applyKeyAssignments(CmdConfig& table, const QHash<QString, QAction*>& actions);

}  // namespace Commands

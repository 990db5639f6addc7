#pragma once

// The key-assignment table of a window: command name to shortcut text and
// to function-key short name, read from "tavrin.key" and "userscript.ini"
// in the program folder, and command name to action once the window has
// applied the assignments.

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class CmdConfig
{
public:
    // Results of CheckShortcut.
    enum Check {
        Accepted = 0,        // recorded in usedKeys
        Taken = -1,          // reserved, or already used by another command
        AltFunctionKey = -2, // Alt with a function key (or the reserved Alt+F)
        NotAKey = -3,        // no key sequence
        Empty = -4,          // no shortcut: nothing stored, nothing reported
    };

    // Command name to the window's action; the window fills it. Entries of
    // actions that have been deleted since read as null and are left out by
    // GetActionHash.
    QHash<QString, QPointer<QAction>> actions;
    // Command name to function-key short name.
    QHash<QString, QString> shortNames;
    // Command name to shortcut text, in portable key-sequence text
    // ("Ctrl+Shift+F"), whatever letter case the key file used.
    QHash<QString, QString> shortcuts;
    // Error lines of the load; empty when neither key file gave one.
    QStringList errors;
    // The keys that no command may take (portable text).
    QStringList reservedKeys;
    // The keys accepted so far (portable text); a set, so that each check
    // looks a key up at once and a key file is checked in time linear in
    // its length.
    QSet<QString> usedKeys;

    // Reads both key files of the program folder; returns the error lines.
    // Called once, on an empty table.
    QStringList Load();
    // The same with the key files of folder (ending with "/").
    QStringList Load(const QString& folder);

    // Checks one value and stores it for command, or appends one error line
    // (command, key text as written and the reason); true when a line was
    // appended.
    bool AddShortcut(const QVariant& value, QStringList& errorLines, const QString& command);
    // Checks one value; an accepted key is recorded in usedKeys.
    Check CheckShortcut(const QVariant& value);

    QHash<QString, QString> Shortcuts() const { return shortcuts; }
    QHash<QString, QString> ShortNames() const { return shortNames; }
    // The registered actions that still exist.
    QHash<QString, QAction*> GetActionHash() const;

    // The key text of a value as written in a key file.
    static QString valueText(const QVariant& value);
    // Key text in its portable spelling ("ctrl+s" -> "Ctrl+S"); empty when
    // the text is not a key sequence or any key of it is unknown.
    static QString normalizedKeyText(const QString& text);
};

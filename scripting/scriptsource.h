#pragma once

// The text of a script as the engine runs it: the file found for a name,
// decoded, with its include statements replaced by the included files. No
// engine and no window here; the script interface logs what this reports.

#include <QString>
#include <QStringList>
#include <QVector>

namespace ScriptSource {

// Where a line of the expanded text comes from: a script file and its line
// (from 1).
struct Origin {
    QString file;
    int line = 0;
};

// The file a script name stands for. An absolute path is taken as it is; any
// other name is looked up in scriptDir (the program folder's "script"
// folder), never in the current folder. Empty when nothing stands there.
QString resolveScript(const QString& name, const QString& scriptDir);

// Where a file named in the program's script settings or by a script lies:
// a name without a folder in scriptDir (the program folder's "script"
// folder), any other relative name in the program folder, an absolute path
// as it is.
QString programFolderPath(const QString& name, const QString& scriptDir);

// The file an include statement names: inside scriptDir only (a name that
// leads out of it, also through a link, gives an empty result with error
// set). Leading slashes are dropped, so "/lib.js" is the script folder's.
QString resolveInclude(const QString& name, const QString& scriptDir, QString* error);

// The text of a script file: a UTF-8, UTF-16 or UTF-32 byte-order mark
// chooses that code, valid UTF-8 is read as UTF-8 and anything else as
// Shift-JIS (scripts written on Windows). False when it cannot be read (no
// regular file, too large, no permission), with message naming the file.
bool readScriptFile(const QString& path, QString* text, QString* message = nullptr);

struct Expanded {
    bool ok = false;
    QString text;
    // The origin of each line of text (index 0 is line 1).
    QVector<Origin> lines;
    // What went wrong, one Japanese line per problem, naming the file and
    // line of the include statement.
    QStringList errors;

    // The origin of a line of text (from 1); the main file and the line itself
    // when it is out of range.
    Origin origin(int line) const;
};

// Reads the script file at path (as resolveScript gave it) and replaces each
// include statement by the expanded text of the file it names. A statement
// is recognised only as the first thing on a line outside comments and
// strings: include("name"); or with single quotes, the semicolon optional.
// Nothing else in the text is changed. A file that includes itself, directly
// or through others, a missing file or one outside the script folder stops
// the expansion with ok false.
Expanded expand(const QString& path, const QString& scriptDir);

}  // namespace ScriptSource

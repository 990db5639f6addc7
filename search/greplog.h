#pragma once

// The grep logs: one file per finished Auto Grep search in the folder
// "autogreplog" of the program folder, holding the search's parameters and
// the texts of the three result views, so that a search can be shown again.
//
// A log is UTF-8. Eight header lines (a 9-character key, the value from
// character 9), then the function, the header and the normal view's text,
// each closed by a line that is exactly "===". A text line made only of "="
// characters (three or more) is written with one "=" more and read back
// with one less, so no view text can end a section early.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct GrepLogRecord {
    QStringList paths;      // folders, each ending in "/"
    QString mask;
    QString keyword;
    bool ignoreCase = false;
    bool word = false;
    bool regexp = false;
    bool subdir = true;
    QString functionText;
    QString headerText;
    QString normalText;
};

namespace GrepLog {

// Logs kept in the folder; older ones are deleted when the list is built.
constexpr int Kept = 10;

// Whether a file name is one of ours: "yyyyMMdd-hhmmss.log", or with "-N"
// before ".log" for a later search that finished within the same second.
bool isLogName(const QString& name);

// Writes a new log for a search that finished at time: the name from the
// time, with "-2", "-3" ... when that name is taken (by a search of this or
// another process). Returns the path written, or an empty text on failure
// (nothing is left behind then).
QString writeNew(const QString& folder, const QDateTime& time, const GrepLogRecord& record);

// Writes record to path (replacing the file); false on any failure.
bool write(const QString& path, const GrepLogRecord& record);

// Reads a log; false (record untouched) when it cannot be read: also when
// it is no regular file or too large.
bool read(const QString& path, GrepLogRecord* record);

// The entry of a log in the back menu: keyword, "　---　", the first 80
// characters of the path list, "　", mask. Empty when it cannot be read.
QString menuText(const QString& path);

// The log names of the folder, newest first (by modification time, then by
// name), at most Kept; older logs are deleted. Files whose names are not
// log names are neither listed nor touched.
QStringList listAndPrune(const QString& folder);

}  // namespace GrepLog

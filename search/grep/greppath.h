#pragma once

#include <QString>
#include <QStringList>

// A folder of the grep path list as the engine compares it: "\\" turned into
// "/", absolute, cleaned, with a trailing "/".
QString grepFolder(const QString& path);

// The folders of a path list as the grep panel and its logs keep it: the
// non-empty entries, each ending in "/", each once, in their order.
QStringList folderList(const QStringList& entries);

// A file path as one line of a result text (after "::") and of a cache
// blob. A path holding a line break, a tab or another control character,
// or one that begins with a double quote, is written quoted: in double
// quotes, with "\n", "\r", "\t", "\\", "\"" and "\uXXXX" escapes. Every
// other path is written as it is. Cached paths are absolute, so a quoted
// line is never taken for a plain path.
QString grepPathLine(const QString& path);

// The path of a line written by grepPathLine: its exact inverse. A line
// that is not a well-formed quoted path is a plain path.
QString grepPathFromLine(const QString& line);

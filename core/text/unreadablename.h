#pragma once

// File names that Qt could not read. Qt decodes the system's file names
// with the locale's codec; where that codec keeps every byte, any name
// comes through whole and opens and saves as any other. A UTF-8 locale
// puts U+FFFD for bytes that are not UTF-8, and the name Qt hands on (from
// the command line, a hand-over, a drop) then names no file. Such a name
// is told apart from a file that is simply missing.

#include <QString>

namespace UnreadableName {

// Whether path is a name Qt could not read: it holds U+FFFD and nothing
// exists under it.
bool lost(const QString& path);

// The Japanese message for such a name.
QString message(const QString& path);

}  // namespace UnreadableName

#pragma once

// The decisions of the C++ jumps and the Auto Grep start, apart from the
// window: which header file belongs to a source file, what the header jump
// searches for, and whether the grep path list already holds a folder.

#include <QString>

namespace SourceJump {

// The header of a C or C++ source file: the same folder and base name with
// the suffix "h", for the suffixes "cpp" and "c" (case-sensitive). Folder
// names are never changed. Empty for any other file.
QString headerFileFor(const QString& sourcePath);

// What the header jump searches for.
struct Search {
    QString keyword;
    bool regexp = false;  // keyword is a regular expression
};

// From the cursor line and the word picked up at the cursor:
// - "type Class::rest" with word == Class, or "Class::rest": the
//   declaration of the class, "class\s+Class[^;]+" as a regular expression;
// - "type Class::rest" with another word: rest up to its "(" (when that
//   is not its first character), as plain text;
// - any other line: the word itself, as plain text.
// The keyword is trimmed.
Search headerSearch(const QString& cursorLine, const QString& word);

// Whether the path list (one folder per line) holds folder (which ends in
// "/"); a line without a trailing "/" names the same folder as with one.
bool pathListHasFolder(const QString& pathList, const QString& folder);

}  // namespace SourceJump

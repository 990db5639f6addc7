#pragma once

// Tab and space conversion of whole texts, so that every character keeps its
// display column. Text between double quotes is left alone, so the string
// constants of program sources keep their blanks.
//
// These conversions have their own cell rule (see CellWidth), which differs
// from the editor's display columns on U+2423.

#include <QString>

#include <functional>

namespace TabSpace {

enum class Direction { SpacesToTabs, TabsToSpaces };

// Cells of one UTF-16 unit for these conversions (CharType's HalfKana
// rule): U+0080..U+FF65 and U+FFA0..U+FFFF take two, everything else one
// (tabs are handled apart).
int CellWidth(QChar c);

// One line, without its line break. A tab width below 1 leaves SpcToTab
// lines unchanged and turns every tab outside quotes into one space.
QString SpcToTabLine(const QString& line, int tabWidth);
QString TabToSpcLine(const QString& line, int tabWidth);

// Called before line `done` of `total` is converted (done = 0, 100, 200 ...).
using Progress = std::function<void(int done, int total)>;

struct Result {
    QString text;       // the converted text (all lines, see `cancelled`)
    bool cancelled = false;
    int linesConverted = 0;
    int lineCount = 0;
};

// Converts a text split at "\n" (empty lines kept, no line break added at the
// end). `keepGoing` is asked before every line; when it says stop, the lines
// not converted yet follow unchanged, so nothing of the text is lost.
// `progress`, when given, is called for every 100th line.
Result ConvertText(const QString& text, Direction direction, int tabWidth,
    const std::function<bool()>& keepGoing = nullptr, const Progress& progress = nullptr);

}  // namespace TabSpace

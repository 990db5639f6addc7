#pragma once

// Tab and space conversion of whole texts, so that every character keeps its
// display column. Text between double quotes is left alone, so the string
// constants of program sources keep their blanks.
//
// Columns are counted by the half-width katakana rule (CharType's HalfKana),
// which differs from the editor's display columns on U+2423; a character
// outside the BMP is one character of two cells, as in the editor.

#include <QString>
#include <QStringList>

#include <functional>

namespace TabSpace {

enum class Direction { SpacesToTabs, TabsToSpaces };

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

// A converted text, whose lines are those of pieces joined with "\n", cut
// back into pieces of as many lines each.
QStringList CutLike(const QString& converted, const QStringList& pieces);

}  // namespace TabSpace

#pragma once

// The line tools on plain text: sort, the uniq family (Uniq, UnUniq, Only)
// and the line filters (Contain, NotContain). Each turns the lines of a
// text into a new text whose every line ends with "\n"; the source is never
// changed. Keys are given in display columns and applied as character
// positions found once on a sample line.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace LineTools {

// The kinds of run and the tags of their result names.
enum class Kind { Sort = -1, Uniq = 0, UnUniq = 1, Only = 2, Contain = 3, NotContain = 4 };
// ".Sort", ".Uniq", ...; empty for a value outside the kinds.
QString ResultTag(int kind);

// A key as the user gives it: start display column (from 1) and length in
// display columns; a length of 0 or less leaves the key unused.
struct Key {
    int start = 0;
    int length = 0;
};

struct SortOptions {
    std::array<Key, 3> keys;
    std::array<bool, 3> descending{{false, false, false}};
    bool ignoreCase = false;
};

struct UniqOptions {
    std::array<Key, 3> keys;
    bool ignoreCase = false;
};

// A key as character positions: first index and count (0: unused).
struct KeyRange {
    int first = 0;
    int count = 0;
};

// The characters (UTF-16 units) of line needed to fill `columns` display
// columns (a character from U+0080 on counts two, a surrogate pair being
// one character, except the half-width katakana U+FF67..U+FF9F; a tab
// counts one; past the end of the line each column is one character); 0 for
// 0 columns or less.
int ColumnToIndex(const QString& line, int columns);
// A key's character range from the sample line. The range covers the
// columns start to start + length, both included.
KeyRange KeyRangeOf(const QString& sample, const Key& key);

enum class Failure {
    None,
    Tab,         // keyed run over a text holding a tab
    LineLength,  // no line holds as many characters as the key lengths
    Stopped,     // the caller asked the run to stop
    Runaway,     // the filter's expression gave up on a line: it would
                 // have run for minutes (see FindMatch::overLimit)
    InvalidExpression,  // the filter's pattern is no valid expression
};

struct Outcome {
    Failure failure = Failure::None;
    QString text;
    // With Failure::InvalidExpression: why, as the find core says it
    // (FindPattern::invalidReason).
    QString invalidReason;
};

// Progress callback: the share done, as done of total (called now and then).
using Progress = std::function<void(int done, int total)>;

// How a caller follows a run that may take long, and ends it: stopped is
// asked before every line, and true ends the run with Failure::Stopped. The
// line filters call both from the thread they run on.
struct RunWatch {
    Progress progress;
    std::function<bool()> stopped;
};

// The lines of a text are its pieces split at "\n", where one empty piece
// after a final line break is no line.
//
// The lines sorted by their keys (whole lines when key 1 is unused), by
// UTF-16 code units, case folded with ignoreCase.
Outcome Sort(const QString& text, const SortOptions& options, const Progress& progress = Progress());

// Uniq keeps the last line of each run of adjacent lines with equal keys;
// UnUniq every line of a run of two or more; Only the lines that stand
// alone. Contain and NotContain keep the lines that the pattern (a regular
// expression of the find core, case-sensitive) matches, or does not match;
// an empty pattern matches every line, and an invalid one ends the run with
// Failure::InvalidExpression before any line. A line on which the
// expression gives up ends the run with Failure::Runaway.
Outcome Uniq(const QString& text, Kind kind, const UniqOptions& options, const QString& pattern = QString(),
    const RunWatch& watch = RunWatch());

// The base name of a result: the source's complete base name with the tag;
// numbered (base up to its first ".", tag, "." and one more than the highest
// number among the open documents' base names holding the tag) when the
// source's name already holds it.
QString ResultName(int kind, const QString& completeBaseName, const QStringList& openBaseNames);

// The path of a result beside its source: folder + "/" + name + "." +
// suffix; empty for a source without a file (the result then has none).
// A name that an open document (openPaths) or an existing file has is
// numbered on: "." and the next number that neither has.
QString ResultPath(int kind, const QString& sourcePath, const QStringList& openPaths);

}  // namespace LineTools

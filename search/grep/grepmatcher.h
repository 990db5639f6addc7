#pragma once

// Finds the hit lines of one text for the grep searcher and formats them as
// the result views read them back: "  LLLLL:CCCCC:" and the line, the line
// number and display column each right-aligned in five places. A line is a
// hit where the find core (FindPattern) finds the keyword in it, and the
// column is that of its first match there, counted as the editor counts its
// cursor column (DisplayColumn::At), so that a jump to the hit lands on it.

#include "core/text/findpattern.h"

#include <QByteArrayMatcher>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The hit lines of one text.
struct GrepHits {
    QStringList lines;
    // The expression engine gave up the search in this line (counted from
    // 1): the lines after it were not searched.
    std::optional<int> gaveUpLine;
};

class GrepMatcher
{
public:
    // ignoreCase, word and regexp as the grep panel's switches; the keyword
    // as typed, without the escape rules of the find bars.
    GrepMatcher(const QString& keyword, bool ignoreCase, bool word, bool regexp, int tabWidth);

    // The hit lines of a text whose lines are separated by "\n"; a line is
    // listed once, at its first match, and an empty line never.
    GrepHits hitLines(const QString& text) const;
    // The same for a text in UTF-8. A plain keyword whose bytes match
    // exactly where its text does is looked for in the bytes, and only the
    // lines that hold it are decoded.
    GrepHits hitLinesUtf8(const char* text, int size) const;

    static QString hitLine(int lineNumber, int column, QStringView line);

private:
    FindPattern m_pattern;
    // A plain keyword of one line has no anchors: the whole text is
    // searched at once, and each match names its line.
    bool m_wholeText;
    QByteArray m_keywordUtf8;   // set when the keyword can be matched as bytes
    QByteArrayMatcher m_byteMatcher;
    int m_tabWidth;
};

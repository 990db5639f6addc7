#pragma once

// Finds the hit lines of one text for the grep searcher and formats them as
// the result views read them back: "  LLLLL:CCCCC:" and the line, the line
// number and display column each right-aligned in five places. The column is
// counted as the editor counts its cursor column (DisplayColumn::At), so that
// a jump to the hit lands on it.

#include <QByteArrayMatcher>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QStringView>

class GrepMatcher
{
public:
    // ignoreCase, word and regexp as the grep panel's switches; with word and
    // regexp both on the pattern is wrapped in "\b" ... "\b".
    GrepMatcher(const QString& keyword, bool ignoreCase, bool word, bool regexp, int tabWidth);

    // The hit lines of a text whose lines are separated by "\n"; a line is
    // listed once, at its first match, and an empty line never.
    QStringList hitLines(const QString& text);
    // The same for a text in UTF-8. A plain keyword is looked for in the
    // bytes, and only the lines that hold it are decoded.
    QStringList hitLinesUtf8(const char* text, int size);

    static QString hitLine(int lineNumber, int column, QStringView line);

private:
    int firstMatch(const QString& line);
    bool isWholeWord(const QString& line);

    QString m_keyword;
    QByteArray m_keywordUtf8;   // set when the keyword can be matched as bytes
    QByteArrayMatcher m_byteMatcher;
    Qt::CaseSensitivity m_cs;
    bool m_word;
    bool m_regexp;
    int m_tabWidth;
    QRegExp m_pattern;      // regexp mode
    QRegExp m_wordBreak;    // plain whole-word mode
};

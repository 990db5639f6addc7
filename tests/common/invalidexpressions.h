#pragma once

// Expressions the matching engine refuses, each with what the user is told
// of it: the engine's reason and the place of the fault, counted in
// characters from 1. The last is refused only in the form that single lines
// are matched in, where its line break is the line end, of no length: the
// reason is the engine's, without a place.

#include <QString>
#include <QVector>
#include <QtTest>

namespace InvalidExpressions {

struct Row {
    const char* name;
    QString expression;
    QString said;
};

inline QVector<Row> rows()
{
    return {
        {"group not closed", "(a", "正規表現が正しくありません（3文字目: missing closing parenthesis）"},
        {"numbers out of order", "a{2,1}", "正規表現が正しくありません（6文字目: numbers out of order in {} quantifier）"},
        {"lookbehind of no fixed length", "(?<=a+)b",
            "正規表現が正しくありません（1文字目: lookbehind assertion is not fixed length）"},
        {"range out of order", "[z-a]", "正規表現が正しくありません（4文字目: range out of order in character class）"},
        {"backslash at the end", "\\", "正規表現が正しくありません（2文字目: \\ at end of pattern）"},
        {"group name not closed", "x(?<n",
            "正規表現が正しくありません（6文字目: syntax error in subpattern name (missing terminator?)）"},
        {"condition not closed", "(?(1", "正規表現が正しくありません（5文字目: missing closing parenthesis for condition）"},
        // One code unit of the engine's text, which splits a character.
        {"a code unit", "a\\Cb", "正規表現が正しくありません（4文字目: using \\C is disabled by the application）"},
        {"refused in single lines", "(?<=(?:\\n|,))x",
            "正規表現が正しくありません（lookbehind assertion is not fixed length）"},
    };
}

// The columns expression and said, a row each.
inline void addTable()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("said");
    for (const Row& row : rows())
        QTest::newRow(row.name) << row.expression << row.said;
}

}  // namespace InvalidExpressions

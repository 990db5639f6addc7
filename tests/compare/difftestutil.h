#pragma once

// Helpers of the compare tests: a compact notation for diff lists, readable
// failure output, the invariants every comparison keeps, and random texts.

#include "compare/engine/alignedline.h"
#include "compare/engine/diff.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtTest>

Q_DECLARE_METATYPE(Diff)

// Readable form of a list: [=ab][-x][+y] with line feeds, tabs and carriage
// returns escaped.
inline QString DescribeDiffs(const QList<Diff>& diffs)
{
    QString out;
    for (const Diff& d : diffs) {
        out += '[';
        out += d.operation == Diff::Delete ? '-' : d.operation == Diff::Insert ? '+' : '=';
        QString text = d.text;
        text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
        out += text;
        out += ']';
    }
    return out;
}

namespace QTest {
// Readable QCOMPARE output for diff lists and diffs.
template <>
inline char* toString(const QList<Diff>& diffs)
{
    return toString(DescribeDiffs(diffs));
}

template <>
inline char* toString(const Diff& diff)
{
    return toString(DescribeDiffs({diff}));
}

// Whole lists in the failure message, not only the first differing item.
inline bool qCompare(const QList<Diff>& t1, const QList<Diff>& t2, const char* actual, const char* expected,
    const char* file, int line)
{
    return compare_helper(t1 == t2, "Compared diff lists are not the same", toString(t1), toString(t2), actual,
        expected, file, line);
}
}  // namespace QTest

// One row per line: "left | right", a padding side shown as "~", ranges as
// {start:end}.
inline QString describeSide(const AlignedLineSide& side)
{
    if (side.padding)
        return QStringLiteral("~");
    QString out = side.text;
    out.replace('\t', "\\t");
    for (auto it = side.ranges.constBegin(); it != side.ranges.constEnd(); ++it)
        out += QStringLiteral("{%1:%2}").arg(it.key()).arg(it.value());
    return out;
}

inline QStringList describeRows(const QVector<AlignedLine>& rows)
{
    QStringList out;
    for (const AlignedLine& row : rows)
        out << describeSide(row.left) + QStringLiteral(" | ") + describeSide(row.right);
    return out;
}

// Builds a list from "=ab -x +y": each item starts with its operation; "\n",
// "\t" and "_" (a space) are written as such inside the items.
inline QList<Diff> diffs(const QString& notation)
{
    QList<Diff> out;
    const QStringList items = notation.split(' ', Qt::SkipEmptyParts);
    for (QString item : items) {
        const QChar op = item.at(0);
        item = item.mid(1).replace("\\n", "\n").replace("\\t", "\t").replace('_', ' ');
        out << Diff(op == '-' ? Diff::Delete : op == '+' ? Diff::Insert : Diff::Equal, item);
    }
    return out;
}

// The left text of a list: its Delete and Equal texts.
inline QString leftText(const QList<Diff>& list)
{
    QString out;
    for (const Diff& d : list)
        if (d.operation != Diff::Insert)
            out += d.text;
    return out;
}

// The right text of a list: its Insert and Equal texts.
inline QString rightText(const QList<Diff>& list)
{
    QString out;
    for (const Diff& d : list)
        if (d.operation != Diff::Delete)
            out += d.text;
    return out;
}

// Empty when the list is a clean comparison of left with right, else what is wrong.
inline QString cleanComparisonFault(const QList<Diff>& list, const QString& left, const QString& right)
{
    if (leftText(list) != left)
        return QStringLiteral("left text not spelt exactly");
    if (rightText(list) != right)
        return QStringLiteral("right text not spelt exactly");
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).text.isEmpty())
            return QStringLiteral("empty diff at %1").arg(i);
        if (i > 0 && list.at(i).operation == Diff::Equal && list.at(i - 1).operation == Diff::Equal)
            return QStringLiteral("adjacent Equals at %1").arg(i);
    }
    return QString();
}

#define VERIFY_CLEAN_COMPARISON(diffList, leftSource, rightSource)                                  \
    do {                                                                                           \
        const QString fault_ = cleanComparisonFault(diffList, leftSource, rightSource);            \
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_ + ": " + DescribeDiffs(diffList).left(400))); \
    } while (false)

// A random text from a small alphabet, so that the texts share a lot: ASCII,
// Japanese, a character outside the Basic Multilingual Plane (two QChars),
// blanks and line feeds.
inline QString randomText(QRandomGenerator& random, int length)
{
    static const QString alphabet = QString::fromUtf8("aab c\n\n日本語\t") + QString::fromUcs4(U"\U0001F600\U00020B9F");
    QString out;
    while (out.size() < length) {
        const int i = int(random.bounded(alphabet.size()));
        QChar c = alphabet.at(i);
        if (c.isHighSurrogate()) {
            out += c;
            out += alphabet.at(i + 1);
        } else if (c.isLowSurrogate()) {
            out += alphabet.at(i - 1);
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// A random edit of a text: some stretches removed, replaced or added.
inline QString mutated(QRandomGenerator& random, const QString& text, int edits)
{
    QString out = text;
    for (int e = 0; e < edits; ++e) {
        const int pos = out.isEmpty() ? 0 : int(random.bounded(out.size()));
        const int len = int(random.bounded(8));
        switch (random.bounded(3)) {
        case 0:
            out.remove(pos, len);
            break;
        case 1:
            out.replace(pos, len, randomText(random, len + 1));
            break;
        default:
            out.insert(pos, randomText(random, len + 1));
            break;
        }
    }
    return out;
}

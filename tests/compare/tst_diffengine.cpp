/*
 * Tests DiffEngine from its single steps, such as token ends, token codes and the bisection, up to
 * whole comparisons that run out of time or are canceled. Expected results are written by hand in
 * tables or computed by slower models kept here: lcsLength gives the size a shortest edit must
 * have, middleSnake the exact cut of the bisection. Random texts are drawn from fixed seeds, so a
 * failing round comes back on the next run. CancelAfter takes the place of the caller's progress
 * object, to stop the engine at a chosen poll or to record what it reports.
 */
#include "compare/engine/diffengine.h"
#include "compare/engine/diffprogress.h"

#include "difftestutil.h"

#include <QRegularExpression>
#include <QtTest>

#include <vector>

namespace {

// Length of a longest common subsequence, the yardstick of a minimal edit.
int lcsLength(const QString& a, const QString& b)
{
    // Two rows are enough, since a row of the table needs only the one above it. Column 0 is never
    // written and stays 0, so an empty text on either side gives 0.
    std::vector<int> prev(size_t(b.size() + 1), 0), cur(size_t(b.size() + 1), 0);
    for (int i = 1; i <= a.size(); ++i) {
        for (int j = 1; j <= b.size(); ++j)
            cur[size_t(j)] = a.at(i - 1) == b.at(j - 1) ? prev[size_t(j - 1)] + 1
                                                        : qMax(prev[size_t(j)], cur[size_t(j - 1)]);
        // The row just filled becomes prev. cur now holds an older row, whose stale values are
        // overwritten from left to right before they are read.
        std::swap(prev, cur);
    }
    return prev[size_t(b.size())];
}

// A replaced character counts twice, once deleted and once inserted: "a" to "b" gives 2. In this
// measure a shortest edit takes a.size() + b.size() - 2 * lcsLength(a, b), because a kept
// character is saved on both sides.
int editedLength(const QList<Diff>& list)
{
    int n = 0;
    for (const Diff& d : list)
        if (d.operation != Diff::Equal)
            n += d.text.size();
    return n;
}

// Lines "line 0" to "line n-1", each with its line feed.
QString numberedLines(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QStringLiteral("line %1\n").arg(i);
    return out;
}

// Swapped lines around distinct ends: compared line by line, a whole line
// moves; compared by characters, only a few characters change. After the
// common prefix and suffix (none here) both texts are 72 + ends characters.
QString swapped(bool first, int endLength)
{
    // p and q have 38 characters each and differ only in the first. With the 3 of head the text
    // has 79 + endLength characters, so an endLength of 1 gives 80 and 2 gives 81.
    const QString p = '1' + QString(36, 'a') + '\n';
    const QString q = '2' + QString(36, 'a') + '\n';
    // The letters of head and tail occur on one side only, so no edit can match them with anything
    // in the other text.
    const QString head = QString(2, first ? 'x' : 'z') + '\n';
    const QString tail = QString(endLength, first ? 'y' : 'w');
    return first ? head + p + q + tail : head + q + p + tail;
}

// Where the bisection cuts two non-empty texts, found as its steps are
// written out: the diagonal windows re-read before every diagonal, nothing
// skipped. false when the paths never meet.
bool middleSnake(const QString& a, const QString& b, int* cutX, int* cutY)
{
    const int n = a.size();
    const int m = b.size();
    // Half the longest possible edit, rounded up: 3 for two texts of 3 characters, 4 for 3 and 4.
    // Both directions together can then always spend the n + m edits of deleting a and inserting
    // b.
    const int maxD = (n + m + 1) / 2;
    // Diagonal k at k + maxD + 1: room for k = -maxD - 1 to maxD + 1.
    std::vector<int> forward(size_t(2 * maxD + 3), -1), reverse(size_t(2 * maxD + 3), -1);
    // F(k) is the furthest x reached from the start on diagonal k = x - y, R(k) the same counted
    // backwards from both ends. -1 marks a diagonal not reached yet.
    auto F = [&](int k) -> int& { return forward[size_t(k + maxD + 1)]; };
    auto R = [&](int k) -> int& { return reverse[size_t(k + maxD + 1)]; };
    // At d = 0 the only diagonal is 0, which takes the k == -d branch and reads entry 1. The 0
    // planted there makes both paths begin at x = 0.
    F(1) = 0;
    R(1) = 0;
    const int delta = n - m;
    // A path's edit count is odd or even as n + m is. An odd one is made of d forward and d - 1
    // reverse edits and shows up in the forward loop; an even one has d of each and shows up in
    // the reverse loop.
    const bool front = (n + m) % 2 != 0;
    // The windows shrink once a diagonal has run off the edge of the table, as further diagonals
    // on that side lie outside too.
    int lowF = -maxD, highF = maxD, lowR = -maxD, highR = maxD;
    for (int d = 0; d <= maxD; ++d) {
        // Only diagonals with the parity of d can be reached in d edits, so the window's ends are
        // moved inwards to that parity: with lowF = -2 and d = 3 the loop begins at -1.
        for (int k = qMax(-d, lowF + qAbs(d + lowF) % 2); k <= qMin(d, highF - qAbs(d + highF) % 2); k += 2) {
            // Takes x over from diagonal k + 1 (a character of b inserted) or adds one to that of
            // k - 1 (a character of a deleted). A tie goes to the deletion; turning it round would
            // pick another of the equally short edits and no longer match the engine.
            int x = (k == -d || (k < d && F(k - 1) < F(k + 1))) ? F(k + 1) : F(k - 1) + 1;
            int y = x - k;
            if (x > n) {
                // The loop condition reads highF again, so this also ends the current loop.
                highF = k - 1;
            } else if (y > m) {
                // lowF is read only when a loop starts, so this takes effect at the next d while
                // the current loop goes on to higher diagonals.
                lowF = k + 1;
            } else {
                while (x < n && y < m && a.at(x) == b.at(y)) {
                    ++x;
                    ++y;
                }
                F(k) = x;
                // Forward diagonal k is diagonal delta - k seen from the end. The bounds on k
                // admit just the diagonals that d - 1 reverse edits can reach; an entry still at
                // -1 asks for x >= n + 1 and so never counts as a meeting.
                if (front && k >= delta - (d - 1) && k <= delta + (d - 1) && x >= n - R(delta - k)) {
                    *cutX = x;
                    *cutY = y;
                    return true;
                }
            }
        }
        // The reverse loop has to follow the forward one of the same d, since its test for an even
        // total relies on the F values of d edits.
        for (int k = qMax(-d, lowR + qAbs(d + lowR) % 2); k <= qMin(d, highR - qAbs(d + highR) % 2); k += 2) {
            int x = (k == -d || (k < d && R(k - 1) < R(k + 1))) ? R(k + 1) : R(k - 1) + 1;
            int y = x - k;
            if (x > n) {
                highR = k - 1;
            } else if (y > m) {
                lowR = k + 1;
            } else {
                // x and y count characters from the ends here, so the next pair to compare is at n
                // - x - 1 and m - y - 1.
                while (x < n && y < m && a.at(n - x - 1) == b.at(m - y - 1)) {
                    ++x;
                    ++y;
                }
                R(k) = x;
                // For "cat" and "map" this holds at d = 2 on diagonal 0: the forward path has
                // reached F(0) = 2, the reverse one x = 2, and 2 >= 3 - 2. The cut is turned back
                // into positions from the start, (1, 1), which splits the texts into "c" and "at",
                // "m" and "ap".
                if (!front && k >= delta - d && k <= delta + d && x >= n - F(delta - k)) {
                    *cutX = n - x;
                    *cutY = m - y;
                    return true;
                }
            }
        }
    }
    return false;
}

// Turns canceled after a given number of polls and stays so, which lets a test stop the engine at
// a repeatable point without a clock. It also keeps the reported ranges and values in the order
// they came.
class CancelAfter : public DiffProgress
{
public:
    explicit CancelAfter(int polls) : m_polls(polls) {}
    // With polls = 0 the first call already answers true; with 3 the first three answer false and
    // the fourth true.
    bool isCanceled() const override { return ++m_count > m_polls; }
    void setProgressRange(int minimum, int maximum) override { ranges << qMakePair(minimum, maximum); }
    void setProgressValue(int value) override { values << value; }

    QList<QPair<int, int>> ranges;
    QList<int> values;

private:
    int m_polls;
    // mutable because isCanceled() is const in the interface, yet has to count its calls.
    mutable int m_count = 0;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the table for the slot named before the suffix; its column names and types must agree with the
// QFETCH lines there.
class TestDiffEngine : public QObject
{
    Q_OBJECT

private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<Diff>>("expected");

        // Null and empty texts are mixed on purpose: whichever way the nothing is written, the
        // result must be an empty list and not an equality without text.
        QTest::newRow("both null") << QString() << QString() << QList<Diff>();
        QTest::newRow("both empty") << QString("") << QString("") << QList<Diff>();
        QTest::newRow("null and empty") << QString() << QString("") << QList<Diff>();
        QTest::newRow("equal") << "abc" << "abc" << diffs("=abc");
        QTest::newRow("empty left") << "" << "abc" << diffs("+abc");
        QTest::newRow("empty right") << "abc" << QString() << diffs("-abc");
        QTest::newRow("insert inside") << "abc" << "abxc" << diffs("=ab +x =c");
        QTest::newRow("equal lengths, no containment test") << "a" << "b" << diffs("-a +b");
        QTest::newRow("contained with both ends added") << "abc" << "xabcx" << diffs("+x =abc +x");
        QTest::newRow("contained the other way") << "xabcx" << "abc" << diffs("-x =abc -x");
        QTest::newRow("one character not contained") << "q" << "abc" << diffs("-q +abc");
        QTest::newRow("common prefix and suffix") << "abXYZcd" << "abWcd" << diffs("=ab -XYZ +W =cd");
        // Both characters share the high surrogate 0xD83D and differ in the low one. The
        // comparison works on UTF-16 units, so the high half belongs to the equal text and only
        // the low half is replaced.
        QTest::newRow("non-BMP character replaced")
            << QString::fromUcs4(U"a\U0001F600b") << QString::fromUcs4(U"a\U0001F601b")
            << QList<Diff>{Diff(Diff::Equal, QString::fromUcs4(U"a") + QChar(0xD83D)),
                   Diff(Diff::Delete, QString(QChar(0xDE00))), Diff(Diff::Insert, QString(QChar(0xDE01))),
                   Diff(Diff::Equal, "b")};
    }

    void compare()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QList<Diff>, expected);
        DiffEngine engine;
        const QList<Diff> result = engine.Compare(left, right);
        QCOMPARE(result, expected);
        QVERIFY(!engine.stoppedEarly());
    }

    void lineTokensThenCharacters()
    {
        // The changed line comes back by characters; the empty equality at
        // the end marks the end of the token list, the merge cleanup drops it.
        DiffEngine engine;
        QCOMPARE(engine.TokenDiff("a\nb\n", "a\nc\n"), diffs("=a\\n -b +c =\\n ="));
        QCOMPARE(engine.Compare("a\nb\n", "a\nc\n"), diffs("=a\\n -b +c =\\n"));
        // Granularity 2 is the level at which a token is a line, see tokenEnd_data.
        QCOMPARE(engine.currentGranularity, 2);
    }

    void bisectSplit()
    {
        DiffEngine engine;
        // The cut gives "a" against "x" and "bc" against "bz"; both halves are compared on their
        // own and the lists joined.
        QCOMPARE(engine.BisectSplit("abc", "xbz", 1, 1), diffs("-a +x =b -c +z"));
    }

    void computeDiffEmitsEmptyEdits()
    {
        // Called without the prefix removal, containment at position 0 still
        // gives both edits, the first one empty.
        DiffEngine engine;
        QCOMPARE(engine.ComputeDiff("abc", "abcd"), (QList<Diff>{Diff(Diff::Insert, ""), Diff(Diff::Equal, "abc"),
                                                        Diff(Diff::Insert, "d")}));
        // Two null texts give no entry at all, not an empty equality.
        QCOMPARE(engine.DiffTexts(QString(), QString()), QList<Diff>());
    }

    void bisectIsMinimal_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("cat map") << "cat" << "map";
        QTest::newRow("odd total") << "abcde" << "xbxdy";
        QTest::newRow("even total") << "abcdef" << "badcfe";
        QTest::newRow("one empty side of the middle") << "aaaab" << "baaaa";
    }

    void bisectIsMinimal()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        DiffEngine engine;
        const QList<Diff> result = engine.Bisect(left, right);
        // Both texts must be rebuilt in full before the length means anything, as an edit that
        // loses text could look shorter than the shortest one.
        QCOMPARE(leftText(result), left);
        QCOMPARE(rightText(result), right);
        // For "cat" and "map" the longest common subsequence is "a", so 3 + 3 - 2 = 4 characters
        // must be edited.
        QCOMPARE(editedLength(result), left.size() + right.size() - 2 * lcsLength(left, right));
    }

    void bisectCutsWhereItsStepsMeet_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("related");
        QTest::newRow("edited copies") << 23u << true;
        QTest::newRow("unrelated texts") << 29u << false;
    }

    // Both sides of a short pair have many equally short edits; the one the
    // bisection gives is the one its steps, taken one by one, arrive at.
    void bisectCutsWhereItsStepsMeet()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, related);
        // One generator serves all rounds, so an additional draw anywhere in the loop changes the
        // texts of every later round.
        QRandomGenerator random(seed);
        DiffEngine engine;
        for (int round = 0; round < 300; ++round) {
            const QString a = randomText(random, 1 + int(random.bounded(40)));
            const QString b = related ? mutated(random, a, 1 + int(random.bounded(5)))
                                      : randomText(random, 1 + int(random.bounded(40)));
            // The edits may have removed all of a short text, and middleSnake works on two
            // non-empty ones.
            if (b.isEmpty())
                continue;
            int x = 0, y = 0;
            // Only the place of the cut comes from the model; the halves go through the engine's
            // own BisectSplit. Without a meeting point the whole of a is deleted and the whole of
            // b inserted.
            const QList<Diff> expected = middleSnake(a, b, &x, &y)
                ? engine.BisectSplit(a, b, x, y)
                : QList<Diff>{Diff(Diff::Delete, a), Diff(Diff::Insert, b)};
            QCOMPARE(engine.Bisect(a, b), expected);
        }
    }

    void randomComparisons_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("maxEdits");
        QTest::addColumn<bool>("someUnrelated");
        QTest::addColumn<bool>("minimal");
        // Below the line-pass threshold every comparison is a shortest edit.
        QTest::newRow("short texts, by characters: minimal") << 17u << 40 << 4 << false << true;
        // Long enough for the line pass, with blanks, Japanese and non-BMP
        // characters; edits may even split a surrogate pair.
        QTest::newRow("long texts, line pass") << 4711u << 400 << 12 << true << false;
    }

    void randomComparisons()
    {
        QFETCH(quint32, seed);
        QFETCH(int, maxLength);
        QFETCH(int, maxEdits);
        QFETCH(bool, someUnrelated);
        QFETCH(bool, minimal);
        QRandomGenerator random(seed);
        DiffEngine engine;
        for (int round = 0; round < 300; ++round) {
            // The bound is exclusive and 0 can be drawn, so empty left texts are covered too.
            const QString a = randomText(random, int(random.bounded(maxLength)));
            // Where the row asks for it, every tenth round compares texts that have nothing to do
            // with each other, in place of an edited copy.
            const QString b = someUnrelated && round % 10 == 0
                ? randomText(random, int(random.bounded(maxLength)))
                : mutated(random, a, 1 + int(random.bounded(maxEdits)));
            const QList<Diff> result = engine.Compare(a, b);
            VERIFY_CLEAN_COMPARISON(result, a, b);
            const QList<Diff> core = engine.DiffTexts(a, b);
            QCOMPARE(leftText(core), a);
            QCOMPARE(rightText(core), b);
            // Valid only for the row with short texts: comparing by lines first may move a whole
            // line where fewer characters would do.
            if (minimal)
                QCOMPARE(editedLength(core), a.size() + b.size() - 2 * lcsLength(a, b));
        }
    }

    void linePassThreshold_data()
    {
        QTest::addColumn<int>("endLength");
        QTest::addColumn<bool>("linePass");
        QTest::newRow("80 characters: by characters") << 1 << false;
        QTest::newRow("81 characters: line pass") << 2 << true;
    }

    void linePassThreshold()
    {
        QFETCH(int, endLength);
        QFETCH(bool, linePass);
        const QString left = swapped(true, endLength);
        const QString right = swapped(false, endLength);
        QCOMPARE(left.size(), 79 + endLength);

        DiffEngine lines;
        const QList<Diff> withLines = lines.Compare(left, right);
        DiffEngine chars;
        // Granularity 0 turns tokens off and gives the result to measure the line pass against.
        chars.granularity = 0;
        const QList<Diff> byChars = chars.Compare(left, right);
        VERIFY_CLEAN_COMPARISON(withLines, left, right);
        VERIFY_CLEAN_COMPARISON(byChars, left, right);
        // By characters only the first characters of the lines and the ends change.
        QVERIFY2(editedLength(byChars) <= 12, qPrintable(DescribeDiffs(byChars)));
        QCOMPARE(withLines != byChars, linePass);
        if (linePass) {
            // A whole line moved: the second line of the left text went with
            // the first one, and "zz" came back compared by characters.
            QVERIFY2(editedLength(withLines) >= 2 * 38, qPrintable(DescribeDiffs(withLines)));
            // The deleted text stops before the line feed of its second line, because that one is
            // matched with the line feed after "zz".
            QCOMPARE(withLines.mid(0, 2),
                (QList<Diff>{Diff(Diff::Delete, "xx\n1" + QString(36, 'a')), Diff(Diff::Insert, "zz")}));
        }
    }

    void tokenEnd_data()
    {
        QTest::addColumn<int>("granularity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // The end is the position just after the token, so a line's end includes its line feed.
        QTest::newRow("line up to its line feed") << 2 << "ab\ncd" << 0 << 3;
        QTest::newRow("last line without line feed") << 2 << "ab\ncd" << 3 << 5;
        QTest::newRow("empty line") << 2 << "\n\n" << 1 << 2;
        QTest::newRow("run of letters") << 1 << "abc def" << 0 << 3;
        QTest::newRow("one other character") << 1 << "abc def" << 3 << 4;
        // The run stops before the ideographic full stop, which is no letter.
        QTest::newRow("Japanese letters") << 1 << QString::fromUtf8("日本語。x") << 0 << 3;
        QTest::newRow("no tokens") << 0 << "abc" << 1 << 2;
    }

    void tokenEnd()
    {
        QFETCH(int, granularity);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        DiffEngine engine;
        // Set by hand, as no comparison runs here that could choose the level.
        engine.currentGranularity = granularity;
        QCOMPARE(engine.TokenEnd(text, start), end);
    }

    void tokensToChars()
    {
        DiffEngine engine;
        QVector<quint32> tokens1, tokens2;
        QStringList list;
        engine.TokensToChars("a\nb\na\n", "b\nc", &tokens1, &tokens2, &list);
        // Codes start at 1 and are positions in the list, whose entry 0 is an empty text that
        // belongs to no token. The last "c" has no line feed and is a token of its own.
        QCOMPARE(tokens1, (QVector<quint32>{1, 2, 1}));
        QCOMPARE(tokens2, (QVector<quint32>{2, 3}));
        QCOMPARE(list, (QStringList{"", "a\n", "b\n", "c"}));
    }

    void tokensOfASecondTextKeepTheirCodes_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::newRow("equal") << "a\nb\nc\n" << "a\nb\nc\n";
        QTest::newRow("line inserted") << "a\nb\nc\nd\n" << "a\nb\nx\nc\nd\n";
        QTest::newRow("line deleted") << "a\nb\nc\nd\n" << "a\nc\nd\n";
        QTest::newRow("lines moved far") << "a\nb\nc\nd\ne\nf\n" << "e\nf\na\nb\nc\nd\n";
        // "cd\n" and "xy\n" are equally long, so the texts must be compared too: the codes of the
        // second text are 1, 4, 3.
        QTest::newRow("same length, other text") << "ab\ncd\nef\n" << "ab\nxy\nef\n";
        QTest::newRow("repeated lines") << "}\na\n}\nb\n}\n" << "}\nb\n}\n}\na\n";
        QTest::newRow("last line without line feed") << "a\nb\n" << "a\nb";
        QTest::newRow("second text longer") << "a\n" << "a\na\nb\nb\n";
        QTest::newRow("first text empty") << "" << "a\nb\n";
    }

    // The second text's tokens are compared with the first text's tokens in
    // turn before they are looked up; the codes must be those of a plain
    // lookup: numbered by first occurrence over both texts.
    void tokensOfASecondTextKeepTheirCodes()
    {
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QHash<QString, quint32> codes;
        QStringList list{QString()};
        // The lambda shares codes and list between its calls, so text1 has to go through it before
        // text2 for the numbers to follow first occurrence over both.
        auto expected = [&](const QString& text) {
            QVector<quint32> out;
            // Splits behind each line feed, so a line keeps its own; SkipEmptyParts drops the
            // empty rest after a final one.
            for (const QString& line : text.split(QRegularExpression("(?<=\n)"), Qt::SkipEmptyParts)) {
                if (!codes.contains(line)) {
                    codes.insert(line, quint32(list.size()));
                    list << line;
                }
                out << codes.value(line);
            }
            return out;
        };
        const QVector<quint32> expected1 = expected(text1);
        const QVector<quint32> expected2 = expected(text2);
        DiffEngine engine;
        QVector<quint32> tokens1, tokens2;
        QStringList tokenList;
        engine.TokensToChars(text1, text2, &tokens1, &tokens2, &tokenList);
        QCOMPARE(tokens1, expected1);
        QCOMPARE(tokens2, expected2);
        QCOMPARE(tokenList, list);
    }

    void moreThan65535TokensKeepTheirOwnCodes()
    {
        const QString text = numberedLines(70000);
        DiffEngine engine;
        QVector<quint32> tokens1, tokens2;
        QStringList list;
        engine.TokensToChars(text, "line 69999\n", &tokens1, &tokens2, &list);
        QCOMPARE(tokens1.size(), 70000);
        QCOMPARE(list.size(), 70001);
        QCOMPARE(tokens1.at(65535), quint32(65536));
        QCOMPARE(list.at(int(tokens1.at(65535))), QString("line 65535\n"));
        QCOMPARE(tokens2, QVector<quint32>{70000});
    }

    void moreThan65535TokensCompareExactly()
    {
        // Different first and last lines keep the whole text in the line pass.
        const QString lines = numberedLines(70000);
        const QString left = "A\n" + lines + "B";
        QString right = "C\n" + lines + "D";
        // The line feed in the pattern ties the change to this one line, whose token code lies
        // beyond 65535.
        right.replace("line 66000\n", "line 66000 changed\n");
        DiffEngine engine;
        const QList<Diff> result = engine.Compare(left, right);
        VERIFY_CLEAN_COMPARISON(result, left, right);
        QStringList edits;
        for (const Diff& d : result)
            if (d.operation != Diff::Equal)
                edits << DescribeDiffs({d});
        // The changed line is compared again by characters, so only " changed" is left of it as an
        // edit.
        QCOMPARE(edits, (QStringList{"[-A]", "[+C]", "[+ changed]", "[-B]", "[+D]"}));
    }

    void expiredDeadlineGivesCoarseExactResult()
    {
        QRandomGenerator random(99);
        const QString left = "same start\n" + randomText(random, 5000) + "same end";
        const QString right = "same start\n" + randomText(random, 5000) + "same end";
        DiffEngine engine;
        // A deadline of 0 has already expired when the comparison starts. The common start and end
        // are still split off; what lies between becomes one deletion and one insertion.
        const QList<Diff> result = engine.Compare(left, right, QDeadlineTimer(0));
        QVERIFY(engine.stoppedEarly());
        VERIFY_CLEAN_COMPARISON(result, left, right);
        QCOMPARE(result.size(), 4);
        // Only the operations are checked: the random middles may share a first or last character,
        // which then belongs to the equal ends.
        QCOMPARE(result.first().operation, Diff::Equal);
        QCOMPARE(result.at(1).operation, Diff::Delete);
        QCOMPARE(result.at(2).operation, Diff::Insert);
        QCOMPARE(result.last().operation, Diff::Equal);
    }

    void tinyTimeLimitOnLargeTextsStaysExact()
    {
        QRandomGenerator random(5);
        const QString left = randomText(random, 300000);
        // right is an edited copy of a second random text, not of left, so the comparison has far
        // more to do than one millisecond allows.
        const QString right = mutated(random, randomText(random, 300000), 50);
        DiffEngine engine;
        engine.timeLimitMs = 1;
        const QList<Diff> result = engine.Compare(left, right);
        QVERIFY(engine.stoppedEarly());
        VERIFY_CLEAN_COMPARISON(result, left, right);
    }

    void cancellationGivesCoarseExactResult_data()
    {
        QTest::addColumn<int>("polls");
        QTest::newRow("at once") << 0;
        QTest::newRow("during the line pass") << 3;
        QTest::newRow("later") << 40;
    }

    void cancellationGivesCoarseExactResult()
    {
        QFETCH(int, polls);
        QRandomGenerator random(8);
        const QString left = randomText(random, 3000);
        const QString right = mutated(random, left, 60);
        CancelAfter progress(polls);
        DiffEngine engine(&progress);
        const QList<Diff> result = engine.Compare(left, right);
        // Holds only if the engine polls more often than the row's count, so a row with more polls
        // needs texts that keep it busy long enough.
        QVERIFY(engine.stoppedEarly());
        VERIFY_CLEAN_COMPARISON(result, left, right);
    }

    void linePassReportsProgress()
    {
        const QString left = numberedLines(200);
        QString right = left;
        right.replace("line 50\n", "line fifty\n").replace("line 150\n", "");
        // A count no comparison here reaches, so the object only records.
        CancelAfter progress(1 << 30);
        DiffEngine engine(&progress);
        const QList<Diff> result = engine.Compare(left, right);
        VERIFY_CLEAN_COMPARISON(result, left, right);
        QVERIFY(!engine.stoppedEarly());
        // The changed line is compared again by characters, yet the range may be set only once for
        // the whole comparison.
        QCOMPARE(progress.ranges.size(), 1);
        const int count = progress.ranges.first().second;
        QVERIFY(count > 0);
        // 0 first, then 1 to count + 1, one per diff and one for the end.
        QCOMPARE(progress.values.size(), count + 2);
        for (int i = 0; i < progress.values.size(); ++i)
            QCOMPARE(progress.values.at(i), i);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDiffEngine)
#include "tst_diffengine.moc"

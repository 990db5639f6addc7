/*
 * Compares two texts with CompareTexts and checks the aligned rows that come back, along with the
 * line break clean-up in NormalizeLineBreaks. Small fixed texts are checked row by row in the
 * notation of describeRows. Random texts and comparisons cut short have no such list, so there
 * rowsSpell joins each side's lines again and holds them against the input. The random generators
 * have fixed seeds, so a failing case comes back on the next run.
 */
#include "compare/engine/diffprogress.h"
#include "compare/engine/textcomparison.h"

#include "difftestutil.h"

#include <QtTest>

namespace {

// The real lines of one side, joined again with line feeds.
QString sideText(const QVector<AlignedLine>& rows, bool left)
{
    QStringList lines;
    for (const AlignedLine& row : rows) {
        const AlignedLineSide& side = left ? row.left : row.right;
        // A padding row only fills the gap opposite a line of the other side; counting it would
        // put an empty line into the text that was never there.
        if (!side.padding)
            lines << side.text;
    }
    return lines.join('\n');
}

// Every line of the text is in the rows; only the empty line after a final
// line feed may be left out.
bool rowsSpell(const QVector<AlignedLine>& rows, bool left, const QString& text)
{
    // For "a\n" the rows may be just "a", which matches once a line feed is added, or "a" and an
    // empty line, which matches directly. More than one missing line feed fails.
    const QString joined = sideText(rows, left);
    return joined == text || joined + '\n' == text;
}

}  // namespace

class TestTextComparison : public QObject
{
    Q_OBJECT

private slots:
    void normalizeLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("CR LF") << "a\r\nb\r\n" << "a\nb\n";
        QTest::newRow("lone CR ends a line") << "a\rb\r" << "a\nb\n";
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << "a\nb";
        // The first CR ends a line by itself and the CR LF after it is one break, so three
        // characters become two line feeds, not three.
        QTest::newRow("CR CR LF") << "a\r\r\nb" << "a\n\nb";
    }

    void normalizeLineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizeLineBreaks(text), normalized);
    }

    void compareTexts_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("whitespace");
        QTest::addColumn<QStringList>("rows");

        // In the expected rows "|" parts left from right, "~" is a padding side and {start:end} is
        // a changed range whose end is not included. The final line feed adds no third row.
        QTest::newRow("identical") << "a\nb\n" << "a\nb\n" << false << QStringList{"a | a", "b | b"};
        // The x and the y stand at index 4, so the range is 4:5 on both sides; the unchanged line
        // carries none.
        QTest::newRow("changed word")
            << "int x = 1;\nreturn x;\n" << "int y = 1;\nreturn x;\n" << false
            << QStringList{"int x = 1;{4:5} | int y = 1;{4:5}", "return x; | return x;"};
        // A line without a partner is marked {0:-1}, as a whole, rather than by its length.
        QTest::newRow("line inserted at the start")
            << "b\nc\n" << "a\nb\nc\n" << false << QStringList{"~ | a{0:-1}", "b | b", "c | c"};
        QTest::newRow("line deleted at the end")
            << "a\nb\nc\n" << "a\nb\n" << false << QStringList{"a | a", "b | b", "c{0:-1} | ~"};
        // Two blanks at 2 and 3 stand against one tab at 2. The tab is printed as \t but counts as
        // one character, hence 2:4 against 2:3.
        QTest::newRow("blanks differ, option off")
            << "xa  by\nz\n" << "xa\tby\nz\n" << false << QStringList{"xa  by{2:4} | xa\\tby{2:3}", "z | z"};
        QTest::newRow("blanks differ, option on")
            << "xa  by\nz\n" << "xa\tby\nz\n" << true << QStringList{"xa  by | xa\\tby", "z | z"};
        // The blanks after the comma differ too but are not marked. Because they differ in length,
        // the same change is at 6 on the left and at 5 on the right.
        QTest::newRow("real change beside blanks, option on")
            << "f(a,  b)\n" << "f(a,\tc)\n" << true << QStringList{"f(a,  b){6:7} | f(a,\\tc){5:6}"};
        // The option evens out blanks against other blanks, not blanks against nothing: the blank
        // at index 2 is marked, and the right side has no character to mark.
        QTest::newRow("missing blank still a change, option on")
            << "xa by\n" << "xaby\n" << true << QStringList{"xa by{2:3} | xaby"};
    }

    void compareTexts()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, whitespace);
        QFETCH(QStringList, rows);
        CompareOptions options;
        options.whitespace = whitespace;
        const TextComparison result = CompareTexts(left, right, options);
        QCOMPARE(describeRows(result.rows), rows);
        QVERIFY(!result.coarse);
    }

    void randomTextsReachTheRows_data()
    {
        QTest::addColumn<bool>("whitespace");
        QTest::newRow("option off") << false;
        QTest::newRow("option on") << true;
    }

    void randomTextsReachTheRows()
    {
        QFETCH(bool, whitespace);
        QRandomGenerator random(whitespace ? 11 : 12);
        CompareOptions options;
        options.whitespace = whitespace;
        for (int round = 0; round < 200; ++round) {
            const QString a = randomText(random, int(random.bounded(400)));
            // Every ninth round, starting with round 0, draws an unrelated second text; the others
            // change the first one, so both distant and close pairs are covered.
            const QString b = round % 9 == 0 ? randomText(random, int(random.bounded(400)))
                                             : mutated(random, a, 1 + int(random.bounded(10)));
            const TextComparison result = CompareTexts(a, b, options);
            QVERIFY2(rowsSpell(result.rows, true, a), qPrintable(describeRows(result.rows).join(" / ")));
            QVERIFY2(rowsSpell(result.rows, false, b), qPrintable(describeRows(result.rows).join(" / ")));
            // A row with padding on both sides stands for no line at all. rowsSpell skips padding
            // and would not notice it, so it is checked here.
            for (const AlignedLine& row : result.rows)
                QVERIFY(!(row.left.padding && row.right.padding));
        }
    }

    void wholeLinesLeaveCharactersUncompared_data()
    {
        QTest::addColumn<bool>("wholeLines");
        QTest::addColumn<int>("rangesPerSide");
        QTest::newRow("characters compared") << false << 2;
        QTest::newRow("whole lines") << true << 1;
    }

    // Two lines far apart change in two characters each: compared by
    // characters, each character is a range of its own; in whole lines the
    // characters between them are not compared, and one range spans them.
    // The rows spell both texts either way.
    void wholeLinesLeaveCharactersUncompared()
    {
        QFETCH(bool, wholeLines);
        QFETCH(int, rangesPerSide);
        QStringList a, b;
        for (int i = 0; i < 20; ++i) {
            // The number is padded to two digits, so the changed characters have the same index in
            // each line: 11 for the o in "holds" and 26 for the last s in "bytes".
            const QString line = QStringLiteral("record %1 holds these bytes").arg(i, 2, 10, QLatin1Char('0'));
            a << line;
            b << (i == 2 || i == 17 ? QStringLiteral("record %1 halds these bytez").arg(i, 2, 10, QLatin1Char('0')) : line);
        }
        const QString left = a.join('\n') + '\n';
        const QString right = b.join('\n') + '\n';
        CompareOptions options;
        options.wholeLines = wholeLines;
        const TextComparison result = CompareTexts(left, right, options);
        QVERIFY(rowsSpell(result.rows, true, left));
        QVERIFY(rowsSpell(result.rows, false, right));
        int changed = 0;
        for (const AlignedLine& row : result.rows) {
            if (row.left.ranges.isEmpty() && row.right.ranges.isEmpty())
                continue;
            ++changed;
            QVERIFY2(row.left.ranges.size() == rangesPerSide && row.right.ranges.size() == rangesPerSide,
                qPrintable(describeRows(result.rows).join(" / ")));
        }
        QCOMPARE(changed, 2);
    }

    void timeLimitGivesCoarseCompleteRows()
    {
        QRandomGenerator random(3);
        const QString left = randomText(random, 400000);
        const QString right = randomText(random, 400000);
        CompareOptions options;
        // One millisecond is meant to run out on two unrelated texts of this size. The result may
        // then be coarse, but it must not lose a line.
        options.timeLimitMs = 1;
        options.whitespace = true;
        const TextComparison result = CompareTexts(left, right, options);
        QVERIFY(result.coarse);
        QVERIFY(rowsSpell(result.rows, true, left));
        QVERIFY(rowsSpell(result.rows, false, right));
    }

    void cancelGivesCoarseCompleteRows()
    {
        // The user stops a long comparison: the rows still hold every line.
        class CancelAtOnce : public DiffProgress
        {
        public:
            // The answer is yes from the first time it is asked, so the comparison gets no chance
            // to finish normally.
            bool isCanceled() const override { return true; }
        } cancel;
        QRandomGenerator random(21);
        const QString left = randomText(random, 20000);
        const QString right = mutated(random, left, 40);
        CompareOptions options;
        options.progress = &cancel;
        const TextComparison result = CompareTexts(left, right, options);
        QVERIFY(result.coarse);
        QVERIFY(rowsSpell(result.rows, true, left));
        QVERIFY(rowsSpell(result.rows, false, right));
    }
};

QTEST_GUILESS_MAIN(TestTextComparison)
#include "tst_textcomparison.moc"

/*
 * Checks the conversion of blanks between spaces and tabs, for single lines and for a whole text.
 * The data-driven tests pass their rows through blanks(), which turns the visible marks into real
 * spaces and tabs, and compare the result with an expected row written the same way. The rows pin
 * down how display cells are counted, since a tab reaches to the next multiple of the tab width.
 * The last tests drive ConvertText with callbacks that stop it midway or record its progress.
 */
#include "core/editor/tabspaceconvert.h"

#include <QtTest>

using namespace TabSpace;

// Lines are written with "." for a space and ">" for a tab, so the rows
// show where every blank goes.
static QString blanks(QString s)
{
    // A row cannot hold a literal dot or greater-than sign, as both become blanks here.
    return s.replace('.', ' ').replace('>', '\t');
}

class TestTabSpaceConvert : public QObject
{
    Q_OBJECT

private slots:
    void spcToTab_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QString>("expected");
        QTest::newRow("run of five after one letter") << "a.....b" << 4 << "a>..b";
        // The letters fill cells 0 to 2 and the run cells 3 to 7, so the first tab stands for one
        // space up to stop 4 and the second for cells 4 to 7.
        QTest::newRow("run ending on a tab stop") << "abc.....d" << 4 << "abc>>d";
        // These two spaces end on stop 4 and still stay, because the run is shorter than a tab.
        QTest::newRow("run shorter than the tab width") << "ab..c" << 4 << "ab..c";
        QTest::newRow("trailing run") << "a........" << 4 << "a>>.";
        QTest::newRow("single space") << "a.b" << 4 << "a.b";
        QTest::newRow("spaces between quotes stay") << "x\"a.....b\"" << 4 << "x\"a.....b\"";
        QTest::newRow("counting goes on after the quote") << "\"a\".....b" << 4 << "\"a\">>b";
        QTest::newRow("leading run of eight") << "........x" << 4 << ">>x";
        // The spaces fill cells 1 to 4: a tab reaches stop 4, one space is left over, and the tab
        // that was there follows unchanged.
        QTest::newRow("tab ends a run") << "a....>b" << 4 << "a>.>b";
        QTest::newRow("wide character counts two cells") << "あ.....b" << 4 << "あ>...b";
        QTest::newRow("half-width wo counts one cell") << "ｦ.....b" << 4 << "ｦ>..b";
        QTest::newRow("empty line") << "" << 4 << "";
        QTest::newRow("tab width 0 leaves the line") << "a........" << 0 << "a........";
    }
    void spcToTab()
    {
        QFETCH(QString, line);
        QFETCH(int, tabWidth);
        QFETCH(QString, expected);
        QCOMPARE(SpcToTabLine(blanks(line), tabWidth), blanks(expected));
    }

    void tabToSpc_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab after a letter") << "a>b" << 4 << "a...b";
        QTest::newRow("tab at line start") << ">x" << 4 << "....x";
        QTest::newRow("tab after a wide character") << "あ>x" << 4 << "あ..x";
        QTest::newRow("tab after half-width wo") << "ｦ>x" << 4 << "ｦ...x";
        // The quoted tab stays but still moves the count to its stop: b is cell 4, the closing
        // quote cell 5, so the outer tab fills cells 6 and 7.
        QTest::newRow("tab inside quotes stays") << "\"a>b\">c" << 4 << "\"a>b\"..c";
        QTest::newRow("two tabs") << ">>x" << 4 << "........x";
        QTest::newRow("tab on a stop") << "abcd>x" << 4 << "abcd....x";
        QTest::newRow("tab width 0 gives one space") << "a>b\">\"" << 0 << "a.b\">\"";
        QTest::newRow("U+2423 counts two cells") << "\u2423>x" << 4 << "\u2423..x";
    }
    void tabToSpc()
    {
        QFETCH(QString, line);
        QFETCH(int, tabWidth);
        QFETCH(QString, expected);
        QCOMPARE(TabToSpcLine(blanks(line), tabWidth), blanks(expected));
    }

    void convertTextKeepsLinesAndFinalBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty document") << "" << "";
        QTest::newRow("no final line break") << ">a\n>b" << "....a\n....b";
        QTest::newRow("final line break kept") << ">a\n" << "....a\n";
        QTest::newRow("empty lines kept") << "\n\n>x\n\n" << "\n\n....x\n\n";
    }
    void convertTextKeepsLinesAndFinalBreak()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Result result = ConvertText(blanks(text), Direction::TabsToSpaces, 4);
        QCOMPARE(result.text, blanks(expected));
        QVERIFY(!result.cancelled);
    }

    void cancelKeepsTheRemainingLines()
    {
        QStringList lines;
        for (int i = 0; i < 250; ++i)
            lines << QStringLiteral("\tline %1").arg(i);
        const QString text = lines.join('\n');
        int asked = 0;
        const Result result = ConvertText(text, Direction::TabsToSpaces, 4, [&] { return ++asked <= 120; });
        QVERIFY(result.cancelled);
        QCOMPARE(result.linesConverted, 120);
        const QStringList out = result.text.split('\n');
        QCOMPARE(out.size(), 250);
        QCOMPARE(out.at(119), QStringLiteral("    line 119"));
        QCOMPARE(out.at(120), QStringLiteral("\tline 120"));
        QCOMPARE(out.last(), QStringLiteral("\tline 249"));
    }

    void progressEveryHundredLines()
    {
        const QString text = QStringList(QVector<QString>(250, QStringLiteral("x")).toList()).join('\n');
        QList<QPair<int, int>> reports;
        ConvertText(text, Direction::SpacesToTabs, 4, nullptr, [&](int done, int total) { reports.append({done, total}); });
        const QList<QPair<int, int>> expected{{0, 250}, {100, 250}, {200, 250}};
        QCOMPARE(reports, expected);
    }
};

QTEST_GUILESS_MAIN(TestTabSpaceConvert)
#include "tst_tabspaceconvert.moc"

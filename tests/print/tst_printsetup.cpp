// The print commands' page description and the rules of a print run.

#include "common/markprobe.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "print/printsetup.h"

#include <QtTest>

// fromSettings() turns the shared Settings object into a PageSpec, and three of the tests change
// that object first. The settings are loaded once for the whole class, not before each test, so a
// test that changes them has to mind what it leaves behind. The remaining tests are tables over
// functions that take plain values.
class TestPrintSetup : public QObject
{
    Q_OBJECT

    TestAppDir appDir;

private slots:
    void initTestCase() { Settings::Instance()->Load(); }

    void fromSettingsDefaults()
    {
        Settings& s = *Settings::Instance();
        s.font_print.setPointSize(8);
        const PageSpec spec = PrintSetup::fromSettings(s, QStringLiteral("/tmp/a.txt"));
        QCOMPARE(spec.topMargin, 2.0);
        QCOMPARE(spec.bottomMargin, 2.0);
        QCOMPARE(spec.leftMargin, 10.0);
        QCOMPARE(spec.rightMargin, 10.0);
        QCOMPARE(spec.headerSize, 12 * 0.35);
        QCOMPARE(spec.footerSize, 12 * 0.35);
        QCOMPARE(spec.headerRule, 0.5);
        QCOMPARE(spec.dateFormat, QStringLiteral("yyyy/MM/dd"));
        QCOMPARE(spec.filePath, QStringLiteral("/tmp/a.txt"));
        // The placeholders are still unresolved in the spec; only the table cells around them have
        // been built.
        QVERIFY(spec.headerText.contains(QStringLiteral(">&fullpath;</td>")));
        QVERIFY(spec.footerText.contains(QStringLiteral(">&page;/&allpage;</td>")));
        QCOMPARE(spec.columns, 2);
    }

    // The print font gives every character room of its own, also as the
    // print settings dialog stores it: the default font classes the backtick
    // as a mark, which shaping would draw over the character before it.
    void printFontGivesABacktickItsRoom()
    {
        Settings& s = *Settings::Instance();
        // The settings are shared by all tests, so the font is put back as soon as the spec has
        // been made.
        const QFont stored = s.font_print;
        // Only the family is taken over. Any other attribute of the stored font is lost here, so
        // fromSettings() itself has to supply what gives the backtick its room.
        s.font_print = QFont(stored.family(), 8);
        const PageSpec spec = PrintSetup::fromSettings(s, QString());
        s.font_print = stored;
        const QString text = QStringLiteral("a`b");
        // Two rooms of zero would compare as equal, so the first one has to be shown to be
        // positive.
        QVERIFY(laidOutRoom(text, 0, spec.font) > 0);
        QCOMPARE(laidOutRoom(text, 1, spec.font), laidOutRoom(text, 0, spec.font));
    }

    void fromSettingsSwitches()
    {
        Settings& s = *Settings::Instance();
        s.print_header = false;
        s.print_footline = false;
        s.print_top_margin = 99;
        s.print_left_margin = 7;
        s.print_head_left = QStringLiteral("%2");
        s.print_foot_left = QStringLiteral("左%2");
        s.print_foot_center = QStringLiteral("中");
        s.print_columnlayout = false;
        const PageSpec spec = PrintSetup::fromSettings(s, QString());
        // Switching the header off clears both its size and its text, although a left header text
        // is set.
        QCOMPARE(spec.headerSize, 0.0);
        QVERIFY(spec.headerText.isEmpty());
        // Switching off only the footer line sets the rule to 0 and keeps the footer's text.
        QCOMPARE(spec.footerRule, 0.0);
        // The spec's margins are larger than the settings' values: 99 becomes 101 at the top, 2
        // more, and 7 becomes 17 on the left, 10 more.
        QCOMPARE(spec.topMargin, 101.0);
        QCOMPARE(spec.leftMargin, 17.0);
        // A %2 typed by the user must stay as it is. Filling in the texts with chained
        // QString::arg() calls would take it for a place marker and put another text there.
        QVERIFY(spec.footerText.contains(QStringLiteral(">左%2</td>")));
        QCOMPARE(spec.columns, 1);
        // Loads the settings again so that the values changed here do not reach later tests.
        s.Load();
    }

    void defaultPageSize_data()
    {
        QTest::addColumn<int>("country");
        QTest::addColumn<int>("size");
        QTest::newRow("Japan") << int(QLocale::Japan) << int(QPageSize::A4);
        QTest::newRow("Germany") << int(QLocale::Germany) << int(QPageSize::A4);
        QTest::newRow("USA") << int(QLocale::UnitedStates) << int(QPageSize::Letter);
        QTest::newRow("Canada") << int(QLocale::Canada) << int(QPageSize::Letter);
        QTest::newRow("US islands") << int(QLocale::UnitedStatesMinorOutlyingIslands) << int(QPageSize::Letter);
        // A locale without a country gets Letter, not A4.
        QTest::newRow("no country") << int(QLocale::AnyCountry) << int(QPageSize::Letter);
    }

    void defaultPageSize()
    {
        QFETCH(int, country);
        QFETCH(int, size);
        QCOMPARE(int(PrintSetup::defaultPageSize(QLocale::Country(country))), size);
    }

    void copyPlan_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("documentCopies");
        QTest::addColumn<int>("pageCopies");
        // The two counts multiply to the number of copies. Three collated copies of pages 1 and 2
        // come out as 1 2 1 2 1 2, uncollated ones as 1 1 1 2 2 2.
        QTest::newRow("collated: whole document per copy") << 3 << true << 3 << 1;
        QTest::newRow("not collated: each page repeated") << 3 << false << 1 << 3;
        QTest::newRow("one copy") << 1 << true << 1 << 1;
        // Zero copies must not give a plan that prints nothing.
        QTest::newRow("no copies counts as one") << 0 << false << 1 << 1;
    }

    void copyPlan()
    {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, documentCopies);
        QFETCH(int, pageCopies);
        const PrintSetup::Copies plan = PrintSetup::copyPlan(copies, collate);
        QCOMPARE(plan.document, documentCopies);
        QCOMPARE(plan.page, pageCopies);
    }

    void pageOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QVector<int>>("pages");
        // Pages count from 1 here, unlike the page indexes of PageLayout, which leaves 0 to 0 free
        // to mean the whole document.
        QTest::newRow("all") << 3 << 0 << 0 << false << QVector<int>{1, 2, 3};
        QTest::newRow("all, last first") << 3 << 0 << 0 << true << QVector<int>{3, 2, 1};
        QTest::newRow("range") << 5 << 2 << 3 << false << QVector<int>{2, 3};
        // The range is picked first and then turned round, so 2 to 4 gives 4, 3, 2.
        QTest::newRow("range, last first") << 5 << 2 << 4 << true << QVector<int>{4, 3, 2};
        QTest::newRow("range past the end") << 3 << 2 << 9 << false << QVector<int>{2, 3};
        // Both ends are pulled back to the last page: 7 to 9 of 3 pages becomes 3 to 3, so the
        // result is one page and not an empty list.
        QTest::newRow("range after the end") << 3 << 7 << 9 << false << QVector<int>{3};
    }

    void pageOrder()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, reversed);
        QFETCH(QVector<int>, pages);
        QCOMPARE(PrintSetup::pageOrder(count, from, to, reversed), pages);
    }
};

QTEST_MAIN(TestPrintSetup)
#include "tst_printsetup.moc"

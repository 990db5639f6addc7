/*
 * Checks the codeset and line-break tables, which are indexed by plain ints, against the functions
 * that look things up in them. The data-driven tests come in pairs: a _data slot fills the rows
 * and Qt Test runs the slot of the same name once for each row. Because expected values are
 * written out by index, adding or reordering a codeset means changing them here too. The last test
 * writes to the shared Settings instance and finally sets both values to the fallbacks it expects.
 */
#include "core/text/codesets.h"
#include "core/settings/settings.h"
#include "common/testenv.h"

#include <QTextCodec>
#include <QtTest>

class TestCodesets : public QObject
{
    Q_OBJECT

private slots:
    void everyNameHasACodec_data()
    {
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("mib");  // 0: the locale's codec
        QTest::addColumn<bool>("bom");
        // Indexed like codesetNames. A form with a mark shares its number with the plain form
        // before it: 4 and 5 are both 106, so only the bom column tells them apart.
        const int mibs[CodesetCount] = {0, 17, 18, 39, 106, 106, 1013, 1013, 1014, 1014, 1018, 1018, 1019, 1019};
        // From 4 on, plain and Bom forms alternate, so the odd indexes from 5 have a mark; 1 and 3
        // are odd but come before the pairs.
        for (int i = 0; i < CodesetCount; ++i)
            QTest::newRow(codesetNames[i]) << i << mibs[i] << (i >= 5 && i % 2 == 1);
    }

    void everyNameHasACodec()
    {
        QFETCH(int, codeset);
        QFETCH(int, mib);
        QFETCH(bool, bom);
        QTextCodec* codec = codecForCodeset(codeset);
        QVERIFY2(codec, codesetNames[codeset]);
        QCOMPARE(codec->mibEnum(), mib ? mib : QTextCodec::codecForLocale()->mibEnum());
        QCOMPARE(codesetHasBom(codeset), bom);
    }

    void tables()
    {
        QCOMPARE(QString(codesetNames[3]), QString("ISO 2022-JP"));
        QCOMPARE(QString(codesetNames[13]), QString("UTF-32LE Bom"));
        // The table holds the names first and then the characters themselves in the same order,
        // hence twice LineBreakCount entries.
        const QStringList lineBreaks{"CR", "LF", "CRLF", "\r", "\n", "\r\n"};
        for (int i = 0; i < 2 * LineBreakCount; ++i)
            QCOMPARE(QString(lineBreakNames[i]), lineBreaks[i]);
        QCOMPARE(codecForCodeset(-1), nullptr);
        QCOMPARE(codecForCodeset(CodesetCount), nullptr);
    }

    void newFileValuesStayInTheTables_data()
    {
        QTest::addColumn<int>("codesetSetting");
        QTest::addColumn<int>("lbSetting");
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("lb");
        QTest::newRow("in range") << 9 << 0 << 9 << 0;
        QTest::newRow("Default") << 0 << 2 << 0 << 2;
        // Each value is one past its table's last index (13 and 2), so both fall back, to 1 and 2.
        QTest::newRow("too large") << 14 << 3 << 1 << 2;
        QTest::newRow("negative") << -1 << -1 << 1 << 2;
    }

    void newFileValuesStayInTheTables()
    {
        TestAppDir appDir;
        QFETCH(int, codesetSetting);
        QFETCH(int, lbSetting);
        QFETCH(int, codeset);
        QFETCH(int, lb);
        Settings::Instance()->newfile_codeset = codesetSetting;
        Settings::Instance()->newfile_lb = lbSetting;
        QCOMPARE(newFileCodeset(), codeset);
        QCOMPARE(newFileLineBreak(), lb);
        Settings::Instance()->newfile_codeset = 1;
        Settings::Instance()->newfile_lb = 2;
    }
};

QTEST_GUILESS_MAIN(TestCodesets)
#include "tst_codesets.moc"

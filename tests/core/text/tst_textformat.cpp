/*
 * Checks the tables that tie each text code and line break to an index, a name and a codec or
 * character sequence, and the pairs built from them. Both directions of a lookup are compared, so
 * a value that goes out as an index or name has to come back as the same value. Lookups outside
 * the tables must give nullopt, while the settings for new files fall back to a usable format
 * instead. Rows come from the _data slots, which Qt Test runs before the slot of the same name.
 */
#include "core/text/textformat.h"
#include "core/text/detectionsettings.h"

#include <QTextCodec>
#include <QtTest>

class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    // The names and indexes are those the ini files, the file history and
    // the status bar have always stored.
    void everyCodeHasItsNameIndexAndCodec_data()
    {
        // Codeset has to be known to Qt's meta-type system to serve as a column type.
        QTest::addColumn<Codeset>("codeset");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mib");  // 0: the locale's codec
        QTest::addColumn<bool>("bom");
        QTest::newRow("Default") << Codeset::Default << 0 << "Default" << 0 << false;
        QTest::newRow("Shift-JIS") << Codeset::ShiftJis << 1 << "Shift-JIS" << 17 << false;
        QTest::newRow("EUC-JP") << Codeset::EucJp << 2 << "EUC-JP" << 18 << false;
        QTest::newRow("ISO 2022-JP") << Codeset::Iso2022Jp << 3 << "ISO 2022-JP" << 39 << false;
        QTest::newRow("UTF-8") << Codeset::Utf8 << 4 << "UTF-8" << 106 << false;
        // Shares MIB 106 with the row above, so the codec alone cannot tell the two apart; only
        // hasBom() and the index do.
        QTest::newRow("UTF-8 Bom") << Codeset::Utf8Bom << 5 << "UTF-8 Bom" << 106 << true;
        QTest::newRow("UTF-16BE") << Codeset::Utf16Be << 6 << "UTF-16BE" << 1013 << false;
        QTest::newRow("UTF-16BE Bom") << Codeset::Utf16BeBom << 7 << "UTF-16BE Bom" << 1013 << true;
        QTest::newRow("UTF-16LE") << Codeset::Utf16Le << 8 << "UTF-16LE" << 1014 << false;
        QTest::newRow("UTF-16LE Bom") << Codeset::Utf16LeBom << 9 << "UTF-16LE Bom" << 1014 << true;
        QTest::newRow("UTF-32BE") << Codeset::Utf32Be << 10 << "UTF-32BE" << 1018 << false;
        QTest::newRow("UTF-32BE Bom") << Codeset::Utf32BeBom << 11 << "UTF-32BE Bom" << 1018 << true;
        QTest::newRow("UTF-32LE") << Codeset::Utf32Le << 12 << "UTF-32LE" << 1019 << false;
        QTest::newRow("UTF-32LE Bom") << Codeset::Utf32LeBom << 13 << "UTF-32LE Bom" << 1019 << true;
    }

    void everyCodeHasItsNameIndexAndCodec()
    {
        QFETCH(Codeset, codeset);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, mib);
        QFETCH(bool, bom);
        QCOMPARE(Codesets::index(codeset), index);
        QCOMPARE(Codesets::fromIndex(index), std::optional<Codeset>(codeset));
        QCOMPARE(Codesets::name(codeset), name);
        QCOMPARE(Codesets::fromName(name), std::optional<Codeset>(codeset));
        QTextCodec* codec = Codesets::codec(codeset);
        QVERIFY(codec);
        QCOMPARE(codec->mibEnum(), mib ? mib : QTextCodec::codecForLocale()->mibEnum());
        QCOMPARE(Codesets::hasBom(codeset), bom);
        // The two UTF-32 codecs have MIBs 1018 and 1019, above the others in the table, so the
        // expected flag follows from the mib column; the locale row has 0 and gives false.
        QCOMPARE(Codesets::isUtf32(codeset), mib >= 1018);
    }

    void codesInIndexOrder()
    {
        int expected = 0;
        // Walks the table by pointer: the entry at position n must have index n, and the number of
        // steps must equal CodesetCount, so a code added without its count fails here.
        for (const Codeset* c = Codesets::begin(); c != Codesets::end(); ++c)
            QCOMPARE(Codesets::index(*c), expected++);
        QCOMPARE(expected, CodesetCount);
    }

    void lineBreaks()
    {
        const QStringList names{"CR", "LF", "CRLF"};
        const QStringList sequences{"\r", "\n", "\r\n"};
        for (int i = 0; i < LineBreakCount; ++i) {
            const std::optional<LineBreak> lineBreak = LineBreaks::fromIndex(i);
            QVERIFY(lineBreak);
            QCOMPARE(LineBreaks::index(*lineBreak), i);
            QCOMPARE(LineBreaks::name(*lineBreak), names[i]);
            QCOMPARE(LineBreaks::fromName(names[i]), lineBreak);
            QCOMPARE(LineBreaks::sequence(*lineBreak), sequences[i]);
        }
    }

    void outsideTheTables()
    {
        QCOMPARE(Codesets::fromIndex(-1), std::nullopt);
        QCOMPARE(Codesets::fromIndex(CodesetCount), std::nullopt);
        // Names are compared with case: the stored spelling is "UTF-8 Bom", so "UTF-8 BOM" finds
        // nothing.
        QCOMPARE(Codesets::fromName("UTF-8 BOM"), std::nullopt);
        QCOMPARE(LineBreaks::fromIndex(-1), std::nullopt);
        QCOMPARE(LineBreaks::fromIndex(LineBreakCount), std::nullopt);
        QCOMPARE(LineBreaks::fromName("crlf"), std::nullopt);
        QCOMPARE(TextFormat::fromIndexes(4, 3), std::nullopt);
        QCOMPARE(TextFormat::fromIndexes(14, 1), std::nullopt);
        QCOMPARE(TextFormat::fromIndexes(9, 0), (std::optional<TextFormat>({Codeset::Utf16LeBom, LineBreak::CR})));
    }

    void newFileValuesStayInTheTables_data()
    {
        QTest::addColumn<int>("codesetSetting");
        QTest::addColumn<int>("lbSetting");
        QTest::addColumn<TextFormat>("format");
        QTest::newRow("in range") << 9 << 0 << TextFormat{Codeset::Utf16LeBom, LineBreak::CR};
        // Index 0 is a real choice, the locale's code, and must not be taken for a missing
        // setting.
        QTest::newRow("Default") << 0 << 2 << TextFormat{Codeset::Default, LineBreak::CRLF};
        // 14 and 3 are each one past the end of their table; the result is Shift-JIS with CRLF,
        // the same as for negative values.
        QTest::newRow("too large") << 14 << 3 << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("negative") << -1 << -1 << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
    }

    void newFileValuesStayInTheTables()
    {
        QFETCH(int, codesetSetting);
        QFETCH(int, lbSetting);
        QFETCH(TextFormat, format);
        DetectionSettings settings;
        settings.newfileCodeset = codesetSetting;
        settings.newfileLb = lbSetting;
        QCOMPARE(settings.newFileFormat(), format);
    }
};

// No widget is used, so a plain QCoreApplication will do and the test runs without a display.
QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"

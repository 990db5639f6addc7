// The conversion tables and the rules for voicing and prolonged sound marks.

#include "core/text/charconversion.h"

#include <QtTest>

using namespace CharConversion;

// Two kinds of check complete each other here: convert() compares fixed pairs of text, including
// the cases that depend on the preceding character, and roundTrips() sends whole tables there and
// back. widthTablesAreComplete() then compares Latin results with their code points, which a round
// trip alone cannot prove.
class TestCharConversion : public QObject
{
    Q_OBJECT

private slots:
    // The conversion type is passed as int, so the enum values are cast: QtTest demands that the
    // streamed type equals the column type. It also allows a number that is no valid type, as in
    // the last row.
    void convert_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("upper: half- and full-width letters") << int(Upper) << QString("abc xyz ｊｋ") << QString("ABC XYZ ＪＫ");
        QTest::newRow("upper: K and J keep their letters") << int(Upper) << QString("jk") << QString("JK");
        QTest::newRow("upper: digits, symbols and kana stay") << int(Upper) << QString("a1_ｂ２ あア") << QString("A1_Ｂ２ あア");
        QTest::newRow("upper: accented letters stay") << int(Upper) << QString("éa") << QString("éA");
        QTest::newRow("lower: half- and full-width letters") << int(Lower) << QString("ABC ＡＢＣ Jk") << QString("abc ａｂｃ jk");
        QTest::newRow("full to half: letters only") << int(FullToHalfLatin) << QString("Ａｂｃ０！ア") << QString("Abc０！ア");
        QTest::newRow("half to full: letters only") << int(HalfToFullLatin) << QString("Abc 0!") << QString("Ａｂｃ 0!");

        QTest::newRow("to hiragana: small ya") << int(ToHiragana) << QString("キャット") << QString("きゃっと");
        QTest::newRow("to hiragana: voiced and the mark") << int(ToHiragana) << QString("ガーゼ パン") << QString("がーぜ ぱん");
        // The small ka and ke and the voiced u have hiragana partners as well, so nothing in this
        // row may stay katakana.
        QTest::newRow("to hiragana: vu, wo, wi, we and small ka") << int(ToHiragana) << QString("ヴヲヰヱヵヶヮ") << QString("ゔをゐゑゕゖゎ");
        QTest::newRow("to katakana") << int(ToKatakana) << QString("ぎゅうにゅう ばぁ") << QString("ギュウニュウ バァ");
        QTest::newRow("to katakana: today") << int(ToKatakana) << QString("きょう") << QString("キョウ");
        QTest::newRow("to katakana: wo and small ya, wa") << int(ToKatakana) << QString("をゃゎ") << QString("ヲャヮ");

        // A voiced letter has no single half-width form and becomes two characters, so the text
        // grows from 3 characters to 4.
        QTest::newRow("half kana: card") << int(FullToHalfKana) << QString("カード") << QString("ｶｰﾄﾞ");
        // A prolonged sound mark is converted only when it follows katakana. The first one has
        // nothing before it and stays full-width, the second follows a converted letter and
        // becomes half-width.
        QTest::newRow("half kana: first mark stays") << int(FullToHalfKana) << QString("ーカー") << QString("ーｶｰ");
        // A mark behind a converted mark is converted too, so the whole run changes and not just
        // its first character.
        QTest::newRow("half kana: a run of marks") << int(FullToHalfKana) << QString("カーーー") << QString("ｶｰｰｰ");
        QTest::newRow("half kana: marks after hiragana stay") << int(FullToHalfKana) << QString("すごーーい") << QString("すごーーい");
        QTest::newRow("half kana: marks after a voiced letter") << int(FullToHalfKana) << QString("ゲーム") << QString("ｹﾞｰﾑ");
        QTest::newRow("half kana: vu") << int(FullToHalfKana) << QString("ヴァー") << QString("ｳﾞｧｰ");
        QTest::newRow("half kana: a hyphen stays") << int(FullToHalfKana) << QString("テスト-1") << QString("ﾃｽﾄ-1");
        QTest::newRow("half kana: semi-voiced") << int(FullToHalfKana) << QString("パピプペポ") << QString("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ");
        QTest::newRow("half kana: small letters") << int(FullToHalfKana) << QString("ァィゥェォッ") << QString("ｧｨｩｪｫｯ");
        QTest::newRow("half kana: ya yu yo wo") << int(FullToHalfKana) << QString("ャュョヲ") << QString("ｬｭｮｦ");
        QTest::newRow("half kana: no half form stays") << int(FullToHalfKana) << QString("ヮヰヱヵヶ") << QString("ヮヰヱヵヶ");

        // The reverse of splitting: a letter and the voicing mark behind it are joined into one
        // character, so 4 characters become 3.
        QTest::newRow("full kana: card") << int(HalfToFullKana) << QString("ｶｰﾄﾞ") << QString("カード");
        QTest::newRow("full kana: a run of marks") << int(HalfToFullKana) << QString("ｶｰｰｰ") << QString("カーーー");
        QTest::newRow("full kana: a hyphen is no mark") << int(HalfToFullKana) << QString("ﾃｽﾄ-1") << QString("テスト-1");
        QTest::newRow("full kana: first hyphen stays") << int(HalfToFullKana) << QString("-ｱ") << QString("-ア");
        QTest::newRow("full kana: hyphen after a letter stays") << int(HalfToFullKana) << QString("a-b") << QString("a-b");
        QTest::newRow("full kana: vu") << int(HalfToFullKana) << QString("ｳﾞ") << QString("ヴ");
        // A voicing mark with no kana before it to join is kept as it is, both at the start and
        // after a Latin letter.
        QTest::newRow("full kana: lone marks stay") << int(HalfToFullKana) << QString("ﾞaﾟ") << QString("ﾞaﾟ");
        QTest::newRow("full kana: ya yu yo wo and the half mark") << int(HalfToFullKana) << QString("ｬｭｮｦｰ") << QString("ャュョヲー");
        QTest::newRow("full kana: line breaks kept") << int(HalfToFullKana) << QString("ﾀﾞ\nﾃﾞ") << QString("ダ\nデ");

        // The value 8 stands for no conversion, and the text has to come back unchanged.
        QTest::newRow("unknown type") << 8 << QString("abcカ") << QString("abcカ");
    }

    void convert()
    {
        QFETCH(int, type);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The namespace has to be written out, because the test method of the same name hides the
        // function inside this class.
        QCOMPARE(CharConversion::convert(input, type), expected);
    }

    // Every letter of each table goes to its partner and back.
    void roundTrips_data()
    {
        QTest::addColumn<int>("there");
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("text");
        const QString latin = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // Leaves out the five letters that have no half-width form, since this text is also used
        // for the width round trip. The hiragana row adds them again, together with the prolonged
        // sound mark.
        const QString kana = QStringLiteral(
            "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンァィゥェォッ"
            "ガギグゲゴパピプペポバビブベボザジズゼゾダヂヅデドャュョヲヴ");
        QTest::newRow("latin width") << int(HalfToFullLatin) << int(FullToHalfLatin) << latin;
        QTest::newRow("hiragana") << int(ToHiragana) << int(ToKatakana) << kana + QStringLiteral("ーヮヰヱヵヶ");
        QTest::newRow("katakana width") << int(FullToHalfKana) << int(HalfToFullKana) << kana;
        // Each mark follows a katakana letter or another mark, so all of them change width on the
        // way there and back.
        QTest::newRow("katakana width with marks") << int(FullToHalfKana) << int(HalfToFullKana)
                                                   << QStringLiteral("コーヒー ゲーーム");
    }

    void roundTrips()
    {
        QFETCH(int, there);
        QFETCH(int, back);
        QFETCH(QString, text);
        const QString converted = CharConversion::convert(text, there);
        // Without this check, a conversion that did nothing in either direction would pass the
        // round trip.
        QVERIFY(converted != text);
        QCOMPARE(CharConversion::convert(converted, back), text);
    }

    // Two letters swapped in both directions would survive a round trip. Here each result must
    // have the code point that its position demands: "J" at index 9 has to give 0xFF2A.
    void widthTablesAreComplete()
    {
        const QString half = CharConversion::convert(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), HalfToFullLatin);
        // The cast is needed since unicode() returns ushort, the sum is an int, and QCOMPARE wants
        // equal types.
        for (int i = 0; i < half.size(); ++i)
            QCOMPARE(half.at(i).unicode(), ushort(0xFF21 + i));
        const QString lower = CharConversion::convert(QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"), Lower);
        for (int i = 0; i < lower.size(); ++i)
            QCOMPARE(lower.at(i).unicode(), ushort(0xFF41 + i));
    }
};

// Only strings are converted, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestCharConversion)
#include "tst_charconversion.moc"

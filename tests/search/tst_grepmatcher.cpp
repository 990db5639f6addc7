#include "search/grep/grepmatcher.h"

#include "common/keywordrows.h"
#include "core/text/displaycolumn.h"
#include "search/keywordescape.h"

#include <QtTest>

// Hit lines as the result views read them back: "  LLLLL:CCCCC:" + line.
class TestGrepMatcher : public QObject
{
    Q_OBJECT
private slots:
    void hitLineFormat_data();
    void hitLineFormat();
    void column_data();
    void column();
    void hits_data();
    void hits();
    void lineNumbersCountFromOne();
    void searchGivenUpNamesItsLine();
    void findsWhatFindFinds_data();
    void findsWhatFindFinds();
    void quantifiedLineBreaksAreLineEnds_data();
    void quantifiedLineBreaksAreLineEnds();
};

void TestGrepMatcher::hitLineFormat_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small numbers") << 12 << 3 << "     12:    3:text";
    QTest::newRow("five digits") << 12345 << 99999 << "  12345:99999:text";
    QTest::newRow("past five digits") << 1234567 << 123456 << "  1234567:123456:text";
}

void TestGrepMatcher::hitLineFormat()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QCOMPARE(GrepMatcher::hitLine(line, column, u"text"), expected);
}

void TestGrepMatcher::column_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<int>("expected");
    QTest::newRow("at the start") << "abc" << 0 << 4 << 1;
    QTest::newRow("after ascii") << "abc" << 2 << 4 << 3;
    QTest::newRow("tab at column 1") << "\tx" << 1 << 4 << 5;
    QTest::newRow("tab after two cells") << "ab\tx" << 3 << 4 << 5;
    QTest::newRow("tab on a stop") << "abcd\tx" << 5 << 4 << 9;
    QTest::newRow("tab width 8") << "a\tx" << 2 << 8 << 9;
    QTest::newRow("wide character") << QString::fromUtf8("あx") << 1 << 4 << 3;
    QTest::newRow("half-width katakana is one cell, as in the editor") << QString::fromUtf8("ｶx") << 1 << 4 << 2;
    QTest::newRow("latin-1 letter is two cells") << QString::fromUtf8("éx") << 1 << 4 << 3;
    QTest::newRow("wide then tab") << QString::fromUtf8("あ\tx") << 2 << 4 << 5;
    // A character above U+FFFF is one wide character, so the jump to column 3
    // lands on the "x" after it.
    QTest::newRow("surrogate pair is one wide character") << QString::fromUtf8("𠮷x") << 2 << 4 << 3;
}

void TestGrepMatcher::column()
{
    QFETCH(QString, line);
    QFETCH(int, pos);
    QFETCH(int, tabWidth);
    QFETCH(int, expected);
    // The hit is the character at pos; the column is where the editor's jump
    // lands.
    GrepMatcher matcher(line.mid(pos, 1), false, false, false, tabWidth);
    const QStringList expectedLines{GrepMatcher::hitLine(1, expected, line)};
    QCOMPARE(matcher.hitLines(line).lines, expectedLines);
    const QByteArray utf8 = line.toUtf8();
    QCOMPARE(matcher.hitLinesUtf8(utf8.constData(), utf8.size()).lines, expectedLines);
    GrepMatcher pattern(QRegExp::escape(line.mid(pos, 1)), false, false, true, tabWidth);
    QCOMPARE(pattern.hitLines(line).lines, expectedLines);
    QCOMPARE(DisplayColumn::IndexAtColumn(line, 0, line.size(), expected, tabWidth), pos);
}

void TestGrepMatcher::hits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QStringList>("expected");

    const QString text = QString::fromUtf8("foo bar\n\nBar baz\n\tbar\nあいbar\nbarbar bar\n");
    QTest::newRow("plain, case-sensitive")
        << text << "bar" << false << false << false
        << QStringList{"      1:    5:foo bar", "      4:    5:\tbar",
                       QString::fromUtf8("      5:    5:あいbar"), "      6:    1:barbar bar"};
    QTest::newRow("plain, ignore case")
        << text << "BAR" << true << false << false
        << QStringList{"      1:    5:foo bar", "      3:    1:Bar baz", "      4:    5:\tbar",
                       QString::fromUtf8("      5:    5:あいbar"), "      6:    1:barbar bar"};
    // A whole word later in the line makes it a hit, at the column of that
    // word, where the find command finds it.
    QTest::newRow("plain, whole word")
        << text << "bar" << false << true << false
        << QStringList{"      1:    5:foo bar", "      4:    5:\tbar", "      6:    8:barbar bar"};
    QTest::newRow("regexp")
        << text << "ba[rz]$" << false << false << false << QStringList{};
    QTest::newRow("regexp, anchored")
        << text << "ba[rz]$" << false << false << true
        << QStringList{"      1:    5:foo bar", "      3:    5:Bar baz", "      4:    5:\tbar",
                       QString::fromUtf8("      5:    5:あいbar"), "      6:    8:barbar bar"};
    QTest::newRow("regexp, whole word wraps in word boundaries")
        << text << "bar" << false << true << true
        << QStringList{"      1:    5:foo bar", "      4:    5:\tbar", "      6:    8:barbar bar"};
    QTest::newRow("regexp matching the empty string skips empty lines")
        << "a\n\nb" << "x*" << false << false << true
        << QStringList{"      1:    1:a", "      3:    1:b"};
    // Shapes that the matching engine's compiled code misses.
    QTest::newRow("regexp, lazy quantifier in an atomic group")
        << "xxb\nab\n" << "(?>x+?)b" << false << false << true << QStringList{"      1:    2:xxb"};
    QTest::newRow("regexp, empty alternative before a run")
        << "x\ny\n" << "(?:.|)a*x" << false << false << true << QStringList{"      1:    1:x"};
    QTest::newRow("regexp, atomic group of alternatives after a failed attempt")
        << "12ah\n" << "(?>[0-9]+|[0-9a-f]+)h" << false << false << true << QStringList{"      1:    3:12ah"};
    QTest::newRow("invalid regexp finds nothing")
        << "a(b\n" << "a(" << false << false << true << QStringList{};
    QTest::newRow("a code unit is refused, finds nothing")
        << QString::fromUtf8("😀a\nb\n") << "\\C" << false << false << true << QStringList{};
    QTest::newRow("a line is listed once")
        << "x x x\n" << "x" << false << false << false << QStringList{"      1:    1:x x x"};
    QTest::newRow("keyword spanning lines is no hit")
        << "ab\ncd\n" << "b\nc" << false << false << false << QStringList{};
    QTest::newRow("no trailing line break")
        << "one\ntwo" << "two" << false << false << false << QStringList{"      2:    1:two"};
    const QString japanese = QString::fromUtf8("一行目\n\t検索と検索\nｶﾀｶﾅの検索\n検\n索\n");
    QTest::newRow("japanese, ignore case")
        << japanese << QString::fromUtf8("検索") << true << false << false
        << QStringList{QString::fromUtf8("      2:    5:\t検索と検索"),
                       QString::fromUtf8("      3:    7:ｶﾀｶﾅの検索")};
    QTest::newRow("half-width katakana keyword")
        << japanese << QString::fromUtf8("ﾀｶ") << true << false << false
        << QStringList{QString::fromUtf8("      3:    2:ｶﾀｶﾅの検索")};
    QTest::newRow("digits, ignore case")
        << "a1\nb2\n12\n" << "2" << true << false << false
        << QStringList{"      2:    2:b2", "      3:    2:12"};
    QTest::newRow("keyword with regexp characters is plain")
        << "a.b\naxb\n" << "a.b" << false << false << false << QStringList{"      1:    1:a.b"};
}

void TestGrepMatcher::hits()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, word);
    QFETCH(bool, regexp);
    QFETCH(QStringList, expected);
    GrepMatcher matcher(keyword, ignoreCase, word, regexp, 4);
    QCOMPARE(matcher.hitLines(text).lines, expected);
    // Cached texts are searched as UTF-8, plain keywords in the bytes.
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(matcher.hitLinesUtf8(utf8.constData(), utf8.size()).lines, expected);
}

void TestGrepMatcher::lineNumbersCountFromOne()
{
    QString text;
    for (int i = 1; i <= 100001; ++i)
        text += (i == 100001 ? QStringLiteral("hit") : QStringLiteral("line")) + '\n';
    GrepMatcher matcher("hit", false, false, false, 4);
    QCOMPARE(matcher.hitLines(text).lines, QStringList{"  100001:    1:hit"});
}

// The second line is too much for the expression engine: the hits before
// it stand, and the line is named, as the search of the file ends there.
void TestGrepMatcher::searchGivenUpNamesItsLine()
{
    const QString text = "aaaac\n" + QString(40, 'a') + "bc\naaaac\n";
    GrepMatcher matcher("(a|aa)+c", false, false, true, 4);
    const GrepHits hits = matcher.hitLines(text);
    QCOMPARE(hits.lines, QStringList{"      1:    1:aaaac"});
    QCOMPARE(hits.gaveUpLine, std::optional<int>(2));
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(matcher.hitLinesUtf8(utf8.constData(), utf8.size()).gaveUpLine, std::optional<int>(2));
}

void TestGrepMatcher::findsWhatFindFinds_data()
{
    KeywordRows::addTable();
}

// The lines of the shared table in which the find command finds the keyword
// are the hits, each at its first match, in the text and in its bytes.
void TestGrepMatcher::findsWhatFindFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(QString, options);
    QFETCH(QString, found);
    const int tabWidth = 4;
    const QStringList lines = text.split('\n');
    const QStringList marks = found.split('\n');
    QStringList expected;
    for (int i = 0; i < lines.size(); ++i) {
        const int first = marks.at(i).indexOf('F');
        if (first >= 0)
            expected << GrepMatcher::hitLine(i + 1, DisplayColumn::At(lines.at(i), 0, first, tabWidth), lines.at(i));
    }
    // The searched text of the find command: the keyword after its escape
    // rules.
    GrepMatcher matcher(KeywordEscape::apply(keyword), !options.contains('c'), options.contains('w'),
        options.contains('r'), tabWidth);
    QCOMPARE(matcher.hitLines(text).lines, expected);
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(matcher.hitLinesUtf8(utf8.constData(), utf8.size()).lines, expected);
}

// A line break of an expression is the line end, with its quantifier. The
// lines are those in which Python's re finds a match beginning in the whole
// text (with MULTILINE), but for the empty line 4, which is never listed.
void TestGrepMatcher::quantifiedLineBreaksAreLineEnds_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QList<int>>("lines");
    const QList<int> lineEnd{1, 5};    // as "a$"
    const QList<int> letter{1, 2, 5};  // as "a"
    QTest::newRow("the line end") << "a$" << lineEnd;
    QTest::newRow("one line break") << "a\\n" << lineEnd;
    QTest::newRow("one or more") << "a\\n+" << lineEnd;
    QTest::newRow("one or more, lazy") << "a\\n+?" << lineEnd;
    QTest::newRow("once or twice") << "a\\n{1,2}" << lineEnd;
    QTest::newRow("one or more in a group") << "a(?:\\n)+" << lineEnd;
    QTest::newRow("the letter") << "a" << letter;
    QTest::newRow("one or none") << "a\\n?" << letter;
    QTest::newRow("one or none, lazy") << "a\\n??" << letter;
    QTest::newRow("any number") << "a\\n*" << letter;
    QTest::newRow("any number, possessive") << "a\\n*+" << letter;
    QTest::newRow("line breaks alone, once or twice") << "\\n{1,2}" << QList<int>{1, 2, 3, 5};
    QTest::newRow("a letter, or a lazy line break in a group") << "\\w|(a|\\n??)" << QList<int>{1, 2, 3, 5};
}

void TestGrepMatcher::quantifiedLineBreaksAreLineEnds()
{
    QFETCH(QString, expression);
    QFETCH(QList<int>, lines);
    const GrepMatcher matcher(expression, false, false, true, 4);
    QList<int> listed;
    for (const QString& hit : matcher.hitLines("xa\nab\nb\n\nza\n").lines)
        listed << hit.section(':', 0, 0).trimmed().toInt();
    QCOMPARE(listed, lines);
}

QTEST_GUILESS_MAIN(TestGrepMatcher)
#include "tst_grepmatcher.moc"

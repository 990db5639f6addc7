// The find core: escape rules, forward and backward search with each
// option, no wrap-around, keywords across lines, line ends in expressions
// and replacement templates.

#include "core/text/findpattern.h"
#include "search/grep/grepmatcher.h"
#include "search/keywordescape.h"
#include "search/replaceengine.h"
#include "tools/linetools.h"
#include "tools/regexpreplace.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestFindPattern : public QObject
{
    Q_OBJECT

private slots:
    void escapeRules_data();
    void escapeRules();
    void forward_data();
    void forward();
    void backwardFindsThePreviousMatch();
    void backwardFindsTheLastForwardMatchBefore_data();
    void backwardFindsTheLastForwardMatchBefore();
    void noWrapAround();
    void acrossLines_data();
    void acrossLines();
    void regexpLineEnd();
    void invalidExpressionFindsNothing();
    void expand_data();
    void expand();
    void groupsThatTookNoPartAreEmpty();
    void lineMatchesNeverStartInsideASurrogatePair();
    void scanFindsWhatMatchInLineFinds_data();
    void scanFindsWhatMatchInLineFinds();
    void lineEndsAsAnchors_data();
    void lineEndsAsAnchors();
    void lineBreaksInExpressions_data();
    void lineBreaksInExpressions();
    void lineBreakInAClassWhenReplacingAll_data();
    void lineBreakInAClassWhenReplacingAll();
    void lineBreakInAClassInTheTools();
};

void TestFindPattern::escapeRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("searched");
    QTest::newRow("tab") << "a\\tb" << "a\tb";
    QTest::newRow("escaped tab keeps both") << "a\\tb\\\\t" << "a\\tb\\t";
    QTest::newRow("line break") << "a\\nb" << QString("a") + QChar(0x2029) + "b";
    QTest::newRow("escaped line break") << "a\\nb\\\\n" << "a\\nb\\n";
    QTest::newRow("plain") << "abc" << "abc";
}

void TestFindPattern::escapeRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, searched);
    QCOMPARE(KeywordEscape::apply(typed), searched);
}

void TestFindPattern::forward_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("plain") << "xx foo foo" << "foo" << true << false << false << 0 << 3 << 6;
    QTest::newRow("from inside skips") << "xx foo foo" << "foo" << true << false << false << 4 << 7 << 10;
    QTest::newRow("ignore case") << "FOO" << "foo" << true << false << false << 0 << 0 << 3;
    QTest::newRow("case sensitive") << "FOO foo" << "foo" << false << false << false << 0 << 4 << 7;
    QTest::newRow("literal dot when not regexp") << "axb a.b" << "a.b" << true << false << false << 0 << 4 << 7;
    QTest::newRow("literal paren when not regexp") << "f( x" << "f(" << true << false << false << 0 << 0 << 2;
    QTest::newRow("regexp dot") << "axb a.b" << "a.b" << true << false << true << 0 << 0 << 3;
    QTest::newRow("whole word plain") << "foobar foo" << "foo" << true << true << false << 0 << 7 << 10;
    QTest::newRow("whole word regexp") << "foobar foo" << "fo+" << true << true << true << 0 << 7 << 10;
    QTest::newRow("second line") << "abc\nxyz abc" << "abc" << true << false << false << 1 << 8 << 11;
    QTest::newRow("not found") << "abc" << "zzz" << true << false << false << 0 << -1 << -1;
    QTest::newRow("empty keyword") << "abc" << "" << true << false << false << 0 << -1 << -1;
}

void TestFindPattern::forward()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, word);
    QFETCH(bool, regexp);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(int, end);
    QTextDocument doc(text);
    const FindPattern pattern(keyword, FindOptions{ignoreCase, word, regexp});
    const FindMatch m = pattern.findForward(&doc, from);
    QCOMPARE(m.start, start);
    QCOMPARE(m.end, end);
}

void TestFindPattern::backwardFindsThePreviousMatch()
{
    QTextDocument doc("foo\nfoo foo\nbar");
    const FindPattern pattern("foo", FindOptions{});
    // From the start of the selected third match: the second one.
    QCOMPARE(pattern.findBackward(&doc, 8).start, 4);
    // From the last line: the last match of the line before.
    QCOMPARE(pattern.findBackward(&doc, 13).start, 8);
    QCOMPARE(pattern.findBackward(&doc, 4).start, 0);
    QVERIFY(!pattern.findBackward(&doc, 0).isValid());
}

void TestFindPattern::backwardFindsTheLastForwardMatchBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::newRow("plain, several lines") << "ab ab\nxab\n\nab" << "ab" << false;
    QTest::newRow("occurrences that overlap") << "aaaa\naa" << "aa" << false;
    QTest::newRow("empty matches") << "ab\n\nb" << "a*" << true;
    QTest::newRow("lookbehind") << "abab\nb ab" << "(?<=a)b" << true;
}

// Backward from any position, the match found is the last one that a walk
// forward from the start finds beginning before that position.
void TestFindPattern::backwardFindsTheLastForwardMatchBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QTextDocument doc(text);
    const FindPattern pattern(keyword, FindOptions{true, false, regexp});
    QVector<FindMatch> forward;
    for (FindMatch m = pattern.findForward(&doc, 0); m.isValid(); m = pattern.findForward(&doc, FindPattern::nextSearchStart(m)))
        forward.append(m);
    const int end = doc.characterCount();
    for (int before = 0; before <= end; ++before) {
        FindMatch expected;
        for (const FindMatch& m : forward) {
            if (m.start < before)
                expected = m;
        }
        const FindMatch found = pattern.findBackward(&doc, before);
        QVERIFY2(found.start == expected.start && found.end == expected.end,
            qPrintable(QStringLiteral("before %1: %2-%3 instead of %4-%5")
                           .arg(before)
                           .arg(found.start)
                           .arg(found.end)
                           .arg(expected.start)
                           .arg(expected.end)));
    }
}

void TestFindPattern::noWrapAround()
{
    QTextDocument doc("foo bar");
    const FindPattern pattern("foo", FindOptions{});
    QVERIFY(!pattern.findForward(&doc, 1).isValid());
    const FindPattern bar("bar", FindOptions{});
    QVERIFY(!bar.findBackward(&doc, 4).isValid());
}

void TestFindPattern::acrossLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("ignoreCase");
    // "one\ntwo\nthree\nfour"
    QTest::newRow("end and start") << "two\\nthr" << 4 << 11 << true;
    QTest::newRow("whole middle line") << "ne\\ntwo\\nth" << 1 << 10 << true;
    QTest::newRow("line end only") << "two\\n" << 4 << 8 << true;
    QTest::newRow("not at line end") << "tw\\nthree" << -1 << -1 << true;
    QTest::newRow("middle line in another case") << "ne\\nTWO\\nth" << 1 << 10 << true;
    QTest::newRow("first line in another case") << "NE\\ntwo\\nth" << 1 << 10 << true;
    QTest::newRow("last line in another case") << "ne\\ntwo\\nTH" << 1 << 10 << true;
    QTest::newRow("last line in another case, case-sensitive") << "ne\\ntwo\\nTH" << -1 << -1 << false;
    QTest::newRow("first line in another case, case-sensitive") << "NE\\ntwo\\nth" << -1 << -1 << false;
}

void TestFindPattern::acrossLines()
{
    QFETCH(QString, typed);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, ignoreCase);
    QTextDocument doc("one\ntwo\nthree\nfour");
    const FindPattern pattern(KeywordEscape::apply(typed), FindOptions{ignoreCase, false, false});
    const FindMatch m = pattern.findForward(&doc, 0);
    QCOMPARE(m.start, start);
    QCOMPARE(m.end, end);
    if (start >= 0)
        QCOMPARE(pattern.findBackward(&doc, doc.characterCount() - 1).start, start);
}

void TestFindPattern::regexpLineEnd()
{
    QTextDocument doc("ab ab\nab");
    // A typed backslash-n becomes a line break first, then the line end.
    const FindPattern pattern(KeywordEscape::apply("ab\\n"), FindOptions{true, false, true});
    QCOMPARE(pattern.searchedText(), QString("ab$"));
    QVERIFY(pattern.joinsLineOnEmptyReplacement());
    QCOMPARE(pattern.findForward(&doc, 0).start, 3);
    // An escaped backslash is no line end.
    const FindPattern literal("a\\\\nb", FindOptions{true, false, true});
    QVERIFY(!literal.joinsLineOnEmptyReplacement());
}

void TestFindPattern::invalidExpressionFindsNothing()
{
    QTextDocument doc("f(x)");
    const FindPattern pattern("f(", FindOptions{true, false, true});
    QVERIFY(!pattern.isValid());
    QVERIFY(!pattern.findForward(&doc, 0).isValid());
}

void TestFindPattern::expand_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dollar") << "$2=$1" << 2 << "<2>=<1>";
    QTest::newRow("backslash") << "\\2=\\1" << 2 << "<2>=<1>";
    QTest::newRow("ten exists") << "$10" << 10 << "<10>";
    QTest::newRow("ten missing") << "$10" << 2 << "<1>0";
    QTest::newRow("missing group stays") << "$3\\4" << 2 << "$3\\4";
    QTest::newRow("dollar zero stays") << "$0" << 2 << "$0";
}

void TestFindPattern::expand()
{
    QFETCH(QString, replacement);
    QFETCH(int, groups);
    QFETCH(QString, expected);
    QStringList g{"whole"};
    for (int i = 1; i <= groups; ++i)
        g << QString("<%1>").arg(i);
    QCOMPARE(expandReplacement(replacement, g), expected);
    // A group whose text looks like a reference is not expanded again.
    QCOMPARE(expandReplacement("$1$2", {"w", "$2", "b"}), QString("$2b"));
}

void TestFindPattern::groupsThatTookNoPartAreEmpty()
{
    QTextDocument doc("a");
    const FindPattern pattern("(a)|(b)", FindOptions{true, false, true});
    const FindMatch m = pattern.findForward(&doc, 0);
    QCOMPARE(pattern.replacementFor(m, "[$1|$2|\\2]"), QString("[a||]"));
}

void TestFindPattern::lineMatchesNeverStartInsideASurrogatePair()
{
    const QString line = QString::fromUtf8("a𠮷b");
    const FindPattern pattern("b", FindOptions{});
    QCOMPARE(pattern.matchInLine(line, 2).start, 3);
    const FindPattern any(".", FindOptions{true, false, true});
    QCOMPARE(any.matchInLine(line, 2).start, 3);
}

void TestFindPattern::scanFindsWhatMatchInLineFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regexp");
    QTest::newRow("plain, several lines") << "foo x\nxfoo\n\nfoo" << "foo" << false << false;
    QTest::newRow("occurrences that overlap") << "aaaa aa" << "aa" << false << false;
    QTest::newRow("whole word") << "foo foobar foo_ foo" << "foo" << true << false;
    QTest::newRow("after surrogate pairs") << QString::fromUtf8("𠮷a𠮷a𠮷") << "a" << false << false;
    QTest::newRow("lookbehind") << "abab b ab" << "(?<=a)b" << false << true;
    QTest::newRow("no match") << "xyz" << "q" << false << false;
}

// Asked with positions that move forward, as grep asks, a scan answers as
// matchInLine does at each position.
void TestFindPattern::scanFindsWhatMatchInLineFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regexp);
    const FindPattern pattern(keyword, FindOptions{true, wholeWord, regexp});
    FindPattern::Scan scan = pattern.scan(text);
    for (int from = 0; from <= text.size() + 1; ++from) {
        const FindMatch expected = pattern.matchInLine(text, from);
        const FindMatch found = scan.next(from);
        QVERIFY2(found.start == expected.start && found.end == expected.end,
            qPrintable(QStringLiteral("from %1: %2-%3 instead of %4-%5")
                           .arg(from)
                           .arg(found.start)
                           .arg(found.end)
                           .arg(expected.start)
                           .arg(expected.end)));
    }
}

void TestFindPattern::lineEndsAsAnchors_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("joinsLine");
    const QString paragraph(QChar(QChar::ParagraphSeparator));
    QTest::newRow("backslash n") << "a\\nb" << "a$b" << true;
    QTest::newRow("escaped backslash then n") << "a\\\\nb" << "a\\\\nb" << false;
    QTest::newRow("other escapes kept") << "\\d+\\." << "\\d+\\." << false;
    QTest::newRow("trailing backslash kept") << "a\\" << "a\\" << false;
    QTest::newRow("line breaks") << "a\nb" + paragraph + "c" << "a$b$c" << true;
    QTest::newRow("backslash n in a class") << "[^\\n]*" << "[^\\n]*" << false;
    QTest::newRow("line break in a class") << "[^" + paragraph + "]*" << "[^\\n]*" << false;
    QTest::newRow("line feed in a class") << "[a\nb]" << "[a\\nb]" << false;
    QTest::newRow("line end after a class") << "[\\n]\\n" << "[\\n]$" << true;
    QTest::newRow("bracket first in a class") << "[]\\n]\\n" << "[]\\n]$" << true;
    QTest::newRow("quoted") << "\\Qa\\n\\E" << "\\Qa\\n\\E" << false;
    QTest::newRow("comment") << "(?#[)\\n" << "(?#[)$" << true;
}

// In an expression a backslash-n and a line break stand for the line end.
void TestFindPattern::lineEndsAsAnchors()
{
    QFETCH(QString, keyword);
    QFETCH(QString, searched);
    QFETCH(bool, joinsLine);
    const FindPattern pattern(keyword, FindOptions{true, false, true});
    QCOMPARE(pattern.searchedText(), searched);
    QCOMPARE(pattern.joinsLineOnEmptyReplacement(), joinsLine);
}

// Each expression finds what Python's re finds on every line of the text
// taken alone (without its break); where the expression has a line end
// outside a class, re was given "$" in its place. Matches are
// "line:start-end", walked with the find command's forward search.
void TestFindPattern::lineBreaksInExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("matches");
    const QString paragraph(QChar(QChar::ParagraphSeparator));
    const QStringList anyLineRun{"0:0-2", "2:0-4", "3:0-7", "4:0-4", "5:0-4", "6:0-5", "7:0-4"};
    QTest::newRow("any character but a line break")
        << "[^\\n]"
        << QStringList{"0:0-1", "0:1-2", "2:0-1", "2:1-2", "2:2-3", "2:3-4", "3:0-1", "3:1-2", "3:2-3", "3:3-4",
               "3:4-5", "3:5-6", "3:6-7", "4:0-1", "4:1-2", "4:2-3", "4:3-4", "5:0-1", "5:1-2", "5:2-3", "5:3-4",
               "6:0-1", "6:1-2", "6:2-3", "6:3-4", "6:4-5", "7:0-1", "7:1-2", "7:2-3", "7:3-4"};
    QTest::newRow("run of anything but a line break") << "[^\\n]+" << anyLineRun;
    QTest::newRow("line feed in a class") << "[^\n]+" << anyLineRun;
    QTest::newRow("paragraph separator in a class") << "[^" + paragraph + "]+" << anyLineRun;
    QTest::newRow("class of a line break alone") << "[\\n]" << QStringList();
    QTest::newRow("line break among letters")
        << "[a\\nb]" << QStringList{"0:0-1", "0:1-2", "2:0-1", "2:2-3", "4:0-1", "4:3-4", "6:4-5"};
    QTest::newRow("escaped backslash before n") << "\\\\n" << QStringList{"4:1-3"};
    QTest::newRow("line end after a letter") << "b\\n" << QStringList{"0:1-2", "4:3-4", "6:4-5"};
    QTest::newRow("line feed after a letter") << "b\n" << QStringList{"0:1-2", "4:3-4", "6:4-5"};
    QTest::newRow("paragraph separator after a letter") << "b" + paragraph << QStringList{"0:1-2", "4:3-4", "6:4-5"};
    QTest::newRow("line end alone")
        << "\\n" << QStringList{"0:2-2", "1:0-0", "2:4-4", "3:7-7", "4:4-4", "5:4-4", "6:5-5", "7:4-4"};
    QTest::newRow("line end at the start") << "\\nb" << QStringList();
    QTest::newRow("line end in a group") << "(\\s*b\\n)" << QStringList{"0:1-2", "4:3-4", "6:3-5"};
    QTest::newRow("line end after an alternative")
        << "5|\\n" << QStringList{"0:2-2", "1:0-0", "2:4-4", "3:6-7", "3:7-7", "4:4-4", "5:4-4", "6:5-5", "7:4-4"};
    QTest::newRow("escaped bracket in a class") << "[\\]\\n]" << QStringList{"2:3-4", "6:2-3"};
    QTest::newRow("bracket first in a class") << "[]\\n]" << QStringList{"2:3-4", "6:2-3"};
    QTest::newRow("bracket first in a negated class")
        << "[^]\\n]+" << QStringList{"0:0-2", "2:0-3", "3:0-7", "4:0-4", "5:0-4", "6:0-2", "6:3-5", "7:0-4"};
    QTest::newRow("opening bracket in a class") << "[[\\n]" << QStringList{"6:0-1"};
    QTest::newRow("named class in a class")
        << "[[:alpha:]\\n]+"
        << QStringList{"0:0-2", "2:0-1", "2:2-3", "3:0-4", "4:0-1", "4:2-4", "5:0-3", "6:1-2", "6:4-5", "7:0-3"};
    QTest::newRow("quoted backslash n") << "\\Qa\\n\\E" << QStringList{"4:0-3"};
    QTest::newRow("escaped backslash, then line end") << "\\\\\\n" << QStringList{"5:3-4"};
    QTest::newRow("class of a backslash, then line end") << "[\\\\]\\n" << QStringList{"5:3-4"};
    QTest::newRow("comment holding a bracket") << "(?#[)b\\n" << QStringList{"0:1-2", "4:3-4", "6:4-5"};
    QTest::newRow("control character of a bracket") << "\\c[\\n" << QStringList{"7:3-4"};
}

void TestFindPattern::lineBreaksInExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, matches);
    const QStringList lines{"ab", "", "a b]", "cost $5", "a\\nb", "end\\", "[x] b", QString("esc") + QChar(0x1b)};
    QTextDocument doc(lines.join('\n'));
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());
    QStringList found;
    for (FindMatch m = pattern.findForward(&doc, 0); m.isValid();
         m = pattern.findForward(&doc, FindPattern::nextSearchStart(m))) {
        const QTextBlock block = doc.findBlock(m.start);
        found << QString("%1:%2-%3")
                     .arg(block.blockNumber())
                     .arg(m.start - block.position())
                     .arg(m.end - block.position());
    }
    QCOMPARE(found, matches);
}

void TestFindPattern::lineBreakInAClassWhenReplacingAll_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    const QString source("int a; // one\nint b; // two\nint c;\n");
    const QString kept("int a; \nint b; \nint c;\n");
    // The replace bar searches an expression as typed; the find bar's
    // escape rules make its backslash-n a line break first.
    QTest::newRow("comments, as typed") << "//[^\\n]*" << "" << source << 2 << kept;
    QTest::newRow("comments, escaped") << KeywordEscape::apply("//[^\\n]*") << "" << source << 2 << kept;
    QTest::newRow("run before a dollar") << "[^\\n]+" << "X" << "cost $5" << 1 << "X";
    QTest::newRow("comment and its line end") << "//[^\\n]*\\n" << "" << source << 2 << "int a; int b; int c;\n";
}

// A class that excludes the line break stays in its line: the lines are
// kept and the class does not stop at a dollar sign.
void TestFindPattern::lineBreakInAClassWhenReplacingAll()
{
    QFETCH(QString, keyword);
    QFETCH(QString, replacement);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, result);
    QTextDocument doc(text);
    ReplaceEngine::Request request;
    request.replacement = replacement;
    const auto r = ReplaceEngine::replaceAll(&doc, FindPattern(keyword, FindOptions{true, false, true}), request);
    QCOMPARE(r.count, count);
    QCOMPARE(doc.toPlainText(), result);

    QTextDocument tool(text);
    QCOMPARE(RegexpReplace::Apply(&tool, keyword, replacement, true).count, count);
    QCOMPARE(tool.toPlainText(), result);
}

// The line filters and grep take the same class as the find core does.
void TestFindPattern::lineBreakInAClassInTheTools()
{
    const QString text("cost $5\nprice 4\n");
    using LineTools::Kind;
    QCOMPARE(LineTools::Uniq(text, Kind::Contain, LineTools::UniqOptions(), "^[^\\n]*5$").text, QString("cost $5\n"));
    QCOMPARE(LineTools::Uniq(text, Kind::NotContain, LineTools::UniqOptions(), "^[^\\n]*5$").text,
        QString("price 4\n"));
    const GrepMatcher grep("^[^\\n]*5$", false, false, true, 4);
    QCOMPARE(grep.hitLines(text), QStringList{GrepMatcher::hitLine(1, 1, QString("cost $5"))});
}

QTEST_MAIN(TestFindPattern)
#include "tst_findpattern.moc"

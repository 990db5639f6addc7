// The find core: escape rules, forward and backward search with each
// option, no wrap-around, keywords across lines, line breaks in expressions
// and replacement templates.

#include "common/invalidexpressions.h"
#include "core/text/expressionlinebreaks.h"
#include "core/text/findpattern.h"
#include "core/text/searchgaveup.h"
#include "search/grep/grepmatcher.h"
#include "search/keywordescape.h"
#include "search/enginereplacetable.h"
#include "search/replaceengine.h"
#include "tools/linetools.h"
#include "tools/regexpreplace.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Lines of filler text, length characters in all, each ending in a line
// feed.
QString fillerLines(int length)
{
    QString text;
    while (text.size() < length)
        text += QString(qMin(9, length - text.size() - 1), 'y') + '\n';
    return text;
}

// The document laid out as the editor lays out its own, holding text.
void holdAsTheEditor(QTextDocument& doc, const QString& text)
{
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    doc.setPlainText(text);
}

// The columns of a table of replaces, a row each.
void addReplaceTable(const QVector<ReplaceRow>& rows)
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    for (const ReplaceRow& row : rows) {
        QTest::newRow(row.name) << row.expression << row.replacement << row.text << row.count << row.result
                                << row.first << row.last;
    }
}

// The matching engine's own walk over the matches of a whole text, by its
// interpreter, in multi-line mode.
struct EngineWalk {
    int count = 0;
    QString replaced;  // every match replaced by the replacement as given
    QRegularExpressionMatch first;
    QRegularExpressionMatch last;
};

EngineWalk enginesWalk(const QString& expression, const QString& text, const QString& replacement)
{
    EngineWalk walk;
    int copied = 0;
    QRegularExpressionMatchIterator all
        = QRegularExpression("(*NO_JIT)" + expression, QRegularExpression::MultilineOption).globalMatch(text);
    while (all.hasNext()) {
        walk.last = all.next();
        if (walk.count == 0)
            walk.first = walk.last;
        walk.replaced += text.midRef(copied, walk.last.capturedStart() - copied);
        walk.replaced += replacement;
        copied = walk.last.capturedEnd();
        ++walk.count;
    }
    walk.replaced += text.midRef(copied);
    return walk;
}

}  // namespace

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
    void aGiveUpAfterTheCursorKeepsTheMatchBefore_data();
    void aGiveUpAfterTheCursorKeepsTheMatchBefore();
    void noWrapAround();
    void acrossLines_data();
    void acrossLines();
    void regexpLineEnd();
    void aCodeUnitIsRefusedWhereTheEngineReadsIt_data();
    void aCodeUnitIsRefusedWhereTheEngineReadsIt();
    void invalidExpressionFindsNothing_data();
    void invalidExpressionFindsNothing();
    void anOpeningCutShortIsReadOnce_data();
    void anOpeningCutShortIsReadOnce();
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
    void compiledOnlyInsideTheCore_data();
    void compiledOnlyInsideTheCore();
    void verbsAndCallsInALine_data();
    void verbsAndCallsInALine();
    void replacesOfSpellingsOutsideTheCore_data();
    void replacesOfSpellingsOutsideTheCore();
    void afterAnEmptyMatchLinesWalkAsTheWholeText_data();
    void afterAnEmptyMatchLinesWalkAsTheWholeText();
    void lineBreaksAcrossLines_data();
    void lineBreaksAcrossLines();
    void engineRowsAreTheEnginesWalk_data();
    void engineRowsAreTheEnginesWalk();
    void findNextAcrossLinesTakesTheReplacesMatch_data();
    void findNextAcrossLinesTakesTheReplacesMatch();
    void lineBreakInAClassWhenReplacingAll_data();
    void lineBreakInAClassWhenReplacingAll();
    void lineBreakInAClassInTheTools();
    void textsOfManyStretches_data();
    void textsOfManyStretches();
    void aReplaceAllStoppedBetweenStretchesLeavesTheText();
    void aGiveUpOverLinesNamesItsLine_data();
    void aGiveUpOverLinesNamesItsLine();
    void aLoneSurrogateIsSearchedPast_data();
    void aLoneSurrogateIsSearchedPast();
    void pairsBesideALoneSurrogateAreMatched_data();
    void pairsBesideALoneSurrogateAreMatched();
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
    for (FindMatch m = pattern.findForward(&doc, 0); m.isValid(); m = pattern.findAfter(&doc, m))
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

void TestFindPattern::aGiveUpAfterTheCursorKeepsTheMatchBefore_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("single lines") << "(a|aa)+c" << "aaaac" << "c";
    QTest::newRow("over lines") << "(a|aa)+\\n" << "aaaa\n" << "";
}

// The engine gives up on the run of "a"s after the cursor, where no match
// found could begin before it: the match before the cursor is found. A
// search given up before the cursor is said as such.
void TestFindPattern::aGiveUpAfterTheCursorKeepsTheMatchBefore()
{
    QFETCH(QString, expression);
    QFETCH(QString, first);
    QFETCH(QString, lineEnd);
    QTextDocument doc(first + QString(40, 'a') + "b" + lineEnd + "\n");
    const FindPattern pattern(expression, FindOptions{true, false, true});
    const FindMatch found = pattern.findBackward(&doc, first.size());
    QVERIFY(!found.overLimit);
    QCOMPARE(found.start, 0);
    QCOMPARE(found.end, first.size());
    const FindMatch gaveUp = pattern.findBackward(&doc, first.size() + 1);
    QVERIFY(gaveUp.overLimit);
    QCOMPARE(gaveUp.searchedFrom, first.size());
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
    // A typed backslash-n becomes a line break first, which the expression
    // matches with the line it ends.
    const FindPattern pattern(KeywordEscape::apply("ab\\n"), FindOptions{true, false, true});
    QCOMPARE(pattern.searchedText(), QString("ab\\n"));
    QVERIFY(pattern.spansLines());
    const FindMatch m = pattern.findForward(&doc, 0);
    QCOMPARE(m.start, 3);
    QCOMPARE(m.end, 6);
    // An escaped backslash is no line break.
    const FindPattern literal("a\\\\nb", FindOptions{true, false, true});
    QVERIFY(!literal.spansLines());
    QCOMPARE(literal.searchedText(), QString("a\\\\nb"));
}

void TestFindPattern::aCodeUnitIsRefusedWhereTheEngineReadsIt_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("said");  // empty for a valid keyword
    const QString refused("正規表現が正しくありません（3文字目: using \\C is disabled by the application）");
    QTest::newRow("alone") << "\\C" << true << false << refused;
    QTest::newRow("before a line break") << "\\C\\n" << true << false << refused;
    QTest::newRow("as a whole word") << "\\C" << true << true << refused;
    QTest::newRow("in a plain keyword") << "\\C" << false << false << QString();
    QTest::newRow("quoted") << "\\Q\\C\\E" << true << false << QString();
    QTest::newRow("in a comment") << "(?#\\C)a" << true << false << QString();
    QTest::newRow("in a comment of extended mode") << "(?x)a#\\C\nb" << true << false << QString();
}

// "\C" takes one code unit of the engine's text, half of a character beyond
// the basic plane: the engine refuses it, with its reason, wherever it reads
// it as that.
void TestFindPattern::aCodeUnitIsRefusedWhereTheEngineReadsIt()
{
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(bool, wholeWord);
    QFETCH(QString, said);
    const FindPattern pattern(keyword, FindOptions{false, wholeWord, regexp});
    QCOMPARE(pattern.invalidReason(), said);
    QCOMPARE(pattern.isValid(), said.isEmpty());
    const QString text = QString::fromUtf8("😀ab\\C\n") + keyword;
    QCOMPARE(pattern.scan(text).next(0).isValid(), said.isEmpty());
}

void TestFindPattern::invalidExpressionFindsNothing_data()
{
    InvalidExpressions::addTable();
}

// Refused in the whole text or in single lines: nothing is found either way,
// and the reason is at hand for the user.
void TestFindPattern::invalidExpressionFindsNothing()
{
    QFETCH(QString, expression);
    QFETCH(QString, said);
    const QString text("(a ab b\n,x\n");
    QTextDocument doc(text);
    const FindPattern pattern(expression, FindOptions{true, false, true});
    QVERIFY(!pattern.isValid());
    QCOMPARE(pattern.invalidReason(), said);
    QVERIFY(!pattern.findForward(&doc, 0).isValid());
    QVERIFY(!pattern.findBackward(&doc, text.size()).isValid());
    QVERIFY(!pattern.matchInLine(",x", 0).isValid());
    QVERIFY(!pattern.scan(text).next(0).isValid());
    QVERIFY(!pattern.matchesInText(text, 0).next().isValid());
}

// Every opening and escape that the reader knows, cut short: the reader
// reads each character once, in order, and the engine's refusal is told as
// for any invalid expression. A reading that stepped back would hang here.
void TestFindPattern::anOpeningCutShortIsReadOnce_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("valid");
    QTest::newRow("name not closed") << "(?<a" << false;
    QTest::newRow("name opening alone") << "(?<" << false;
    QTest::newRow("name closed by a parenthesis") << "(?<a)" << false;
    QTest::newRow("quoted name") << "(?'a" << false;
    QTest::newRow("Python's name") << "(?P<a" << false;
    QTest::newRow("name after a letter") << "x(?<n" << false;
    QTest::newRow("condition") << "(?(1" << false;
    QTest::newRow("condition of an assertion") << "(?(?=a" << false;
    QTest::newRow("lookbehind") << "(?<=a" << false;
    QTest::newRow("Python's reference") << "(?P=a" << false;
    QTest::newRow("Python's call") << "(?P>a" << false;
    QTest::newRow("call") << "(?&a" << false;
    QTest::newRow("callout") << "(?C1" << false;
    QTest::newRow("callout text") << "(?C\"x" << false;
    QTest::newRow("comment") << "(?#a" << false;
    QTest::newRow("option setting") << "(?i" << false;
    QTest::newRow("group opening alone") << "(?" << false;
    QTest::newRow("parenthesis alone") << "a(" << false;
    QTest::newRow("verb") << "(*PRUNE" << false;
    QTest::newRow("verb with a name") << "(*MARK:a" << false;
    QTest::newRow("verb group") << "(*atomic:a" << false;
    QTest::newRow("verb opening alone") << "(*" << false;
    QTest::newRow("backreference by name") << "\\k<a" << false;
    QTest::newRow("backreference in braces") << "(a)\\g{1" << false;
    QTest::newRow("call by an escape") << "\\g<a" << false;
    QTest::newRow("property") << "\\p{L" << false;
    QTest::newRow("character code") << "\\x{41" << false;
    QTest::newRow("octal code") << "\\o{101" << false;
    QTest::newRow("code point") << "\\N{U+41" << false;
    QTest::newRow("control character") << "\\c" << false;
    QTest::newRow("class") << "[a" << false;
    QTest::newRow("named class") << "[[:alpha:" << false;
    QTest::newRow("quoted to the end") << "\\Qa(?<" << true;
    QTest::newRow("count, a brace as typed") << "a{2," << true;
}

void TestFindPattern::anOpeningCutShortIsReadOnce()
{
    QFETCH(QString, expression);
    QFETCH(bool, valid);
    QCOMPARE(readLineBreaks(expression).inLines, expression);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QCOMPARE(pattern.isValid(), valid);
    if (!valid) {
        QVERIFY2(pattern.invalidReason().contains(QRegularExpression(expression).errorString()),
            qPrintable(pattern.invalidReason()));
    }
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
    QTest::addColumn<QString>("inLines");
    QTest::addColumn<bool>("held");
    const QString paragraph(QChar(QChar::ParagraphSeparator));
    QTest::newRow("backslash n") << "a\\nb" << "a(?:$)b" << true;
    QTest::newRow("escaped backslash then n") << "a\\\\nb" << "a\\\\nb" << false;
    QTest::newRow("other escapes kept") << "\\d+\\." << "\\d+\\." << false;
    QTest::newRow("trailing backslash kept") << "a\\" << "a\\" << false;
    QTest::newRow("line breaks") << "a\nb" + paragraph + "c" << "a(?:$)b(?:$)c" << true;
    QTest::newRow("backslash n in a class") << "[^\\n]*" << "[^\\n]*" << false;
    QTest::newRow("line break in a class") << "[^" + paragraph + "]*" << "[^\\n]*" << false;
    QTest::newRow("line feed in a class") << "[a\nb]" << "[a\\nb]" << false;
    QTest::newRow("line end after a class") << "[\\n]\\n" << "[\\n](?:$)" << true;
    QTest::newRow("bracket first in a class") << "[]\\n]\\n" << "[]\\n](?:$)" << true;
    QTest::newRow("quoted") << "\\Qa\\n\\E" << "\\Qa\\n\\E" << false;
    QTest::newRow("comment") << "(?#[)\\n" << "(?#[)(?:$)" << true;
    QTest::newRow("hexadecimal line feed") << "a\\x0a" << "a(?:$)" << true;
    QTest::newRow("braced hexadecimal line feed") << "a\\x{00A}b" << "a(?:$)b" << true;
    QTest::newRow("hexadecimal of another character") << "a\\x0ab" << "a(?:$)b" << true;
    QTest::newRow("hexadecimal of a letter") << "\\x61" << "\\x61" << false;
    QTest::newRow("octal line feed") << "a\\012" << "a(?:$)" << true;
    QTest::newRow("octal of another character") << "a\\0123" << "a(?:$)3" << true;
    QTest::newRow("octal of a character") << "\\011" << "\\011" << false;
    // Two or more digits are a backreference where as many groups open
    // before them, else up to three octal digits.
    QTest::newRow("octal line feed of two digits") << "a\\12A" << "a(?:$)A" << true;
    QTest::newRow("two octal digits and a digit") << "b\\129" << "b(?:$)9" << true;
    QTest::newRow("three octal digits, a character") << "a\\123" << "a\\123" << false;
    QTest::newRow("two digits after as many groups")
        << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12" << false;
    QTest::newRow("two digits before their group")
        << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)\\12(l)" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(?:$)(l)" << true;
    QTest::newRow("two digits after named groups")
        << "(?<a>a)(?'b'b)(?P<c>c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12" << "(?<a>a)(?'b'b)(?P<c>c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12"
        << false;
    QTest::newRow("two digits after groups that capture nothing")
        << "(?:a)(?=b)(?#c)[(]\\Q(\\E(d)\\12" << "(?:a)(?=b)(?#c)[(]\\Q(\\E(d)(?:$)" << true;
    QTest::newRow("two digits after atomic groups, which capture nothing")
        << "(?>a)(?>b)(?>c)(?>d)(?>e)(?>f)(?>g)(?>h)(?>i)(?>j)(?>k)(l)\\12"
        << "(?>a)(?>b)(?>c)(?>d)(?>e)(?>f)(?>g)(?>h)(?>i)(?>j)(?>k)(l)(?:$)" << true;
    QTest::newRow("braced octal line feed") << "\\o{12}" << "(?:$)" << true;
    QTest::newRow("control line feed") << "\\cj" << "(?:$)" << true;
    QTest::newRow("control character") << "\\cK" << "\\cK" << false;
    QTest::newRow("code point of a line feed") << "\\N{U+a}" << "(?:$)" << true;
    QTest::newRow("hexadecimal line feed in a class") << "[^\\x0a]" << "[^\\x0a]" << false;
    QTest::newRow("line feed in quoted text") << "\\Qa\nb\\E" << "\\Qa\nb\\E" << true;
    QTest::newRow("extended mode comment") << "(?x)a # b\\n" << "(?x)a # b\\n" << false;
    QTest::newRow("extended mode comment ended") << "(?x)a #" + paragraph + "\\n" << "(?x)a #\n(?:$)" << true;
    QTest::newRow("extended mode line break") << "(?x)a\nb" << "(?x)a\nb" << false;
    QTest::newRow("extended mode set off") << "(?x)a(?-x)\nb" << "(?x)a(?-x)(?:$)b" << true;
    QTest::newRow("extended mode of a group") << "(?x:a#)\n" << "(?x:a#)\n" << false;
    QTest::newRow("extended mode ends with its group") << "((?x)a)\n" << "((?x)a)(?:$)" << true;
    QTest::newRow("extended mode ends with an option group") << "(?x:a)\n" << "(?x:a)(?:$)" << true;
    QTest::newRow("number sign outside extended mode") << "#\n" << "#(?:$)" << true;
    QTest::newRow("nested class look-alike") << "[[:a]\\n:]" << "[[:a](?:$):]" << true;
    QTest::newRow("line breaks, one or more") << "a\\n+" << "a(?:$)+" << true;
    QTest::newRow("a line break or none, lazy") << "a\\n??" << "a(?:$)??" << true;
    QTest::newRow("a verb's name") << "(*MARK:a\\n)b" << "(*MARK:a\\n)b" << false;
    QTest::newRow("a verb's name alone") << "(*:\\n)b" << "(*:\\n)b" << false;
    QTest::newRow("an assertion verb") << "(*pla:\\n)" << "(*pla:(?:$))" << true;
}

// Where single lines are matched, a backslash-n and a line break of an
// expression stand for the line end, in a group that takes the quantifier
// after it; a verb's name stands for itself.
void TestFindPattern::lineEndsAsAnchors()
{
    QFETCH(QString, keyword);
    QFETCH(QString, inLines);
    QFETCH(bool, held);
    const ExpressionLineBreaks read = readLineBreaks(keyword);
    QCOMPARE(read.inLines, inLines);
    QCOMPARE(read.held, held);
    QCOMPARE(FindPattern(keyword, FindOptions{true, false, true}).spansLines(), held);
}

// In single lines (the highlight, the extraction view, grep, the line
// filters), each expression finds what Python's re finds on every line of
// the text taken alone (without its break); where the expression has a
// line end outside a class, re was given "$" in its place. Matches are
// "line:start-end", walked through each line.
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
    // A quantified line break: re was given "(?:$)" in its place.
    const QStringList beforeLineEnd{"0:1-2", "4:3-4", "6:4-5"};
    const QStringList anyB{"0:1-2", "2:2-3", "4:3-4", "6:4-5"};
    QTest::newRow("line ends, one or more") << "b\\n+" << beforeLineEnd;
    QTest::newRow("line ends, one or more, lazy") << "b\\n+?" << beforeLineEnd;
    QTest::newRow("line ends, twice") << "b\\n{2}" << beforeLineEnd;
    QTest::newRow("a line end or none") << "b\\n?" << anyB;
    QTest::newRow("line ends, any number") << "b\\n*" << anyB;
    QTest::newRow("line ends, any number, possessive") << "b\\n*+" << anyB;
    QTest::newRow("line ends alone, once or twice")
        << "\\n{1,2}" << QStringList{"0:2-2", "1:0-0", "2:4-4", "3:7-7", "4:4-4", "5:4-4", "6:5-5", "7:4-4"};
    QTest::newRow("a letter, or a lazy line end in a group")
        << "\\w|(a|\\n??)"
        << QStringList{"0:0-1", "0:1-2", "0:2-2", "1:0-0", "2:0-1", "2:1-1", "2:2-3", "2:3-3", "2:4-4", "3:0-1",
               "3:1-2", "3:2-3", "3:3-4", "3:4-4", "3:5-5", "3:6-7", "3:7-7", "4:0-1", "4:1-1", "4:2-3", "4:3-4",
               "4:4-4", "5:0-1", "5:1-2", "5:2-3", "5:3-3", "5:4-4", "6:0-0", "6:1-2", "6:2-2", "6:3-3", "6:4-5",
               "6:5-5", "7:0-1", "7:1-2", "7:2-3", "7:3-3", "7:4-4"};
}

void TestFindPattern::lineBreaksInExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, matches);
    const QStringList lines{"ab", "", "a b]", "cost $5", "a\\nb", "end\\", "[x] b", QString("esc") + QChar(0x1b)};
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());
    QStringList found;
    for (int i = 0; i < lines.size(); ++i) {
        FindPattern::Scan scan = pattern.scan(lines.at(i));
        for (FindMatch m = scan.next(0); m.isValid(); m = scan.after(m))
            found << QString("%1:%2-%3").arg(i).arg(m.start).arg(m.end);
    }
    QCOMPARE(found, matches);
}

// The matching engine's compiled code is kept for an expression made
// entirely of the core that it matches right; every other expression is
// matched by the interpreter.
void TestFindPattern::compiledOnlyInsideTheCore_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("interpreted");
    QTest::newRow("plain alternatives") << "foo|bar" << false;
    QTest::newRow("groups, classes and escapes") << "^(\\w+)\\s*=\\s*[\"']?(.*?)$" << false;
    QTest::newRow("named groups and their references") << "(?<n>a)(?'m'b)(?P<o>c)\\k<n>\\k'm'\\k{o}(?P=n)" << false;
    QTest::newRow("numbered references") << "(a)(b)\\1\\g2\\g{-1}\\g{1}" << false;
    QTest::newRow("backreference with a line break") << "(a)\\n\\1" << true;
    QTest::newRow("backreference to its own group, with a line break") << "(\\n\\1)" << true;
    QTest::newRow("alternatives in a repeated group") << "(?:ab|c)+?d" << false;
    QTest::newRow("optional letter in an alternative") << "colou?r|color" << false;
    QTest::newRow("possessive letter") << "x*+y" << false;
    QTest::newRow("possessive class") << "[ab]++c" << false;
    QTest::newRow("possessive escapes of classes") << "\\d{1,3}+\\pL?+" << false;
    QTest::newRow("possessive property in braces") << "\\p{Han}++" << false;
    QTest::newRow("lookahead and lookbehind") << "(?<=a|bc)x(?=y)(?!z)(?<!w)" << false;
    QTest::newRow("option settings") << "(?i)a(?-i:b)(?s).(?U)x+" << false;
    QTest::newRow("anchors and boundaries") << "\\A\\bx\\B.\\z|^y$|z\\Z" << false;
    QTest::newRow("quoted text") << "\\Q(?>\\E+?" << false;
    QTest::newRow("group syntax in a class") << "[(?>|]x+?" << false;
    QTest::newRow("group syntax in a comment") << "(?#(?>|)x+?" << false;
    QTest::newRow("lazy line break") << "a\\n??" << false;
    QTest::newRow("line break in a repeated group") << "(?:a\\n)+b" << false;
    QTest::newRow("atomic group") << "(?>ab)x" << true;
    QTest::newRow("atomic group of alternatives") << "(?>[0-9]+|[0-9a-f]+)h" << true;
    QTest::newRow("atomic verb group") << "(*atomic:x+?)b" << true;
    QTest::newRow("atomic group of a quoted letter") << "(?>\\Qx\\E+?)b" << true;
    QTest::newRow("possessive group") << "(?:ab)++" << true;
    QTest::newRow("possessive group of a quoted name") << "(?'n',)*+x|b" << true;
    QTest::newRow("possessive count of a group") << "(?:(?:x+?)){1,2}+b" << true;
    QTest::newRow("possessive backreference") << "(a)\\1++" << true;
    QTest::newRow("possessive line break") << "a\\n*+" << true;
    QTest::newRow("empty alternative") << "(?:.|)a*x" << true;
    QTest::newRow("empty alternative of the whole expression") << "a|" << true;
    QTest::newRow("alternative of an anchor") << "(?:.|\\A)a*x" << true;
    QTest::newRow("alternative of a lookahead") << "(?:.|(?=y))a*x" << true;
    QTest::newRow("alternative of a word start") << "(?:a|[[:<:]])x" << true;
    QTest::newRow("alternative of a word end") << "x(?:a|[[:>:]])" << true;
    QTest::newRow("alternative repeated no times") << "(?:.|b{0,0})a*x" << true;
    QTest::newRow("alternative that may take nothing") << "(?:a?|b)c" << true;
    QTest::newRow("alternative of a backreference") << "(a)|\\1" << true;
    QTest::newRow("alternative of a backreference by a quoted name") << "(?'n'a)|\\k'n'" << true;
    QTest::newRow("alternative of a repeated group") << "(?:.|(?:b)*)a*x" << true;
    QTest::newRow("alternative of a line end, in single lines") << "(?:.|\\n)a*x" << true;
    QTest::newRow("backtracking verb") << "a*(*PRUNE)n|b" << true;
    QTest::newRow("verb that fails the search") << "(*COMMIT)x" << true;
    QTest::newRow("call of a group") << "(a++)b|(?1)" << true;
    QTest::newRow("call of the whole expression") << "a(?R)?b" << true;
    QTest::newRow("call by a quoted number") << "(a++)b|\\g'1'" << true;
    QTest::newRow("call by Python's name") << "(?P<n>a++)b|(?P>n)" << true;
    QTest::newRow("call of a named group") << "(?<n>a)(?&n)" << true;
    QTest::newRow("conditional") << "(a)?(?(1)b|c)" << true;
    QTest::newRow("conditional on a lookahead") << "(?(?=a)a|b)" << true;
    QTest::newRow("branch reset") << "(?|(a)|(b))" << true;
    QTest::newRow("match start reset") << "a\\Kb" << true;
    QTest::newRow("callout") << "a(?C1)b" << true;
    QTest::newRow("setting at the start") << "(*UCP)a|b" << true;
    QTest::newRow("line break sequence") << "a\\Rb" << true;
    QTest::newRow("grapheme cluster") << "\\X" << true;
    QTest::newRow("start of the search") << "\\Ga" << true;
    QTest::newRow("non-atomic lookahead") << "(?*a)a" << true;
}

void TestFindPattern::compiledOnlyInsideTheCore()
{
    QFETCH(QString, expression);
    QFETCH(bool, interpreted);
    QVERIFY(FindPattern(expression, FindOptions{false, false, true}).isValid());
    QCOMPARE(readLineBreaks(expression).interpreted, interpreted);
}

// A backtracking verb takes effect as the engine documents it, which its
// compiled code does not: a backtrack onto "(*PRUNE)" or "(*SKIP)" ends the
// attempt at that place, the other alternatives untried. A call of a group
// matches what the group would.
void TestFindPattern::verbsAndCallsInALine_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("prune, or nothing") << "a*(*PRUNE)n|" << "a" << QStringList();
    QTest::newRow("prune in a group, or nothing") << "(,*(*PRUNE)),|" << "," << QStringList();
    QTest::newRow("skip, or nothing") << "b*(*SKIP)\u3042|" << "xb" << QStringList();
    QTest::newRow("prune, or a letter") << "a*(*PRUNE)n|x" << "ax an" << QStringList{"3-5"};
    QTest::newRow("call of a group with a possessive quantifier") << "(a++)b|(?1)" << "aa ab" << QStringList{"0-2", "3-5"};
    QTest::newRow("call by a quoted number") << "(a++)b|\\g'1'" << "aa ab" << QStringList{"0-2", "3-5"};
    QTest::newRow("call by Python's name") << "(?P<n>a++)b|(?P>n)" << "aa ab" << QStringList{"0-2", "3-5"};
    QTest::newRow("lazy quoted letter in an atomic group") << "(?>\\Qx\\E+?)b" << "xxb" << QStringList{"1-3"};
    QTest::newRow("commit, or a letter") << "(*COMMIT)|x" << "ab" << QStringList{"0-0", "1-1", "2-2"};
}

void TestFindPattern::verbsAndCallsInALine()
{
    QFETCH(QString, expression);
    QFETCH(QString, line);
    QFETCH(QStringList, matches);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());
    QStringList found;
    FindPattern::Scan scan = pattern.scan(line);
    for (FindMatch m = scan.next(0); m.isValid(); m = scan.after(m))
        found << QString("%1-%2").arg(m.start).arg(m.end);
    QCOMPARE(found, matches);
}

// Spellings outside the core that Python's re cannot read, replaced as the
// engine's interpreter matches them.
void TestFindPattern::replacesOfSpellingsOutsideTheCore_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("possessive group of a quoted name, capture of a failed attempt")
        << "(?'n',)*+x|b" << "<\\1>" << ",b" << ",<>";
    QTest::newRow("lazy quoted letter in an atomic group") << "(?>\\Qx\\E+?)b" << "#" << "xxb\nb" << "x#\nb";
    QTest::newRow("call by a quoted number") << "(a++)b|\\g'1'" << "#" << "aa ab" << "# #";
    QTest::newRow("call by Python's name") << "(?P<n>a++)b|(?P>n)" << "#" << "aa ab" << "# #";
    // The call takes a character after it: no alternative of the
    // expression may take none.
    QTest::newRow("call by a number in angle brackets, then a letter") << "(a++)b|\\g<1>x" << "#" << "aax" << "#";
    QTest::newRow("call by Python's name, then a letter") << "(?P<n>a++)b|(?P>n)x" << "#" << "aax" << "#";
}

void TestFindPattern::replacesOfSpellingsOutsideTheCore()
{
    QFETCH(QString, expression);
    QFETCH(QString, replacement);
    QFETCH(QString, text);
    QFETCH(QString, result);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());
    QTextDocument doc;
    holdAsTheEditor(doc, text);
    ReplaceEngine::Request request;
    request.replacement = KeywordEscape::apply(replacement);
    ReplaceEngine::replaceAll(&doc, pattern, request);
    QCOMPARE(doc.toPlainText(), result);
}

// After an empty match a walk takes a longer match at the same place, else
// the first one after it, as the engine's own walk does: a verb that fails
// the whole search ("(*COMMIT)") fails it at that place only. Single lines
// (the scan of each line, for an expression without a line break) and the
// whole text walk alike: find next after find next, the scan of a line and
// replace all.
void TestFindPattern::afterAnEmptyMatchLinesWalkAsTheWholeText_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("matches");
    const QStringList everyPlace{"0-0", "1-1", "2-2", "3-3", "4-4"};
    QTest::newRow("commit, or a letter") << "(*COMMIT)|x" << "ab\nc" << "-a-b-\n-c-" << everyPlace;
    QTest::newRow("commit, or a line break") << "(*COMMIT)|\\n" << "ab\nc" << "-a-b-\n-c-" << everyPlace;
    // As the engine walks: after the empty match at 0, no longer one there;
    // the search from 1 begins there.
    QTest::newRow("the search's start, or a letter") << "\\G|a" << "ba" << "-b---" << QStringList{"0-0", "1-1", "1-2", "2-2"};
}

void TestFindPattern::afterAnEmptyMatchLinesWalkAsTheWholeText()
{
    QFETCH(QString, expression);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QStringList, matches);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());
    const auto span = [](const FindMatch& m) { return QString("%1-%2").arg(m.start).arg(m.end); };

    QTextDocument doc;
    holdAsTheEditor(doc, text);
    // No more than an empty match at each place and a longer one at each
    // character: a walk that goes on past them is cut short.
    QStringList found;
    for (FindMatch m = pattern.findForward(&doc, 0); m.isValid() && found.size() <= 2 * text.size() + 1;
         m = pattern.findAfter(&doc, m))
        found << span(m);
    QCOMPARE(found, matches);

    if (!readLineBreaks(expression).held) {
        QStringList scanned;
        int lineStart = 0;
        for (const QString& line : text.split('\n')) {
            FindPattern::Scan scan = pattern.scan(line);
            for (FindMatch m = scan.next(0); m.isValid(); m = scan.after(m))
                scanned << span(m.shiftedBy(lineStart));
            lineStart += line.size() + 1;
        }
        QCOMPARE(scanned, matches);
    }

    ReplaceEngine::Request request;
    request.replacement = "-";
    const ReplaceEngine::Result replaced = ReplaceEngine::replaceAll(&doc, pattern, request);
    QCOMPARE(replaced.count, matches.size());
    QCOMPARE(doc.toPlainText(), result);
}

// The rows of pythonReplaceRows and engineReplaceRows.
void TestFindPattern::lineBreaksAcrossLines_data()
{
    addReplaceTable(pythonReplaceRows() + engineReplaceRows());
}

void TestFindPattern::lineBreaksAcrossLines()
{
    QFETCH(QString, expression);
    QFETCH(QString, replacement);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, result);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.isValid());

    QTextDocument doc;
    holdAsTheEditor(doc, text);
    ReplaceEngine::Request request;
    request.replacement = KeywordEscape::apply(replacement);
    // A text has no more matches than an empty one at each position and a
    // longer one at each character: a run that goes on past them is
    // stopped, and fails here instead of running for ever.
    int reports = 0;
    request.progressStep = 1;
    request.progress = [&reports](int, int, int) { ++reports; };
    request.stopped = [&reports, &text] { return reports > 2 * text.size() + 1; };
    const ReplaceEngine::Result replaced = ReplaceEngine::replaceAll(&doc, pattern, request);
    QVERIFY(!replaced.stopped);
    QCOMPARE(replaced.count, count);
    QCOMPARE(doc.toPlainText(), result);
    doc.undo();
    QCOMPARE(doc.toPlainText(), text);

    const auto span = [](const FindMatch& m) {
        return m.isValid() ? QString("%1-%2").arg(m.start).arg(m.end) : QString();
    };
    QCOMPARE(span(pattern.findForward(&doc, 0)), first);
    QCOMPARE(span(pattern.findBackward(&doc, doc.characterCount())), last);

    QTextDocument tool(text);
    QCOMPARE(RegexpReplace::Apply(&tool, expression, replacement, false).count, count);
    QCOMPARE(tool.toPlainText(), result);
}

void TestFindPattern::engineRowsAreTheEnginesWalk_data()
{
    addReplaceTable(engineReplaceRows());
}

// The rows that the engine computed hold what its walk over the whole text
// gives (their replacements are plain text).
void TestFindPattern::engineRowsAreTheEnginesWalk()
{
    QFETCH(QString, expression);
    QFETCH(QString, replacement);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, result);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const EngineWalk walk = enginesWalk(expression, text, replacement);
    const auto span = [](const QRegularExpressionMatch& m) {
        return m.hasMatch() ? QString("%1-%2").arg(m.capturedStart()).arg(m.capturedEnd()) : QString();
    };
    QCOMPARE(walk.count, count);
    QCOMPARE(walk.replaced, result);
    QCOMPARE(span(walk.first), first);
    QCOMPARE(span(walk.last), last);
}

// Find next looks at the lines after its start only as far as its match
// needs them; from every position it finds the match that the replace,
// which matches the whole text, takes first from there. The texts hold
// hundreds of lines, and matches that reach far.
void TestFindPattern::findNextAcrossLinesTakesTheReplacesMatch_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += (i % 7 == 0 ? QString() : QString("line %1 ab").arg(i)) + (i % 50 == 0 ? "\n\n\n" : "\n");
    const QString runs = "a" + QString("\n").repeated(200) + "b\n" + QString("x\n").repeated(150) + "a";
    QTest::newRow("empty lines") << "^\\n" << lines;
    QTest::newRow("line breaks in twos") << "\\n\\n" << lines;
    QTest::newRow("a run of line breaks") << "\\n+" << runs;
    QTest::newRow("a run of lines") << "(?:x\\n)+a" << runs;
    QTest::newRow("anything to the last b") << "(?s)a.*b\\n" << runs + "\nb\n";
    QTest::newRow("a line break not before b") << "\\n(?!b)" << runs;
    QTest::newRow("the text's last line break") << "\\n\\z" << lines;
    QTest::newRow("a line end and its break") << "b$\\n" << lines;
    QTest::newRow("a whole word and its break") << "\\bab\\n" << lines;
    QTest::newRow("looking back") << "(?<=\\n\\n)line" << lines;
    QTest::newRow("the text's start") << "\\A\\n|\\Aa\\n" << runs;
    QTest::newRow("no match") << "q\\n" << lines;
}

void TestFindPattern::findNextAcrossLinesTakesTheReplacesMatch()
{
    QFETCH(QString, expression);
    QFETCH(QString, text);
    const FindPattern pattern(expression, FindOptions{false, false, true});
    QVERIFY(pattern.spansLines());
    QTextDocument doc(text);
    const QString joined = FindPattern::documentText(&doc);
    QCOMPARE(joined, text);
    for (int from = 0; from <= text.size(); ++from) {
        const FindMatch expected = pattern.matchesInText(joined, from).next();
        const FindMatch found = pattern.findForward(&doc, from);
        QVERIFY2(found.start == expected.start && found.end == expected.end,
            qPrintable(QString("from %1: %2-%3 instead of %4-%5")
                           .arg(from)
                           .arg(found.start)
                           .arg(found.end)
                           .arg(expected.start)
                           .arg(expected.end)));
    }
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
    QCOMPARE(grep.hitLines(text).lines, QStringList{GrepMatcher::hitLine(1, 1, QString("cost $5"))});
}

void TestFindPattern::textsOfManyStretches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("found");  // the engine's walk over the whole text finds a match
    QTest::newRow("pairs of line breaks") << QString("a\n\n").repeated(3000) << "\\n\\n" << "\n" << true;
    QTest::newRow("a run of line breaks over a stretch's end")
        << fillerLines(4000) + "b" + QString(5000, '\n') + fillerLines(1000) << "b\\n+" << "B" << true;
    QTest::newRow("lookbehind to the line before") << QString("line\n\n").repeated(1700) << "(?<=\\n)\\n" << "-" << true;
    QTest::newRow("empty matches at every line start")
        << QString("ab\n\n").repeated(2500) + "ab" << "^(?=\\n?)" << ">" << true;
    QTest::newRow("the end of a stretch is no end of the text")
        << fillerLines(4090) + "yyyyyb\n\n" + fillerLines(5800) + "b" << "b\\Z|\\n\\n" << "E" << true;
    QTest::newRow("a match over a stretch's end")
        << fillerLines(4095) + "c\n\nd" + fillerLines(6000) << "c\\n\\nd" << "X" << true;
    // A search that the engine ends at once, or that matches only where it
    // began, in a text of one stretch of two windows of lines, of two
    // stretches and of many.
    QTest::newRow("a verb that fails the search, one stretch")
        << "x\n" + QString("a\n").repeated(100) << "x(*COMMIT)y|\\n" << "#" << false;
    QTest::newRow("a verb that fails the search, two stretches")
        << "x\n" + QString("a\n").repeated(3000) << "x(*COMMIT)y|\\n" << "#" << false;
    QTest::newRow("a verb that fails the search, many stretches")
        << "x\n" + QString("a\n").repeated(20000) << "x(*COMMIT)y|\\n" << "#" << false;
    QTest::newRow("a verb that fails the search after matches")
        << QString("b\n").repeated(50) + QString("q\n").repeated(100) + "x\n" + QString("b\n").repeated(3000)
        << "b\\n|x(*COMMIT)y" << "#" << true;
    QTest::newRow("the search's start, at a stretch's end")
        << QString("ab\n").repeated(2000) << "\\G\\n" << "#" << false;
    QTest::newRow("the search's start, after matches")
        << QString("ab\n").repeated(50) + "c\n" + QString("ab\n").repeated(3000) << "\\G(?:ab)?\\n" << "#" << true;
    QTest::newRow("no empty match where the search starts")
        << QString(5000, 'a') + "c\n" + QString(10, 'a') << "(*NOTEMPTY_ATSTART)(?<=c)\\n??" << "#" << true;
    // Tied to the search without a line break: a search of each line on its
    // own would start again at every line.
    QTest::newRow("the search's start, no line break")
        << QString("ab\n").repeated(2000) << "\\Gab" << "#" << true;
    QTest::newRow("a verb that fails the search, no line break")
        << "ax\n" + QString("c\n").repeated(3000) << "a(*COMMIT)b|c" << "#" << false;
    QTest::newRow("no empty match where the search starts, no line break")
        << QString("a\n\nb\n").repeated(1500) + "b" << "(*NOTEMPTY_ATSTART)x*" << "-" << true;
    // Anchored to the text's ends without a line break: a stretch's ends
    // are none of the text's.
    QTest::newRow("the text's start, many stretches") << QString("ab\n").repeated(6000) << "\\Aa" << "#" << true;
    QTest::newRow("the text's end, many stretches") << QString("ab\n").repeated(6000) + "ab" << "b\\z" << "#" << true;
    QTest::newRow("line end with multi-line mode off, many stretches")
        << QString("ab\n").repeated(6000) + "ab" << "(?-m)b$" << "#" << true;
}

// The whole text is searched stretch after stretch: replace-all, a
// search forward from the start and one backward from the end find what
// the engine's interpreter finds in its walk over the whole text at once.
// (No text ends in a line break, after which "^" matches at the start of
// the document's empty last line.)
void TestFindPattern::textsOfManyStretches()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(QString, replacement);
    QFETCH(bool, found);
    const EngineWalk walk = enginesWalk(keyword, text, replacement);
    QCOMPARE(walk.count > 0, found);

    QTextDocument doc;
    holdAsTheEditor(doc, text);
    const FindPattern pattern(keyword, FindOptions{false, false, true});
    QVERIFY(pattern.spansLines());
    const FindMatch next = pattern.findForward(&doc, 0);
    QCOMPARE(next.start, walk.first.capturedStart());
    QCOMPARE(next.end, walk.first.capturedEnd());
    const FindMatch previous = pattern.findBackward(&doc, doc.characterCount());
    QCOMPARE(previous.start, walk.last.capturedStart());
    QCOMPARE(previous.end, walk.last.capturedEnd());

    ReplaceEngine::Request request;
    request.replacement = replacement;
    const auto r = ReplaceEngine::replaceAll(&doc, pattern, request);
    QCOMPARE(r.count, walk.count);
    QVERIFY(FindPattern::documentText(&doc) == walk.replaced);
}

// Asked between stretches with no match, a stop ends the run and takes
// back what it replaced.
void TestFindPattern::aReplaceAllStoppedBetweenStretchesLeavesTheText()
{
    const QString text = "b\n\nb\n" + fillerLines(10000) + "b\n";
    QTextDocument doc;
    holdAsTheEditor(doc, text);
    int asked = 0;
    ReplaceEngine::Request request;
    request.replacement = "B";
    request.stopped = [&asked] { return ++asked == 2; };
    const auto r = ReplaceEngine::replaceAll(&doc, FindPattern("b\\n", FindOptions{false, false, true}), request);
    QVERIFY(r.stopped);
    QCOMPARE(asked, 2);
    QVERIFY(FindPattern::documentText(&doc) == text);
    QVERIFY(!doc.isRedoAvailable());
}

void TestFindPattern::aGiveUpOverLinesNamesItsLine_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("find from the start") << "find";
    QTest::newRow("find from line 70") << "find from 70";
    QTest::newRow("find backward from the end") << "backward";
    QTest::newRow("replace all") << "replace all";
    QTest::newRow("replace all from line 30") << "replace all from 30";
}

// An expression over lines that the engine gives up in line 101 is said
// to give up there, wherever its search or its window of lines began.
void TestFindPattern::aGiveUpOverLinesNamesItsLine()
{
    QFETCH(QString, search);
    const QString text = QString("x\n").repeated(100) + QString(40, 'a') + "bc\n" + QString("y\n").repeated(100);
    QTextDocument doc(text);
    const FindPattern pattern("(a|aa)+c\\n", FindOptions{false, false, true});
    QVERIFY(pattern.spansLines());
    const int line70 = doc.findBlockByNumber(69).position();
    const int line30 = doc.findBlockByNumber(29).position();
    int line = 0;
    if (search.startsWith("find")) {
        const FindMatch m = pattern.findForward(&doc, search == "find" ? 0 : line70);
        QVERIFY(m.overLimit);
        line = SearchGaveUp::line(&doc, m);
    } else if (search == "backward") {
        const FindMatch m = pattern.findBackward(&doc, doc.characterCount());
        QVERIFY(m.overLimit);
        line = SearchGaveUp::line(&doc, m);
    } else {
        const ReplaceEngine::Result r = ReplaceEngine::replaceAll(
            &doc, pattern, ReplaceEngine::Request{search == "replace all" ? 0 : line30, "-", {}, 100, {}});
        QVERIFY(r.gaveUpLine.has_value());
        line = *r.gaveUpLine;
    }
    QCOMPARE(line, 101);
}

void TestFindPattern::aLoneSurrogateIsSearchedPast_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("replaced");
    const QString lone(QChar(0xD800));
    QTest::newRow("single lines") << "(.)y" << "x" + lone + "Y\nzY\n";
    QTest::newRow("over lines") << "(.)y\\n" << "x" + lone + "YzY";
}

// A document may hold a lone surrogate (a broken file's text): it is
// searched as any other character, not taken for the engine giving up,
// and a group that holds it keeps it.
void TestFindPattern::aLoneSurrogateIsSearchedPast()
{
    QFETCH(QString, keyword);
    QFETCH(QString, replaced);
    const QString text = "x" + QString(QChar(0xD800)) + "y\nzy\n";
    QTextDocument doc(text);
    QCOMPARE(FindPattern::documentText(&doc), text);
    const FindPattern pattern(keyword, FindOptions{true, false, true});

    const FindMatch next = pattern.findForward(&doc, 0);
    QVERIFY(!next.overLimit);
    QCOMPARE(next.start, 1);
    QCOMPARE(next.captures.value(1), QString(QChar(0xD800)));
    const FindMatch previous = pattern.findBackward(&doc, 4);
    QVERIFY(!previous.overLimit);
    QCOMPARE(previous.start, 1);
    QCOMPARE(pattern.findBackward(&doc, doc.characterCount()).start, 4);

    ReplaceEngine::Request request;
    request.replacement = "$1Y";
    const auto r = ReplaceEngine::replaceAll(&doc, pattern, request);
    QVERIFY(!r.gaveUpLine);
    QCOMPARE(r.count, 2);
    QCOMPARE(FindPattern::documentText(&doc), replaced);
}

void TestFindPattern::pairsBesideALoneSurrogateAreMatched_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("plain, in a line") << QString::fromUtf8("😀") << false << 2 << 4;
    QTest::newRow("expression, in a line") << QString::fromUtf8("😀b|𠮷") << true << 2 << 5;
    QTest::newRow("expression over lines") << QString::fromUtf8("b\\n𠮷") << true << 4 << 8;
    QTest::newRow("any character, a pair is one") << QString::fromUtf8("^.$") << true << 6 << 8;
}

// Only the lone surrogate stands apart: the characters of two halves in the
// same text are found as ever.
void TestFindPattern::pairsBesideALoneSurrogateAreMatched()
{
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(int, start);
    QFETCH(int, end);
    const QString text = QString(QChar(0xD800)) + QString::fromUtf8("a😀b\n𠮷\n");
    QTextDocument doc(text);
    const FindMatch next = FindPattern(keyword, FindOptions{true, false, regexp}).findForward(&doc, 0);
    QCOMPARE(next.start, start);
    QCOMPARE(next.end, end);
}

QTEST_MAIN(TestFindPattern)
#include "tst_findpattern.moc"

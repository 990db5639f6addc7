// The core of expressions that keeps the matching engine's compiled code:
// every core construct alone, one after another and one inside another,
// each with its quantifier modes, is kept on the compiled code and matches
// there what the engine's interpreter matches, on every text of up to four
// characters, from every start, in each way the find core matches.

#include "core/text/expressionlinebreaks.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// One character each.
const QStringList Characters{"a", "b", ".", "[ab]", "[^a]", "\\w"};
const QStringList Anchors{"^", "$", "\\b", "\\B", "\\A", "\\z", "\\Z"};
const QStringList Counts{"*", "+", "?", "{2}", "{1,2}", "{0,2}"};
// The groups of the core, "%1" their content.
const QStringList Groups{"(%1)", "(?:%1)", "(?<n>%1)", "(?=%1)", "(?!%1)", "(?<=%1)", "(?<!%1)", "(?i:%1)"};

// item alone and with each quantifier, greedy and lazy, and possessive
// where the core takes it (on one character).
QStringList quantified(const QString& item, bool possessive)
{
    QStringList out{item};
    for (const QString& count : Counts) {
        out << item + count << item + count + "?";
        if (possessive)
            out << item + count + "+";
    }
    return out;
}

// The items: characters, the line break, anchors.
QStringList items()
{
    QStringList out;
    for (const QString& c : Characters)
        out << quantified(c, true);
    out << quantified("\\n", false) << Anchors;
    return out;
}

// Items that take a character each time: alternatives of the core.
QStringList takingItems()
{
    QStringList out;
    for (const QString& c : Characters)
        out << c << c + "+" << c + "+?" << c + "++" << c + "{1,2}?";
    return out;
}

// Every text of up to four characters over the alphabet.
QStringList texts(const QString& alphabet)
{
    QStringList out{QString()};
    QStringList shorter{QString()};
    for (int length = 1; length <= 4; ++length) {
        QStringList longer;
        for (const QString& text : shorter) {
            for (const QChar c : alphabet)
                longer << text + c;
        }
        out << longer;
        shorter = longer;
    }
    return out;
}

QString describe(const QRegularExpressionMatch& m, int groups)
{
    if (!m.isValid())
        return "gave up";
    if (!m.hasMatch())
        return m.hasPartialMatch() ? "partial" : "none";
    QStringList spans;
    for (int g = 0; g <= groups; ++g)
        spans << QString("%1-%2").arg(m.capturedStart(g)).arg(m.capturedEnd(g));
    return spans.join(' ');
}

// One form of an expression as the find core compiles it, and the same on
// the interpreter.
struct Form {
    QRegularExpression compiled;
    QRegularExpression interpreted;
    QRegularExpression compiledNotEmpty;
    QRegularExpression interpretedNotEmpty;

    Form(const QString& started, QRegularExpression::PatternOptions options)
        : compiled(started, options)
        , interpreted("(*NO_JIT)" + started, options)
        , compiledNotEmpty("(*NOTEMPTY_ATSTART)" + started, options)
        , interpretedNotEmpty("(*NOTEMPTY_ATSTART)(*NO_JIT)" + started, options)
    {
        compiled.optimize();
        compiledNotEmpty.optimize();
    }
};

// The first difference of the two engines on the texts, empty for none.
// The whole-text form is also matched partially, as a stretch of a text
// that goes on: a walk over matches takes a complete match, searches a
// longer stretch for a partial one and goes on after the stretch for none,
// so the two engines must give the same complete match, or both a partial
// one, or both none. A stretch is never empty.
QString firstDifference(const Form& form, const QStringList& texts, bool partially)
{
    const auto checked = QRegularExpression::DontCheckSubjectStringMatchOption;
    const int groups = form.compiled.captureCount();
    for (const QString& text : texts) {
        for (int start = 0; start <= text.size(); ++start) {
            const auto differ = [&](const char* how, const QRegularExpressionMatch& compiled,
                                    const QRegularExpressionMatch& interpreted) {
                const QString a = describe(compiled, groups);
                const QString b = describe(interpreted, groups);
                if (a == b)
                    return QString();
                return QString("%1 in \"%2\" from %3: compiled %4, interpreted %5")
                    .arg(how, QString(text).replace('\n', "\\n"))
                    .arg(start)
                    .arg(a, b);
            };
            QString d = differ("normal", form.compiled.match(text, start, QRegularExpression::NormalMatch, checked),
                form.interpreted.match(text, start, QRegularExpression::NormalMatch, checked));
            if (d.isEmpty()) {
                const auto anchored = checked | QRegularExpression::AnchoredMatchOption;
                d = differ("not empty, anchored",
                    form.compiledNotEmpty.match(text, start, QRegularExpression::NormalMatch, anchored),
                    form.interpretedNotEmpty.match(text, start, QRegularExpression::NormalMatch, anchored));
            }
            if (d.isEmpty() && partially && !text.isEmpty()) {
                const auto partial = QRegularExpression::PartialPreferFirstMatch;
                d = differ("partial", form.compiled.match(text, start, partial, checked),
                    form.interpreted.match(text, start, partial, checked));
            }
            if (!d.isEmpty())
                return d;
        }
    }
    return QString();
}

}  // namespace

class TestCompiledCore : public QObject
{
    Q_OBJECT

private slots:
    void compiledMatchesAsInterpreted_data();
    void compiledMatchesAsInterpreted();
};

void TestCompiledCore::compiledMatchesAsInterpreted_data()
{
    QTest::addColumn<QStringList>("expressions");
    const QStringList single = items();
    QStringList after;
    for (const QString& first : single) {
        for (const QString& second : single)
            after << first + second;
    }
    QStringList inside;
    for (const QString& group : Groups) {
        for (const QString& item : single)
            inside << quantified(group.arg(item), false);
    }
    QStringList alternatives;
    const QStringList taking = takingItems();
    for (const QString& first : taking) {
        for (const QString& second : taking)
            alternatives << first + "|" + second << "(?:" + first + "|" + second + ")+?a";
    }
    QStringList references;
    // Over the whole text, with a line break, a backreference is
    // interpreted.
    for (const QString& item : single) {
        if (!item.contains("\\n"))
            references << "(" + item + ")\\1" << "(?<n>" + item + ")a\\k<n>";
    }
    QTest::newRow("alone") << single;
    QTest::newRow("one after another") << after;
    QTest::newRow("one inside another") << inside;
    QTest::newRow("alternatives") << alternatives;
    QTest::newRow("backreferences") << references;
}

void TestCompiledCore::compiledMatchesAsInterpreted()
{
    QFETCH(QStringList, expressions);
    const QStringList lines = texts("aB");
    const QStringList text = texts("aB\n");
    const auto options = QRegularExpression::UseUnicodePropertiesOption;
    int compared = 0;
    for (const QString& expression : expressions) {
        const ExpressionLineBreaks read = readLineBreaks(expression);
        // A lookbehind of no fixed length is refused: no expression.
        if (!QRegularExpression(read.inLines).isValid())
            continue;
        QVERIFY2(!read.interpreted, qPrintable(expression + " is interpreted"));
        QString d = firstDifference(Form(read.started(read.inLines), options), lines, false);
        if (d.isEmpty() && read.held) {
            d = firstDifference(
                Form(read.started(read.acrossLines), options | QRegularExpression::MultilineOption), text, true);
        }
        QVERIFY2(d.isEmpty(), qPrintable(expression + ": " + d));
        ++compared;
    }
    // Most of each table is valid; a table that refused all would prove
    // nothing.
    QVERIFY(compared > expressions.size() / 2);
}

QTEST_GUILESS_MAIN(TestCompiledCore)
#include "tst_compiledcore.moc"

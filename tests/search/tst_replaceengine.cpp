// Replacing: counts, one undo step, empty matches that end, captures of
// the match found in the document and line breaks in keywords.

#include "core/text/findpattern.h"
#include "search/keywordescape.h"
#include "search/replaceengine.h"
#include "core/text/linelimit.h"

#include <QMap>
#include <QPlainTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

ReplaceEngine::Request request(int from, const QString& replacement)
{
    ReplaceEngine::Request r;
    r.from = from;
    r.replacement = replacement;
    return r;
}

// A document as an editor holds it, with its layout.
void setEditorText(QTextDocument* doc, const QString& text)
{
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setPlainText(text);
}

}  // namespace

class TestReplaceEngine : public QObject
{
    Q_OBJECT

private slots:
    void replaceAll_data();
    void replaceAll();
    void everyLineEndIsSearched_data();
    void everyLineEndIsSearched();
    void oneUndoStep();
    void progressEveryStep();
    void capturesComeFromTheDocument();
    void lineLimit_data();
    void lineLimit();
    void oneEditPerChangedLine_data();
    void oneEditPerChangedLine();
    void stopUndoesTheRun_data();
    void stopUndoesTheRun();
    void linesNotReplacedKeepTheirBlocks_data();
    void linesNotReplacedKeepTheirBlocks();
    void stopBeforeAnyEditKeepsEarlierEdits();
    void stopWhileTheDocumentReactsUndoesTheRun();
    void stopWhileTheChangesAreTakenInUndoesTheRun();
};

void TestReplaceEngine::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain") << "a b a b" << "a" << false << "x" << 0 << 2 << "x b x b";
    QTest::newRow("from position") << "a b a b" << "a" << false << "x" << 1 << 1 << "a b x b";
    QTest::newRow("replacement holds keyword") << "aa" << "a" << false << "aa" << 0 << 2 << "aaaa";
    QTest::newRow("swap groups dollar") << "k=v\nx=y" << "(\\w+)=(\\w+)" << true << "$2=$1" << 0 << 2 << "v=k\ny=x";
    QTest::newRow("swap groups backslash") << "k=v\nx=y" << "(\\w+)=(\\w+)" << true << "\\2=\\1" << 0 << 2
                                           << "v=k\ny=x";
    QTest::newRow("line start") << "a\nb\nc" << "^" << true << "> " << 0 << 3 << "> a\n> b\n> c";
    QTest::newRow("line end") << "a\nb" << "$" << true << ";" << 0 << 2 << "a;\nb;";
    QTest::newRow("empty star") << "ab" << "x*" << true << "-" << 0 << 3 << "-a-b-";
    QTest::newRow("empty star removed") << "ab" << "x*" << true << "" << 0 << 3 << "ab";
    QTest::newRow("regexp line end join") << "ab;\ncd;\nef" << ";\\n" << true << "" << 0 << 2 << "abcdef";
    QTest::newRow("plain keyword across lines") << "ab;\ncd;\nef" << ";\\n" << false << "" << 0 << 2 << "abcdef";
    QTest::newRow("plain replacement line break") << "a,b" << "," << false << "\\n" << 0 << 1 << "a\nb";
    QTest::newRow("none") << "abc" << "z" << false << "x" << 0 << 0 << "abc";
    QTest::newRow("empty matches before a letter") << "abab\naxa" << "(?=a)" << true << "-" << 0 << 4 << "-ab-ab\n-ax-a";
    QTest::newRow("empty matches after a letter") << "abab\naxa" << "(?<=a)" << true << "-" << 0 << 4 << "a-ba-b\na-xa-";
}

void TestReplaceEngine::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(QString, replacement);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QString, result);
    QTextDocument doc(text);
    const FindPattern pattern(KeywordEscape::apply(keyword), FindOptions{true, false, regexp});
    const auto r = ReplaceEngine::replaceAll(&doc, pattern, request(from, KeywordEscape::apply(replacement)));
    QCOMPARE(r.count, count);
    QCOMPARE(doc.toPlainText(), result);
}

// The end of every line is searched, an empty line and the end of the
// document too, as re.sub finds them.
void TestReplaceEngine::everyLineEndIsSearched_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("line starts, empty line") << "a\n\nb" << "^" << "> " << 3 << "> a\n> \n> b";
    QTest::newRow("line ends, empty line") << "a\n\nb" << "$" << ";" << 3 << "a;\n;\nb;";
    QTest::newRow("empty matches at a line end") << "ab\ncd" << "x*" << "-" << 6 << "-a-b-\n-c-d-";
    QTest::newRow("empty matches, empty line") << "a\n\nb" << "x*" << "-" << 5 << "-a-\n-\n-b-";
    QTest::newRow("the empty line only") << "a\n\nb" << "^$" << "E" << 1 << "a\nE\nb";
    QTest::newRow("empty last line") << "a\n" << "^" << "> " << 2 << "> a\n> ";
}

void TestReplaceEngine::everyLineEndIsSearched()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(QString, replacement);
    QFETCH(int, count);
    QFETCH(QString, result);
    QTextDocument doc;
    setEditorText(&doc, text);
    const auto r = ReplaceEngine::replaceAll(&doc, FindPattern(keyword, FindOptions{true, false, true}),
        request(0, replacement));
    QCOMPARE(r.count, count);
    QCOMPARE(doc.toPlainText(), result);
}

void TestReplaceEngine::oneUndoStep()
{
    QTextDocument doc;
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QString("line %1 foo\n").arg(i);
    doc.setPlainText(text);
    const FindPattern pattern("foo", FindOptions{});
    QCOMPARE(ReplaceEngine::replaceAll(&doc, pattern, request(0, "barbaz")).count, 500);
    QVERIFY(!doc.toPlainText().contains("foo"));
    doc.undo();
    QCOMPARE(doc.toPlainText(), text);
    QVERIFY(!doc.isUndoAvailable());
}

void TestReplaceEngine::progressEveryStep()
{
    QTextDocument doc(QString("x ").repeated(250));
    QList<int> reported;
    const FindPattern pattern("x", FindOptions{});
    ReplaceEngine::Request r100 = request(0, "y");
    r100.progress = [&](int count, int, int) { reported << count; };
    const auto r = ReplaceEngine::replaceAll(&doc, pattern, r100);
    QCOMPARE(r.count, 250);
    QCOMPARE(reported, (QList<int>{100, 200}));
    QVERIFY(!r.reachedEnd);
}

void TestReplaceEngine::capturesComeFromTheDocument()
{
    // A lookbehind needs the text before the match, which a replacement
    // computed from the selected text alone would not see.
    QTextDocument doc("ab xb");
    const FindPattern pattern("(?<=a)(b)", FindOptions{true, false, true});
    QCOMPARE(ReplaceEngine::replaceAll(&doc, pattern, request(0, "[$1]")).count, 1);
    QCOMPARE(doc.toPlainText(), QString("a[b] xb"));
}

// A replace-all that would make a line longer than a document may hold
// changes nothing at all: the text, the modified flag and the undo steps
// stay as they were.
void TestReplaceEngine::lineLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");  // empty: refused
    // The limit is 6.
    QTest::newRow("grows up to the limit") << "ab\nab ab" << "a" << false << "x" << "xb\nxb xb";
    QTest::newRow("grows over on the last match") << "ab\nab ab" << "a" << false << "xx" << "";
    QTest::newRow("grows over on the first match") << "abab\nab" << "a" << false << "xxx" << "";
    QTest::newRow("joined up to the limit") << "abc;\ndef" << ";\\n" << true << "" << "abcdef";
    QTest::newRow("joined over") << "abc;\ndefg" << ";\\n" << true << "" << "";
    QTest::newRow("broken by the replacement") << "abc,abc" << "," << false << "\\n" << "abc\nabc";
}

void TestReplaceEngine::lineLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    const LineLimit::Override limit(6);
    QTextDocument doc;
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    doc.setPlainText(text);
    doc.setModified(false);
    const FindPattern pattern(KeywordEscape::apply(keyword), FindOptions{true, false, regexp});
    const auto r = ReplaceEngine::replaceAll(&doc, pattern, request(0, KeywordEscape::apply(replacement)));
    QCOMPARE(r.lineTooLong, result.isEmpty());
    QCOMPARE(doc.toPlainText(), result.isEmpty() ? text : result);
    if (result.isEmpty()) {
        QCOMPARE(r.count, 0);
        QVERIFY(!doc.isModified());
        doc.undo();
        QCOMPARE(doc.toPlainText(), text);
        QVERIFY(!doc.isRedoAvailable());
    }
}

void TestReplaceEngine::oneEditPerChangedLine_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("plain") << "," << false << ", ";
    QTest::newRow("longer replacement") << "b" << false << "bbbbbbbb";
    QTest::newRow("removed") << "," << false << "";
    QTest::newRow("expression with a group") << "(b)" << true << "[$1]";
    QTest::newRow("replacement with a line break") << "," << false << "\\n";
}

// A line is changed once, after all its matches are found, not once per
// match: each change of a long line costs as much as the line. Seen from
// the progress reports: while the matches of a line are counted, the
// document still holds that line as it was, and the lines before it are
// done.
void TestReplaceEngine::oneEditPerChangedLine()
{
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(QString, replacement);
    const QString first = QStringLiteral("ab,").repeated(150);
    const QString second = QStringLiteral("ab,").repeated(250);
    const QString text = first + "\n" + second;
    QTextDocument doc;
    setEditorText(&doc, text);
    const QString typed = KeywordEscape::apply(replacement);
    const auto replaced = [&](const QString& line) {
        QString out = line;
        if (regexp)
            return out.replace(QRegularExpression(keyword), "[\\1]");
        return out.replace(keyword, typed == QString(QChar::ParagraphSeparator) ? QString("\n") : typed);
    };
    QMap<int, QString> seen;
    ReplaceEngine::Request r = request(0, typed);
    r.progress = [&](int count, int, int) { seen[count] = doc.toPlainText(); };
    const auto result = ReplaceEngine::replaceAll(&doc, FindPattern(keyword, FindOptions{true, false, regexp}), r);
    QCOMPARE(result.count, 400);
    QCOMPARE(seen.value(100), text);
    QCOMPARE(seen.value(200), replaced(first) + "\n" + second);
    QCOMPARE(seen.value(400), replaced(first) + "\n" + second);
    QCOMPARE(doc.toPlainText(), replaced(first) + "\n" + replaced(second));
    doc.undo();
    QCOMPARE(doc.toPlainText(), text);
}

void TestReplaceEngine::stopUndoesTheRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("in lines") << QString("x\n").repeated(300) + QString("x ").repeated(300) << "x" << false << "yy";
    // Each match is a change of its own: an empty line parts it from the
    // next.
    QTest::newRow("across lines") << QString("x\n\n").repeated(400) << "x\\n" << true << "yy";
}

void TestReplaceEngine::stopUndoesTheRun()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(bool, regexp);
    QFETCH(QString, replacement);
    QTextDocument doc;
    setEditorText(&doc, text);
    int reports = 0;
    ReplaceEngine::Request r = request(0, replacement);
    QString changedByThen;
    r.progress = [&](int, int, int) {
        if (++reports == 3)
            changedByThen = doc.toPlainText();
    };
    // Stopped at the third report: two hundred matches are replaced by then.
    r.stopped = [&reports] { return reports == 3; };
    const auto result = ReplaceEngine::replaceAll(&doc, FindPattern(keyword, FindOptions{true, false, regexp}), r);
    QVERIFY(result.stopped);
    QCOMPARE(reports, 3);
    QVERIFY(changedByThen.count("yy") >= 200);
    QCOMPARE(doc.toPlainText(), text);
    QVERIFY(!doc.isUndoAvailable());
}

// A line that no match touches keeps its block, and with it the data the
// editor keeps there (here a name): the text is not set anew as a whole.
void TestReplaceEngine::linesNotReplacedKeepTheirBlocks_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    // On "a\n\n\nb\nc\n\nd".
    QTest::newRow("empty lines removed") << "^\\n" << "" << "a\nb\nc\nd";
    QTest::newRow("two line breaks to one") << "\\n\\n" << "\n" << "a\n\nb\nc\nd";
    QTest::newRow("one line joined") << "c\\n" << "" << "a\n\n\nb\n\nd";
}

void TestReplaceEngine::linesNotReplacedKeepTheirBlocks()
{
    QFETCH(QString, keyword);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    struct Name : QTextBlockUserData {
        explicit Name(const QString& text) : text(text) {}
        QString text;
    };
    QTextDocument doc;
    setEditorText(&doc, "a\n\n\nb\nc\n\nd");
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        block.setUserData(new Name(block.text()));
    const auto r = ReplaceEngine::replaceAll(&doc, FindPattern(keyword, FindOptions{true, false, true}),
        request(0, replacement));
    QVERIFY(r.count > 0);
    QCOMPARE(doc.toPlainText(), result);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty() || block.text().contains("c"))
            continue;
        const auto* name = static_cast<Name*>(block.userData());
        QVERIFY2(name && name->text == block.text(), qPrintable(block.text()));
    }
}

void TestReplaceEngine::stopBeforeAnyEditKeepsEarlierEdits()
{
    // The stop comes inside the first line, before it is changed: there is
    // nothing of the run to undo, and the user's own edit stays.
    QTextDocument doc;
    setEditorText(&doc, QString("x ").repeated(300));
    QTextCursor(&doc).insertText("typed ");
    const QString before = doc.toPlainText();
    ReplaceEngine::Request r = request(0, "y");
    r.progress = [](int, int, int) {};
    r.stopped = [] { return true; };
    QVERIFY(ReplaceEngine::replaceAll(&doc, FindPattern("x", FindOptions{}), r).stopped);
    QCOMPARE(doc.toPlainText(), before);
    QVERIFY(doc.isUndoAvailable());
}

void TestReplaceEngine::stopWhileTheDocumentReactsUndoesTheRun()
{
    // The stop is asked while the document takes in the changes of the
    // one line (fewer matches than a progress step): the run is undone.
    QTextDocument doc;
    const QString text = QString("x ").repeated(50);
    setEditorText(&doc, text);
    bool asked = false;
    connect(&doc, &QTextDocument::contentsChange, [&asked] { asked = true; });
    ReplaceEngine::Request r = request(0, "y");
    r.progress = [](int, int, int) {};
    r.stopped = [&asked] { return asked; };
    const auto result = ReplaceEngine::replaceAll(&doc, FindPattern("x", FindOptions{}), r);
    QVERIFY(asked);
    QVERIFY(result.stopped);
    QCOMPARE(doc.toPlainText(), text);
    QVERIFY(!doc.isUndoAvailable());
}

void TestReplaceEngine::stopWhileTheChangesAreTakenInUndoesTheRun()
{
    // The caller takes in the changed document (its view lays it out); a
    // stop asked then is still seen, and the run is undone.
    QTextDocument doc;
    const QString text = QString("x ").repeated(50);
    setEditorText(&doc, text);
    QString takenIn;
    bool asked = false;
    ReplaceEngine::Request r = request(0, "y");
    r.stopped = [&asked] { return asked; };
    r.takeIn = [&] {
        takenIn = doc.toPlainText();
        asked = true;
    };
    const auto result = ReplaceEngine::replaceAll(&doc, FindPattern("x", FindOptions{}), r);
    QCOMPARE(takenIn, QString("y ").repeated(50));
    QVERIFY(result.stopped);
    QCOMPARE(doc.toPlainText(), text);
    QVERIFY(!doc.isUndoAvailable());
}

QTEST_MAIN(TestReplaceEngine)

#include "tst_replaceengine.moc"

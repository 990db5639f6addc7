#include "search/grepeditor.h"

#include "common/cellrows.h"
#include "common/desktopopener.h"
#include "common/dropat.h"
#include "common/dropelsewhere.h"
#include "common/highlightreadback.h"
#include "common/markprobe.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/text/findpattern.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <QUrl>
#include <QtTest>

// A result view's text is the results as appended and then edited by the
// user. Its tab marks stay in their tabs.
class TestGrepEditor : public QObject
{
    Q_OBJECT
private slots:
    void resultTextIsTheShownText_data();
    void resultTextIsTheShownText();
    void resultTextFollowsChangesMadeInTheView_data();
    void resultTextFollowsChangesMadeInTheView();
    void resultsLeaveNoUndoStep();
    void tabMarkStaysInItsCell();
    void aBacktickTakesItsCell();
    void everyCharacterTakesItsCells_data();
    void everyCharacterTakesItsCells();
    void linesAreFormattedAsTheyAreShown();
    void anotherKeywordRecoloursTheShownLines();
    void typingIntoALineKeepsItsColours();
    void everyInputEditsTheResults_data();
    void everyInputEditsTheResults();
    void keysMoveTheCursorFromLineToLine();
    void aDragOutCopies();
    void externalEditorFailureIsTold_data();
    void externalEditorFailureIsTold();
};

namespace {

// The characters of a line as shown that have the colour of the first find
// keyword: "F" for each, "." for any other.
QString inFindColour(const QTextBlock& block)
{
    QString line(block.length() - 1, '.');
    for (const QTextLayout::FormatRange& range : HighlightReadBack::shownFormats(block)) {
        if (range.format.foreground().color() != Settings::Instance()->color_findcolor1)
            continue;
        for (int i = range.start; i < range.start + range.length && i < line.size(); ++i)
            line[i] = 'F';
    }
    return line;
}


FindPattern keyword(const QString& word)
{
    return FindPattern(word, FindOptions{});
}

// Shows results in the view, at a size of some lines, with the keyword
// highlighted, as a search does.
bool showResults(GrepEditor* view, const QString& word, const QString& results)
{
    view->resize(400, 150);
    view->show();
    if (!QTest::qWaitForWindowExposed(view))
        return false;
    view->SetFindWord(keyword(word));
    view->ClearResults();
    view->AppendResults(results);
    view->viewport()->repaint();
    return true;
}

}  // namespace

// A large result is coloured and spaced line by line as it is shown: a line
// that was never shown carries no formats (each formatted line keeps a
// layout of several times its text), and once shown it has the same
// colours and cells as the first.
void TestGrepEditor::linesAreFormattedAsTheyAreShown()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    QStringList lines;
    for (int i = 1; i <= 3000; ++i)
        lines << QStringLiteral("%1:αβγ|hitword").arg(i, 7);
    GrepEditor view(true);
    QVERIFY(showResults(&view, QStringLiteral("hitword"), lines.join(QLatin1Char('\n'))));

    const QString coloured = QString(12, '.') + QString(7, 'F');
    QCOMPARE(inFindColour(view.document()->firstBlock()), coloured);
    const QTextBlock far = view.document()->findBlockByNumber(2500);
    QVERIFY(far.layout()->formats().isEmpty());
    QCOMPARE(inFindColour(far), coloured);
    // Seven columns of the number, the colon and two cells for each Greek
    // letter, which the font draws narrower.
    const QTextLine line = far.layout()->lineAt(0);
    const qreal cell = cellOf(view.document()->defaultFont());
    const qreal bar = line.cursorToX(far.text().indexOf('|')) - line.cursorToX(0);
    QVERIFY2(qAbs(bar - 14 * cell) < 0.5, qPrintable(QStringLiteral("x %1, cell %2").arg(bar).arg(cell)));
}

// The keyword of a new search colours the lines already shown.
void TestGrepEditor::anotherKeywordRecoloursTheShownLines()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    QVERIFY(showResults(&view, QStringLiteral("hitword"), QStringLiteral("a hitword b\nc other")));
    const QTextBlock first = view.document()->firstBlock();
    QCOMPARE(inFindColour(first), QStringLiteral("..FFFFFFF.."));
    view.SetFindWord(keyword(QStringLiteral("other")));
    view.viewport()->repaint();
    QCOMPARE(inFindColour(first), QStringLiteral("..........."));
    QCOMPARE(inFindColour(first.next()), QStringLiteral("..FFFFF"));
}

// A line typed into is coloured again at once, its keyword where it now is.
void TestGrepEditor::typingIntoALineKeepsItsColours()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    QVERIFY(showResults(&view, QStringLiteral("hitword"), QStringLiteral("first\na hitword")));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClicks(&view, QStringLiteral("zz"));
    view.viewport()->repaint();
    QCOMPARE(view.document()->lastBlock().text(), QStringLiteral("zza hitword"));
    QCOMPARE(inFindColour(view.document()->lastBlock()), QStringLiteral("....FFFFFFF"));
}

void TestGrepEditor::everyCharacterTakesItsCells_data()
{
    addCellRows();
}

// A result line draws each character in the cells its column counts.
void TestGrepEditor::everyCharacterTakesItsCells()
{
    QFETCH(QString, prefix);
    QFETCH(int, cells);
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    view.ClearResults();
    view.AppendResults(prefix + QStringLiteral("|x"));
    expectCells(&view, prefix, cells);
    QTextCursor cursor(view.document());
    cursor.setPosition(prefix.size());
    QCOMPARE(view.DisplayColumn(cursor), cells);
}

void TestGrepEditor::resultTextIsTheShownText_data()
{
    QTest::addColumn<QStringList>("appends");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one part") << QStringList{"::/a/b.txt\n      1:    1:検索"} << "::/a/b.txt\n      1:    1:検索";
    QTest::newRow("several parts") << QStringList{"::/a/b.txt", "      1:    1:x\n      2:    3:y", "---"}
                                   << "::/a/b.txt\n      1:    1:x\n      2:    3:y\n---";
    // An empty part on an empty view leaves it empty: no line is started.
    QTest::newRow("empty parts first and last") << QStringList{"", "", "a", "", ""} << "a\n\n";
    QTest::newRow("only empty parts") << QStringList{"", ""} << "";
    QTest::newRow("lines ending in a break") << QStringList{"a\n", "b\n\n"} << "a\n\nb\n\n";
}

void TestGrepEditor::resultTextIsTheShownText()
{
    QFETCH(QStringList, appends);
    QFETCH(QString, expected);
    GrepEditor view(true);
    view.setPlainText(QStringLiteral("an earlier search"));
    view.ClearResults();
    for (const QString& part : appends)
        view.AppendResults(part);
    // Each append starts a line of its own; the earlier search is gone.
    QCOMPARE(view.ResultText(), expected);
}

void TestGrepEditor::resultTextFollowsChangesMadeInTheView_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed into") << 0 << QStringLiteral("::/a/b.txt\n      1:    1:abcメモ");
    QTest::newRow("a line replaced by one as long") << 1 << QStringLiteral("::/a/b.txt\n      1:    1:xyz");
    QTest::newRow("a log shown") << 2 << QStringLiteral("::/log/c.txt");
    QTest::newRow("typed into, then more results") << 3 << QStringLiteral("::/a/b.txt\n      1:    1:abcメモ\n---");
}

void TestGrepEditor::resultTextFollowsChangesMadeInTheView()
{
    QFETCH(int, change);
    QFETCH(QString, expected);
    GrepEditor view(true);
    view.ClearResults();
    view.AppendResults(QStringLiteral("::/a/b.txt\n      1:    1:abc"));
    QTextCursor cursor(view.document());
    switch (change) {
    case 0:
    case 3:
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("メモ"));
        break;
    case 1:
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
        cursor.insertText(QStringLiteral("xyz"));
        break;
    case 2:
        view.setPlainText(QStringLiteral("::/log/c.txt"));
        break;
    }
    if (change == 3)
        view.AppendResults(QStringLiteral("---"));
    QCOMPARE(view.ResultText(), expected);
    // The next search starts from its own results again.
    view.ClearResults();
    view.AppendResults(QStringLiteral("new"));
    QCOMPARE(view.ResultText(), QStringLiteral("new"));
}

// The results are no edit of the user's: no undo step holds them (a large
// result would be kept twice), while typing into them can still be undone.
void TestGrepEditor::resultsLeaveNoUndoStep()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.ClearResults();
    view.AppendResults(QStringLiteral("::/a/b.txt\n      1:    1:abc"));
    view.AppendResults(QStringLiteral("---"));
    QCOMPARE(view.document()->availableUndoSteps(), 0);

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, QStringLiteral("z"));
    QCOMPARE(view.ResultText(), QStringLiteral("::/a/b.txt\n      1:    1:abc\n---z"));
    QVERIFY(view.document()->isUndoAvailable());
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.ResultText(), QStringLiteral("::/a/b.txt\n      1:    1:abc\n---"));
}

// In a hit line the line and column numbers take 14 columns; after them
// and one more character, the tab is one column wide at tab width 8.
void TestGrepEditor::tabMarkStaysInItsCell()
{
    TestAppDir appDir;
    Settings* s = Settings::Instance();
    s->Load();
    s->tabcolm = 8;
    s->zenspc = s->cr = s->cursorback = false;
    GrepEditor view(true);
    view.SetViewFont(s->font_text, true);
    view.resize(500, 200);
    view.setPlainText(QStringLiteral("      1:    1:x\tかきくけこ"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect tabCell = characterCell(&view, 15);
    QVERIFY2(tabCell.width() < 2 * characterCell(&view, 14).width(), "the tab is one column wide");
    const auto showTabMarks = [s](bool on) { s->tab = on; };
    QVERIFY(marksChange(&view, tabCell, showTabMarks));
    QVERIFY(!marksChange(&view, characterCell(&view, 16), showTabMarks));
}

// The default font classes the backtick as a mark; the view still gives it
// a cell of its own.
void TestGrepEditor::aBacktickTakesItsCell()
{
    TestAppDir appDir;
    Settings* s = Settings::Instance();
    s->Load();
    GrepEditor view(true);
    view.SetViewFont(s->font_grep, true);
    view.resize(500, 200);
    view.setPlainText(QStringLiteral("a`b"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Cells fall on whole pixels: one may be a pixel wider than the next.
    const int letter = characterCell(&view, 0).width();
    QVERIFY(letter > 0);
    QVERIFY(qAbs(characterCell(&view, 1).width() - letter) <= 1);
}

namespace {

const QString kResults = QStringLiteral("::/a/b.txt\n      1:    5:red alpha\n      2:    1:alpha red");

// Results shown, with "red" of the first hit line selected.
bool showSelectedResults(GrepEditor* view)
{
    if (!showResults(view, QStringLiteral("red"), kResults))
        return false;
    QTextCursor c(view->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    c.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 5);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
    view->setTextCursor(c);
    return view->textCursor().selectedText() == QStringLiteral("red ");
}

}  // namespace

void TestGrepEditor::everyInputEditsTheResults_data()
{
    QTest::addColumn<QString>("input");
    // The two hit lines after the input; the file line stays.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("clipboard");
    const QString second = QStringLiteral("\n      2:    1:alpha red");
    QTest::newRow("typing") << "typing" << "      1:    5:zzalpha" + second << "pasted";
    QTest::newRow("Backspace") << "Backspace" << "      1:    5:alpha" + second << "pasted";
    QTest::newRow("Delete") << "Delete" << "      1:    5:alpha" + second << "pasted";
    QTest::newRow("Ctrl+V") << "Ctrl+V" << "      1:    5:pastedalpha" + second << "pasted";
    QTest::newRow("Ctrl+X") << "Ctrl+X" << "      1:    5:alpha" + second << "red ";
    QTest::newRow("input method") << "input method" << "      1:    5:入力alpha" + second << "pasted";
    QTest::newRow("text dropped") << "text dropped"
                                  << "      1:    5:red alpha\n  dropped    2:    1:alpha red" << "pasted";
    // Turned away, to the window that opens files.
    QTest::newRow("file dropped with its path as text") << "file dropped"
                                                        << "      1:    5:red alpha" + second << "pasted";
}

// The result texts take every way of editing: keys, the clipboard, the
// input method and text dropped; a file dropped is not typed in as its
// name. What the view shows is what the log and the hit menus read.
void TestGrepEditor::everyInputEditsTheResults()
{
    QFETCH(QString, input);
    QFETCH(QString, lines);
    QFETCH(QString, clipboard);
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    QVERIFY(showSelectedResults(&view));
    view.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QMimeData mime;
    if (input == "typing") {
        QTest::keyClicks(&view, QStringLiteral("zz"));
    } else if (input == "Backspace") {
        QTest::keyClick(&view, Qt::Key_Backspace);
    } else if (input == "Delete") {
        QTest::keyClick(&view, Qt::Key_Delete);
    } else if (input == "Ctrl+V") {
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    } else if (input == "Ctrl+X") {
        QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
    } else if (input == "input method") {
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(QStringLiteral("入力"));
        QApplication::sendEvent(&view, &commit);
    } else {
        const bool file = input == "file dropped";
        if (file)
            mime.setUrls({QUrl::fromLocalFile(dir.path() + "x.txt")});
        mime.setText(file ? dir.path() + "x.txt" : QStringLiteral("dropped"));
        const QPoint lastLine = characterPoint(&view, view.document()->lastBlock().position() + 2);
        QCOMPARE(dropAt(view.viewport(), lastLine, &mime), !file);
    }
    const QString expected = QStringLiteral("::/a/b.txt\n") + lines;
    QCOMPARE(view.toPlainText(), expected);
    QCOMPARE(view.ResultText(), expected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

// The cursor keys move from line to line: a cursor moved onto a hit line
// is what previews the hit.
void TestGrepEditor::keysMoveTheCursorFromLineToLine()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    QVERIFY(showResults(&view, QStringLiteral("red"), kResults));
    view.setFocus();
    view.moveCursor(QTextCursor::Start);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.textCursor().blockNumber(), 1);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view.textCursor().selectedText(), view.document()->findBlockByNumber(1).text());
}

// A selection dragged out of the view, where the target takes it as a
// move, is copied: the line keeps it.
void TestGrepEditor::aDragOutCopies()
{
    TestAppDir dir;
    Settings::Instance()->Load();
    GrepEditor view(true);
    QVERIFY(showSelectedResults(&view));
    DropElsewhere target;
    dragOutOfTheTop(&view, characterPoint(&view, view.textCursor().selectionStart() + 1));
    QCOMPARE(target.texts, QStringList{"red "});
    QCOMPARE(view.toPlainText(), kResults);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("red "));
}

// The external editor set in the options that cannot open the hit is
// told: a document that no program opens, or a missing program.
void TestGrepEditor::externalEditorFailureIsTold_data()
{
    QTest::addColumn<QString>("editor");  // "@" stands for the test's folder
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("told");
    QTest::newRow("document, no program opens it")
        << "@/notes.txt" << false << "このファイルを開くプログラムが見つかりません。\n@/notes.txt";
    QTest::newRow("missing program") << "@/none.sh" << false << "プログラムが見つかりません。\n@/none.sh";
    QTest::newRow("document, a program opens it") << "@/notes.txt" << true << "";
}

void TestGrepEditor::externalEditorFailureIsTold()
{
    QFETCH(QString, editor);
    QFETCH(bool, opens);
    QFETCH(QString, told);
    TestAppDir dir;
    dir.write("notes.txt", "the external editor\n");
    dir.write("hit.txt", "red\n");
    Settings::Instance()->Load();
    const QString folder = QDir::cleanPath(dir.path());
    editor.replace('@', folder);
    told.replace('@', folder);
    Settings::Instance()->editor_editor = editor;
    Settings::Instance()->editor_editor_para = QStringLiteral("%f");
    PromptRecorder prompts;
    DesktopOpenerStub opener(opens);
    GrepEditor view(true);
    view.SetHit(dir.path() + "hit.txt", 1, 1);
    expectOpenFailureLog(told);
    view.OpenHitExternally();
    const bool document = editor.endsWith(".txt");
    QCOMPARE(opener.urls, document ? QList<QUrl>{QUrl::fromLocalFile(editor)} : QList<QUrl>());
    QCOMPARE(prompts.messages.size(), told.isEmpty() ? 0 : 1);
    QCOMPARE(warningsOf(prompts.messages), toldOnce(told));
}

QTEST_MAIN(TestGrepEditor)
#include "tst_grepeditor.moc"

#include "compare/compareeditor.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparelineeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/comparewidgetform.h"
#include "comparetestenv.h"
#include "common/closedfolder.h"
#include "common/files.h"
#include "common/markprobe.h"
#include "common/testenv.h"
#include "core/editor/fixedpitchfont.h"
#include "core/settings/settings.h"
#include "core/syntax/highlighter.h"
#include "core/text/linelimit.h"
#include "core/widgets/combobox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <QScrollBar>
#include <QPushButton>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The left editor's cursor block after each next-difference press, until
// there is none below.
QList<int> walkDifferences(CompareWidget& w)
{
    QList<int> blocks;
    while (w.DiffNext())
        blocks << w.LeftEditor()->textCursor().blockNumber();
    return blocks;
}

void putCursor(CompareEditor* editor, int block)
{
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(block)));
}

}  // namespace

class TestCompareWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompareTestEnv> env;
    QString folder;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + name;
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<CompareTestEnv>();
        folder = env->path() + "files/";
    }

    void cleanup() { env.reset(); }

    void navigationVisitsEveryDifferenceInOrder()
    {
        const QString left = file("l.txt", "a\nb\nc\nd\ne\nf\n");
        const QString right = file("r.txt", "a\nB\nc\ne\nf\nnew\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 0);
        // b changed (block 1), d only on the left (block 3), new only on the right.
        const QList<int> forward = walkDifferences(w);
        QCOMPARE(forward, (QList<int>{1, 3, 6}));
        QCOMPARE(w.Form()->statusLabel->text(), QString("↓方向に差異は見つかりませんでした"));
        QList<int> backward;
        while (w.DiffPrev())
            backward << w.LeftEditor()->textCursor().blockNumber();
        QCOMPARE(backward, (QList<int>{3, 1}));
        QCOMPARE(w.Form()->statusLabel->text(), QString("↑方向に差異は見つかりませんでした"));
    }

    void hiddenSameLinesKeepDeletedLines()
    {
        const QString left = file("l.txt", "a\nb\nc\n");
        const QString right = file("r.txt", "a\nc\n");
        CompareSettings::Instance()->sameline = false;
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        QTextBlock b = w.LeftEditor()->document()->begin();
        QCOMPARE(b.isVisible(), false);
        QCOMPARE(b.next().isVisible(), true);  // "b", only on the left
        QCOMPARE(w.RightEditor()->document()->findBlockByNumber(1).isVisible(), true);
        CompareSettings::Instance()->sameline = true;
    }

    // Rows both sides share hide and show again, on each change of the box.
    void sameLinesShowAndHideAgain()
    {
        CompareSettings::Instance()->sameline = false;
        CompareWidget w(file("l.txt", "a\nb\nc\nd\n"), file("r.txt", "a\nB\nc\nd\n"), true);
        w.RunCompare(0, 0);
        CompareSettings::Instance()->sameline = true;
        auto shown = [&w] {
            QString rows;
            for (QTextBlock b = w.RightEditor()->document()->begin(); b.isValid(); b = b.next())
                rows += b.isVisible() ? QLatin1Char('+') : QLatin1Char('-');
            return rows;
        };
        QCOMPARE(shown(), QStringLiteral("-+---"));
        w.Form()->chk_sameline->click();
        QCOMPARE(shown(), QStringLiteral("+++++"));
        w.Form()->chk_sameline->click();
        QCOMPARE(shown(), QStringLiteral("-+---"));
        w.Form()->chk_sameline->click();
        QCOMPARE(shown(), QStringLiteral("+++++"));
    }

    // The line numbers get the room their digits need, beside the text.
    void lineNumbersHaveTheirRoom()
    {
        QByteArray text;
        for (int i = 0; i < 12000; ++i)
            text += "line\n";
        CompareWidget w(file("l.txt", text), file("r.txt", text + "more\n"), true);
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int run = 0; run < 2; ++run) {
            w.RunCompare(0, 0);
            CompareEditor* editor = w.RightEditor();
            const int width = editor->DiffLineNumberAreaWidth();
            QCOMPARE(width, CompareEditor::DiffLineNumberAreaWidth(99999));
            const DiffLineNumberArea* area = nullptr;
            for (const QObject* child : editor->children()) {
                if (!area)
                    area = dynamic_cast<const DiffLineNumberArea*>(child);
            }
            QVERIFY(area);
            QCOMPARE(area->width(), width);
            QCOMPARE(editor->viewport()->x(), area->x() + width);
        }
    }

    void copyBothWaysThenSave()
    {
        const QString left = file("l.txt", "one\r\ntwo\r\nthree\r\n");
        const QString right = file("r.txt", "one\r\nTWO\r\nextra\r\nthree\r\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        // Right to left on the changed line, left to right on the inserted one
        // (the left side is padding there: the right line goes away).
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        w.OverwriteLeftLine();
        putCursor(w.LeftEditor(), 2);
        putCursor(w.RightEditor(), 2);
        w.OverwriteRightLine();
        QVERIFY(w.LeftEditor()->Save());
        QVERIFY(w.RightEditor()->Save());
        QCOMPARE(readFile(left), QByteArray("one\r\nTWO\r\nthree\r\n"));
        QCOMPARE(readFile(right), QByteArray("one\r\nTWO\r\nthree\r\n"));
        // The old contents are in the backups beside the files.
        QCOMPARE(readFile(left + ".bak.1"), QByteArray("one\r\ntwo\r\nthree\r\n"));
        QCOMPARE(readFile(right + ".bak.1"), QByteArray("one\r\nTWO\r\nextra\r\nthree\r\n"));
    }

    // A save keeps the end of the file as the file had it, as the editor
    // keeps it: no line break is added after a last line that had none.
    void saveKeepsTheEndOfTheFile_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("copiedLine");  // right to left, at the same row
        QTest::addColumn<QString>("saved");
        const QString head = QString::fromUtf8("日本語のテキストです。\r\n漢字とひらがな、カタカナ。\r\n");
        QTest::newRow("no final break") << head + "two\r\nend" << head + "TWO\r\nend" << 2
                                        << head + "TWO\r\nend";
        QTest::newRow("a final break") << head + "two\r\nend\r\n" << head + "TWO\r\nend\r\n" << 2
                                       << head + "TWO\r\nend\r\n";
        QTest::newRow("no final break, a line added at the end")
            << head + "two" << head + "two\r\nthree" << 3 << head + "two\r\nthree";
    }

    void saveKeepsTheEndOfTheFile()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, copiedLine);
        QFETCH(QString, saved);
        QTextCodec* shiftJis = QTextCodec::codecForName("Shift_JIS");
        const QString leftPath = file("l.txt", shiftJis->fromUnicode(left));
        CompareWidget w(leftPath, file("r.txt", shiftJis->fromUnicode(right)), true);
        w.RunCompare(0, 0);
        QCOMPARE(w.LeftEditor()->Format().codeset, Codeset::ShiftJis);
        putCursor(w.LeftEditor(), copiedLine);
        putCursor(w.RightEditor(), copiedLine);
        w.OverwriteLeftLine();
        QVERIFY(w.LeftEditor()->Save());
        QCOMPARE(readFile(leftPath), shiftJis->fromUnicode(saved));
    }

    void copyIntoPaddingAddsTheLine()
    {
        const QString left = file("l.txt", "aa\ncc\n");
        const QString right = file("r.txt", "aa\nbb\ncc\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        w.OverwriteLeftLine();
        QVERIFY(w.LeftEditor()->IsModified());
        QVERIFY(w.Form()->le_filename1->text().startsWith('*'));
        QVERIFY(w.LeftEditor()->Save());
        QCOMPARE(readFile(left), QByteArray("aa\nbb\ncc\n"));
        QVERIFY(!w.Form()->le_filename1->text().startsWith('*'));
    }

    // The margin numbers the rows with the lines of the file as the pane
    // holds it: a line copied onto a padding row is numbered and moves the
    // numbers below it, a padding row copied over a line takes its number
    // away, a line typed into the pane is numbered; and after a save, the
    // file holds line n where the margin shows n.
    void lineNumbersFollowTheFileLines_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("rightPane");
        QTest::addColumn<QStringList>("rows");  // "number:text", "~text" without a number
        QTest::newRow("a line copied onto a padding row")
            << "copy into the left pane" << false << QStringList{"1:aa", "2:bb", "3:cc", "4:dd", "5:ee", "~"};
        QTest::newRow("a padding row copied over a line")
            << "copy into the right pane" << true << QStringList{"1:aa", "~", "2:cc", "3:dd", "4:ee", "~"};
        QTest::newRow("the copy onto a padding row undone")
            << "copy into the left pane, undo" << false << QStringList{"1:aa", "~", "2:cc", "3:dd", "4:ee", "~"};
        QTest::newRow("a line typed into the pane")
            << "type a line" << false << QStringList{"1:aa", "2:new", "~", "3:cc", "4:dd", "5:ee", "~"};
    }

    void lineNumbersFollowTheFileLines()
    {
        QFETCH(QString, edit);
        QFETCH(bool, rightPane);
        QFETCH(QStringList, rows);
        const QString left = file("l.txt", "aa\ncc\ndd\nee\n");
        const QString right = file("r.txt", "aa\nbb\ncc\ndd\nee\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        CompareEditor* pane = rightPane ? w.RightEditor() : w.LeftEditor();
        const auto numbered = [pane] {
            QStringList shown;
            for (int b = 0; b < pane->blockCount(); ++b) {
                const int line = pane->ShownLineNumber(b);
                const QString text = pane->document()->findBlockByNumber(b).text();
                shown << (line > 0 ? QString::number(line) + ':' : QString('~')) + text;
            }
            return shown;
        };
        // As the run laid the pane out: "bb" only on the right.
        const QStringList run = rightPane ? QStringList{"1:aa", "2:bb", "3:cc", "4:dd", "5:ee", "~"}
                                          : QStringList{"1:aa", "~", "2:cc", "3:dd", "4:ee", "~"};
        QCOMPARE(numbered(), run);
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        if (edit.startsWith("copy into the left pane")) {
            w.Form()->btnLeftOverWrite->click();
            if (edit.endsWith("undo"))
                w.Form()->btnUndoLeft->click();
        } else if (edit == "copy into the right pane") {
            w.Form()->btnRightOverWrite->click();
        } else {
            putCursor(pane, 0);
            pane->moveCursor(QTextCursor::EndOfBlock);
            QTest::keyClick(pane, Qt::Key_Return);
            QTest::keyClicks(pane, "new");
        }
        QCOMPARE(numbered(), rows);

        QVERIFY(pane->Save());
        QCOMPARE(numbered(), rows);
        QStringList fileLines = QString::fromUtf8(readFile(rightPane ? right : left)).split('\n');
        QCOMPARE(fileLines.takeLast(), QString());
        QStringList lines;
        for (int i = 0; i < fileLines.size(); ++i)
            lines << QString::number(i + 1) + ':' + fileLines.at(i);
        QStringList shownLines = numbered();
        shownLines.erase(std::remove_if(shownLines.begin(), shownLines.end(),
                             [](const QString& row) { return row.startsWith('~'); }),
            shownLines.end());
        QCOMPARE(shownLines, lines);
    }

    void undoingAnOverwriteAddsNoLine()
    {
        const QString left = file("l.txt", "a\nc\n");
        const QString right = file("r.txt", "a\nb\nc\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        w.OverwriteLeftLine();
        w.LeftEditor()->Undo();
        QCOMPARE(w.LeftEditor()->FileLines(), (QStringList{"a", "c"}));
        w.LeftEditor()->Redo();
        QCOMPARE(w.LeftEditor()->FileLines(), (QStringList{"a", "b", "c"}));
    }

    void typedLinesReachTheFile()
    {
        const QString left = file("l.txt", "a\nbb\n");
        const QString right = file("r.txt", "a\nx\nbb\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        CompareEditor* e = w.LeftEditor();
        // A new line after "a", then text in the padding row and in the last block.
        QTextCursor c(e->document()->findBlockByNumber(0));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText("\nnew");
        c = QTextCursor(e->document()->findBlockByNumber(2));
        c.insertText("typed");
        c.movePosition(QTextCursor::End);
        c.insertText("end");
        QVERIFY(e->Save());
        QCOMPARE(readFile(left), QByteArray("a\nnew\ntyped\nbb\nend\n"));
    }

    void saveFailureIsReportedAndTheEditsKept()
    {
        const QString left = file("gone/l.txt", "aa\nbb\n");
        const QString right = file("r.txt", "aa\ncc\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        w.OverwriteLeftLine();
        // The folder disappears while the file is shown.
        QVERIFY(QDir(folder + "gone").removeRecursively());
        PromptRecorder prompts;
        QVERIFY(!w.LeftEditor()->Save());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Critical);
        QCOMPARE(prompts.messages.first().title, QString("mekkel"));
        QVERIFY(w.LeftEditor()->IsModified());
        QVERIFY(!QFileInfo::exists(folder + "gone"));
    }

    void cancelInTheSaveQuestionKeepsTheEdits()
    {
        const QString left = file("l.txt", "a\n");
        const QString right = file("r.txt", "b\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 0);
        w.OverwriteLeftLine();
        PromptRecorder prompts;
        prompts.answers << QMessageBox::Cancel;
        w.RunCompare(0, 0);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().title, QString("mekkel"));
        QCOMPARE(w.LeftEditor()->document()->firstBlock().text(), QString("b"));
        prompts.answers << QMessageBox::Cancel;
        QVERIFY(!w.StoreOptionsAndAskSave());
        QCOMPARE(readFile(left), QByteArray("a\n"));
    }

    void jumpToStartLandsOnTheFileLine()
    {
        // Two lines inserted above line 3 of the left file.
        const QString left = file("l.txt", "a\nb\nc\nd\n");
        const QString right = file("r.txt", "a\nx\ny\nb\nc\nd\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        w.JumpToStart(3, true);
        const int block = w.LeftEditor()->textCursor().blockNumber();
        QCOMPARE(block, 4);
        QCOMPARE(w.LeftEditor()->textCursor().block().text(), QString("c"));
    }

    void jumpToStartWithStartLines()
    {
        const QString left = file("l.txt", "h1\nh2\nh3\nh4\nx\ny\n");
        const QString right = file("r.txt", "g1\nx\nz\n");
        CompareWidget w(left, right, true);
        w.RunCompare(4, 1);
        w.JumpToStart(5, true);
        QCOMPARE(w.LeftEditor()->textCursor().block().text(), QString("x"));
        w.JumpToStart(2, true);
        QCOMPARE(w.LeftEditor()->textCursor().block().text(), QString("h2"));
        // The margin numbers the compared lines only: "h4", just above the
        // start line, gets no number.
        QCOMPARE(w.LeftEditor()->ShownLineNumber(3), 0);
        QCOMPARE(w.LeftEditor()->ShownLineNumber(4), 5);
        // Saving the right side leaves its padding out.
        QCOMPARE(w.RightEditor()->FileLines(), (QStringList{"g1", "x", "z"}));
    }

    void autoJumpGoesToTheFirstDifference_data()
    {
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("block");
        QTest::newRow("a later line") << QByteArray("a\nb\nc\nD\n") << 3;
        // Before, the first row was passed by, and the view opened on the
        // second difference.
        QTest::newRow("the first line, and a later one") << QByteArray("A\nb\nc\nD\n") << 0;
    }

    void autoJumpGoesToTheFirstDifference()
    {
        QFETCH(QByteArray, right);
        const QString left = file("l.txt", "a\nb\nc\nd\n");
        CompareSettings::Instance()->autodifftop = true;
        CompareWidget w(left, file("r.txt", right), true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 2);
        w.JumpToStart(1, false);
        QTEST(w.LeftEditor()->textCursor().blockNumber(), "block");
    }

    void progressNeverPassesItsTotal()
    {
        QByteArray a, b;
        for (int i = 0; i < 500; ++i) {
            a += "line " + QByteArray::number(i) + "\n";
            b += (i % 7 ? "line " : "other ") + QByteArray::number(i) + "\n";
        }
        const QString left = file("l.txt", a);
        const QString right = file("r.txt", b);
        CompareWidget w(left, right, true);
        QSignalSpy total(&w, &CompareWidget::DiffTextCount);
        QSignalSpy values(&w, &CompareWidget::DiffProgressValue);
        w.RunCompare(100, 3);
        QCOMPARE(total.size(), 1);
        const int n = total.first().first().toInt();
        int previous = 0;
        for (const QList<QVariant>& v : values) {
            QVERIFY(v.first().toInt() <= n);
            QVERIFY(v.first().toInt() >= previous);
            previous = v.first().toInt();
        }
        QCOMPARE(previous, n);
    }

    // The run works on other threads and the window goes on painting: an
    // event waiting when the run starts is handled while it runs, not after.
    void theWindowIsServedDuringTheRun()
    {
        CompareWidget w(file("l.txt", "a\nb\nc\n"), file("r.txt", "a\nB\nc\n"), true);
        bool servedDuringTheRun = false;
        QTimer::singleShot(0, &w, [&] { servedDuringTheRun = !w.isEnabled(); });
        w.RunCompare(0, 0);
        QVERIFY(servedDuringTheRun);
        QVERIFY(w.isEnabled());
    }

    // What runs meanwhile cannot start a second run over the first one.
    void aRunAskedForDuringARunIsIgnored()
    {
        CompareWidget w(file("l.txt", "a\nb\n"), file("r.txt", "a\nc\n"), true);
        QSignalSpy runs(&w, &CompareWidget::DiffTextCount);
        bool asked = false;
        QTimer::singleShot(0, &w, [&] {
            asked = true;
            w.RunCompare(1, 1);
        });
        w.RunCompare(0, 0);
        QVERIFY(asked);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(w.LeftStartLine(), 0);
        QCOMPARE(w.LeftEditor()->LineNumberOfBlock(0), 1);
    }

    // Each run hands the editors new documents: they keep the editor's font
    // and tab width and what the highlighter shows, and the old ones go.
    void aNewRunKeepsTheEditorsSetUp()
    {
        CompareWidget w(file("l.txt", "a\tb\nfind me\n"), file("r.txt", "a\tB\nfind me\n"), true);
        w.RunCompare(0, 0);
        CompareEditor* editor = w.LeftEditor();
        const qreal tab = editor->tabStopDistance();
        QVERIFY(tab > 0);
        w.Form()->le_keyword->setEditText("find");
        w.Findnext();
        QPointer<QTextDocument> first = editor->document();
        w.RunCompare(0, 0);
        QVERIFY(first.isNull());
        QCOMPARE(editor->GetHighlighter()->document(), editor->document());
        QCOMPARE(editor->document()->defaultFont(), editor->font());
        QCOMPARE(editor->tabStopDistance(), tab);
        // The find word is still shown in the new document.
        const QTextBlock found = editor->document()->findBlockByNumber(1);
        QVERIFY(!found.layout()->formats().isEmpty());
        QVERIFY(editor->document()->findBlockByNumber(0).layout()->formats().isEmpty());
    }

    // A pane of a file of no language colours nothing until a find word
    // comes; then the word is coloured where it stands and where it is typed.
    void aFindWordIsColouredInAPlainTextPane()
    {
        CompareWidget w(file("l.txt", "a\nfind me\n"), file("r.txt", "a\nfind you\n"), true);
        w.RunCompare(0, 0);
        CompareEditor* editor = w.LeftEditor();
        auto coloured = [editor](int block) {
            return !editor->document()->findBlockByNumber(block).layout()->formats().isEmpty();
        };
        QVERIFY(!coloured(1));
        w.Form()->le_keyword->setEditText("find");
        w.Findnext();
        QVERIFY(coloured(1));
        QVERIFY(!coloured(0));
        QTextCursor typed(editor->document()->findBlockByNumber(0));
        typed.movePosition(QTextCursor::EndOfBlock);
        typed.insertText(" find");
        QVERIFY(coloured(0));
    }

    // Return in the keyword box searches forward, as the button beside it,
    // and so records the keyword in the history.
    void returnInTheKeywordBoxSearches()
    {
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        s->autodifftop = false;
        CompareWidget w(file("l.txt", "a\nmkword\n"), file("r.txt", "a\nb\n"), true);
        w.RunCompare(0, 0);
        QLineEdit* edit = w.Form()->le_keyword->lineEdit();
        QTest::keyClicks(edit, "mkword");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w.LeftEditor()->textCursor().selectedText(), QString("mkword"));
        QCOMPARE(s->keywordHistory->KeywordList().value(0), QString("mkword"));
        // The box lists the history once, as it stands.
        QCOMPARE(w.Form()->le_keyword->count(), s->keywordHistory->KeywordList().size());
    }

    void whitespaceOptionRecompares()
    {
        const QString left = file("l.txt", "a  b\n");
        const QString right = file("r.txt", "a\tb\n");
        CompareWidget w(left, right, true);
        w.RunCompare(0, 0);
        QVERIFY(w.LeftEditor()->HasLineDiffs());
        w.Form()->chk_whitespace->click();
        QVERIFY(!w.LeftEditor()->HasLineDiffs());
    }

    void scrollLinkCouplesTheScrollBars()
    {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "line\n";
        const QString left = file("l.txt", text);
        const QString right = file("r.txt", text);
        CompareWidget w(left, right, true);
        w.resize(800, 400);
        w.show();
        w.RunCompare(0, 0);
        QVERIFY(!w.Form()->btnUpdate->isEnabled());
        w.RightEditor()->verticalScrollBar()->setValue(40);
        QCOMPARE(w.LeftEditor()->verticalScrollBar()->value(), 40);
        w.SetScrollLink(false);
        QVERIFY(w.Form()->btnUpdate->isEnabled());
        w.RightEditor()->verticalScrollBar()->setValue(60);
        QCOMPARE(w.LeftEditor()->verticalScrollBar()->value(), 40);
    }

    void keyboardJumpsMoveBothLinkedPanes_data()
    {
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("startAtEnd");
        QTest::newRow("Ctrl+End in the left pane") << false << int(Qt::Key_End) << false;
        QTest::newRow("Ctrl+End in the right pane") << true << int(Qt::Key_End) << false;
        QTest::newRow("Ctrl+Home in the left pane") << false << int(Qt::Key_Home) << true;
        QTest::newRow("Ctrl+Home in the right pane") << true << int(Qt::Key_Home) << true;
    }

    // Before, Ctrl+End and Ctrl+Home moved only the pane they were typed in.
    void keyboardJumpsMoveBothLinkedPanes()
    {
        QFETCH(bool, fromRight);
        QFETCH(int, key);
        QFETCH(bool, startAtEnd);
        QByteArray a, b;
        for (int i = 1; i <= 300; ++i) {
            a += "line " + QByteArray::number(i) + "\n";
            b += (i == 150 ? QByteArray("changed") : "line " + QByteArray::number(i)) + "\n";
        }
        CompareWidget w(file("l.txt", a), file("r.txt", b), true);
        w.resize(900, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunCompare(0, 0);
        CompareEditor* typedIn = fromRight ? w.RightEditor() : w.LeftEditor();
        CompareEditor* other = fromRight ? w.LeftEditor() : w.RightEditor();
        putCursor(typedIn, startAtEnd ? typedIn->blockCount() - 1 : 0);
        putCursor(other, startAtEnd ? other->blockCount() - 1 : 0);
        putCursor(typedIn, 150);
        const int before = typedIn->verticalScrollBar()->value();
        typedIn->setFocus();
        QTest::keyClick(typedIn, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(typedIn->verticalScrollBar()->value() != before);
        QCOMPARE(other->verticalScrollBar()->value(), typedIn->verticalScrollBar()->value());
    }

    void currentLineViewsFollowKeyboardJumps_data()
    {
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startBlock");
        QTest::newRow("Ctrl+End in the left pane") << false << int(Qt::Key_End) << 8;
        QTest::newRow("Ctrl+End in the right pane") << true << int(Qt::Key_End) << 8;
        QTest::newRow("Ctrl+Home in the left pane") << false << int(Qt::Key_Home) << 60;
        QTest::newRow("Ctrl+Home in the right pane") << true << int(Qt::Key_Home) << 60;
    }

    // Before, a key that took the cursor out of view scrolled first, and the
    // scroll counted as the line being handled: the lines below the panes
    // kept showing the line the cursor had left, and the other pane's cursor
    // stayed there too.
    void currentLineViewsFollowKeyboardJumps()
    {
        QFETCH(bool, fromRight);
        QFETCH(int, key);
        QFETCH(int, startBlock);
        QByteArray a, b;
        for (int i = 1; i <= 69; ++i) {
            const QByteArray line = QString("%1行目 の内容").arg(i, 2, 10, QChar('0')).toUtf8();
            a += line + "\n";
            b += (i == 30 ? QByteArray("変更") : line) + "\n";
        }
        CompareWidget w(file("l.txt", a), file("r.txt", b), true);
        w.resize(900, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunCompare(0, 0);
        CompareEditor* typedIn = fromRight ? w.RightEditor() : w.LeftEditor();
        CompareEditor* other = fromRight ? w.LeftEditor() : w.RightEditor();
        typedIn->setFocus();
        putCursor(typedIn, startBlock);
        QCOMPARE(w.Form()->leftLineView->toPlainText(), w.LeftEditor()->textCursor().block().text());
        const QString before = w.Form()->leftLineView->toPlainText();
        QTest::keyClick(typedIn, Qt::Key(key), Qt::ControlModifier);
        const int block = typedIn->textCursor().blockNumber();
        QVERIFY(block != startBlock);
        QCOMPARE(other->textCursor().blockNumber(), block);
        QCOMPARE(w.Form()->leftLineView->toPlainText(), w.LeftEditor()->document()->findBlockByNumber(block).text());
        QCOMPARE(w.Form()->rightLineView->toPlainText(), w.RightEditor()->document()->findBlockByNumber(block).text());
        QVERIFY(w.Form()->leftLineView->toPlainText() != before);
    }

    void overwrittenRowsLoseTheirMarks_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("intoLeft");
        // Rows: 0 same, 1 changed, 2 only right, 3 same, 4 only left, 5 same.
        QTest::newRow("changed line, right over left") << 1 << true;
        QTest::newRow("changed line, left over right") << 1 << false;
        QTest::newRow("right-only line into the left padding") << 2 << true;
        QTest::newRow("left padding over the right-only line") << 2 << false;
        QTest::newRow("left-only line into the right padding") << 4 << false;
        QTest::newRow("right padding over the left-only line") << 4 << true;
    }

    // Before, the marks of a row stayed after its two sides had been made
    // the same, until the next run; navigation still stopped there.
    void overwrittenRowsLoseTheirMarks()
    {
        QFETCH(int, block);
        QFETCH(bool, intoLeft);
        CompareWidget w(file("l.txt", "first line\nchanged\nthe line both have\n@@@@\nlast line\n"),
            file("r.txt", "first line\nCHANGED\n####\nthe line both have\nlast line\n"), true);
        w.RunCompare(0, 0);
        auto marks = [&w](int b) {
            return QList<QList<LineDiff>>{w.LeftEditor()->LineDiffsAt(b), w.RightEditor()->LineDiffsAt(b)};
        };
        auto rows = [&w] {
            QStringList r;
            for (QTextBlock l = w.LeftEditor()->document()->begin(), rb = w.RightEditor()->document()->begin();
                 l.isValid() && rb.isValid(); l = l.next(), rb = rb.next())
                r << l.text() + "|" + rb.text();
            return r;
        };
        // The layout the rows above describe.
        QCOMPARE(rows(), (QStringList{"first line|first line", "changed|CHANGED", "|####",
                             "the line both have|the line both have", "@@@@|", "last line|last line", "|"}));
        const QList<QList<LineDiff>> atRun = marks(block);
        QVERIFY(!atRun[0].isEmpty() || !atRun[1].isEmpty());

        putCursor(w.LeftEditor(), block);
        putCursor(w.RightEditor(), block);
        if (intoLeft)
            w.OverwriteLeftLine();
        else
            w.OverwriteRightLine();
        QCOMPARE(marks(block), (QList<QList<LineDiff>>{{}, {}}));
        // The lines below the panes show the row as it is now.
        CompareEditor* target = intoLeft ? w.LeftEditor() : w.RightEditor();
        CompareLineEditor* view = intoLeft ? w.Form()->leftLineView : w.Form()->rightLineView;
        QCOMPARE(view->toPlainText(), target->textCursor().block().text());
        QVERIFY(view->difflist.isEmpty());
        // Navigation passes the row by.
        putCursor(w.LeftEditor(), block - 1);
        QVERIFY(!w.DiffNext() || w.LeftEditor()->textCursor().blockNumber() != block);

        // Undo brings the row and its marks back.
        target->Undo();
        QCOMPARE(marks(block), atRun);
        putCursor(w.LeftEditor(), block - 1);
        QVERIFY(w.DiffNext());
        QCOMPARE(w.LeftEditor()->textCursor().blockNumber(), block);
    }

    void detailLinesFollowAnEdit_data()
    {
        QTest::addColumn<bool>("inRight");
        QTest::newRow("a space typed in the left pane") << false;
        QTest::newRow("a space typed in the right pane") << true;
    }

    // Before, the lines below the panes showed the edited text with the
    // ranges the run had found in the text before the edit: a space typed
    // at the start of a line moved every mark one character off.
    void detailLinesFollowAnEdit()
    {
        QFETCH(bool, inRight);
        const QByteArray left = "same\nthe quick brown fox\nsame\n";
        const QByteArray right = "same\nthe quick red fox\nsame\n";
        CompareWidget w(file("l.txt", left), file("r.txt", right), true);
        w.resize(900, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunCompare(0, 0);
        CompareEditor* typedIn = inRight ? w.RightEditor() : w.LeftEditor();
        typedIn->setFocus();
        QTRY_VERIFY(typedIn->hasFocus());
        QCoreApplication::processEvents();
        putCursor(typedIn, 1);
        CompareLineEditor* leftView = w.Form()->leftLineView;
        CompareLineEditor* rightView = w.Form()->rightLineView;
        const QList<LineDiff> leftAtRun = leftView->difflist;
        const QList<LineDiff> rightAtRun = rightView->difflist;
        QVERIFY(!leftAtRun.isEmpty());

        QTest::keyClick(typedIn, Qt::Key_Space);
        const QString edited = QStringLiteral(" the quick %1 fox").arg(inRight ? "red" : "brown");
        QCOMPARE(typedIn->document()->findBlockByNumber(1).text(), edited);
        QCOMPARE((inRight ? rightView : leftView)->toPlainText(), edited);

        // The ranges are those a new run of the edited texts finds.
        const QByteArray typed = " the quick " + QByteArray(inRight ? "red" : "brown") + " fox";
        CompareWidget again(file("l2.txt", inRight ? left : QByteArray(left).replace("the quick brown fox", typed)),
            file("r2.txt", inRight ? QByteArray(right).replace("the quick red fox", typed) : right), true);
        again.RunCompare(0, 0);
        putCursor(again.LeftEditor(), 1);
        const QList<LineDiff> leftFresh = again.Form()->leftLineView->difflist;
        const QList<LineDiff> rightFresh = again.Form()->rightLineView->difflist;
        QVERIFY(leftFresh != leftAtRun || rightFresh != rightAtRun);
        QCOMPARE(leftView->difflist, leftFresh);
        QCOMPARE(rightView->difflist, rightFresh);

        // Undone, the row shows the run's ranges again.
        typedIn->Undo();
        QCOMPARE(leftView->difflist, leftAtRun);
        QCOMPARE(rightView->difflist, rightAtRun);
    }

    // A binary file's changed lines are not compared character by
    // character: its bytes compared one by one took seconds for a file of
    // 150 KB, only to mark characters that mean nothing. Two changes in a
    // line come out as one range.
    void binaryFilesAreNotComparedByCharacters()
    {
        QByteArray a, b;
        for (int i = 0; i < 20; ++i) {
            const QByteArray line = "rec" + QByteArray::number(100 + i) + QByteArray(4, '\0') + "\x01\x02payload\xff\n";
            a += line;
            b += i == 2 || i == 17 ? QByteArray(line).replace("payload", "pxyloax") : line;
        }
        CompareWidget w(file("l.bin", a), file("r.bin", b), true);
        PromptRecorder prompts;
        w.RunCompare(0, 0);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("バイナリ")));
        for (int block : {2, 17}) {
            QCOMPARE(w.LeftEditor()->LineDiffsAt(block).size(), 1);
            QCOMPARE(w.RightEditor()->LineDiffsAt(block).size(), 1);
        }
        // The same lines as text are compared by characters.
        CompareWidget text(file("l.txt", QByteArray(a).replace('\0', ' ')), file("r.txt", QByteArray(b).replace('\0', ' ')), true);
        text.RunCompare(0, 0);
        QCOMPARE(text.LeftEditor()->LineDiffsAt(2).size(), 2);
    }

    void reloadFollowsTheAutoJump_data()
    {
        QTest::addColumn<bool>("autoJump");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("block");
        const QByteArray left = "a\nb\nc\nd\ne\n";
        QTest::newRow("ticked") << true << QByteArray("a\nb\nc\nD\ne\n") << 3;
        QTest::newRow("ticked, first line differs") << true << QByteArray("A\nb\nc\nD\ne\n") << 0;
        QTest::newRow("ticked, no difference") << true << left << 0;
        QTest::newRow("not ticked") << false << QByteArray("a\nb\nc\nD\ne\n") << 0;
    }

    // Before, a reload always put the cursor on the first row, whatever the
    // auto-jump box said.
    void reloadFollowsTheAutoJump()
    {
        QFETCH(bool, autoJump);
        QFETCH(QByteArray, right);
        QFETCH(int, block);
        CompareWidget w(file("l.txt", "a\nb\nc\nd\ne\n"), file("r.txt", right), true);
        w.RunCompare(0, 0);
        w.Form()->chk_autodifftop->setChecked(autoJump);
        putCursor(w.LeftEditor(), 4);
        w.Form()->btnReLoad->click();
        QCOMPARE(w.LeftEditor()->textCursor().blockNumber(), block);
    }

    void recompareAtTheCursorsFollowsTheAutoJump_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("autoJump");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("cursor");  // the row both cursors are on
        QTest::addColumn<int>("block");
        const QByteArray later = "a  b\nb\nc\nD\ne\n";
        QTest::newRow("update, ticked") << "update" << true << later << 1 << 3;
        // Rows above the cursors are the head of the run: not compared.
        QTest::newRow("update, ticked, the head differs")
            << "update" << true << QByteArray("A  b\nb\nc\nD\ne\n") << 1 << 3;
        QTest::newRow("update, ticked, no difference") << "update" << true << QByteArray("a  b\nb\nc\nd\ne\n") << 1 << 0;
        QTest::newRow("update, not ticked") << "update" << false << later << 2 << 2;
        // Ignoring white space leaves the later line the first difference.
        const QByteArray tabbed = "a\tb\nb\nc\nD\ne\n";
        QTest::newRow("white space box, ticked") << "whitespace" << true << tabbed << 0 << 3;
        QTest::newRow("white space box, not ticked") << "whitespace" << false << tabbed << 0 << 0;
    }

    // Update and the white space box compare again from the cursors' lines
    // and then jump as a reload does.
    void recompareAtTheCursorsFollowsTheAutoJump()
    {
        QFETCH(QString, control);
        QFETCH(bool, autoJump);
        QFETCH(QByteArray, right);
        QFETCH(int, cursor);
        QFETCH(int, block);
        CompareWidget w(file("l.txt", "a  b\nb\nc\nd\ne\n"), file("r.txt", right), true);
        w.RunCompare(0, 0);
        w.Form()->chk_autodifftop->setChecked(autoJump);
        // Update is offered only with the panes unlinked, each at its own line.
        w.SetScrollLink(false);
        putCursor(w.LeftEditor(), cursor);
        putCursor(w.RightEditor(), cursor);
        if (control == "update")
            w.Form()->btnUpdate->click();
        else
            w.Form()->chk_whitespace->click();
        QCOMPARE(w.LeftStartLine(), cursor);
        QCOMPARE(w.LeftEditor()->textCursor().blockNumber(), block);
    }

    void recompareStartsAtTheCursorsLines_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("row");  // the row both cursors are on
        QTest::addColumn<int>("leftStart");
        QTest::addColumn<int>("rightStart");
        QTest::newRow("a padding row, a line above it")
            << QByteArray("a\nb\nd") << QByteArray("a\nb\nc\nd") << 2 << 1 << 2;
        QTest::newRow("a padding row under the first line")
            << QByteArray("a\nc\nd") << QByteArray("a\nb\nc\nd") << 1 << 1 << 1;
        QTest::newRow("a padding row under the first line, the last line below it")
            << QByteArray("a\nc") << QByteArray("a\nb\nc") << 1 << 1 << 1;
    }

    // Update compares again from the lines of the cursors' rows: a padding
    // row stands for the line above it, and under the first line for the
    // line below it.
    void recompareStartsAtTheCursorsLines()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, row);
        CompareWidget w(file("l.txt", left), file("r.txt", right), true);
        w.RunCompare(0, 0);
        w.SetScrollLink(false);
        putCursor(w.LeftEditor(), row);
        putCursor(w.RightEditor(), row);
        w.Form()->btnUpdate->click();
        QTEST(w.LeftStartLine(), "leftStart");
        QTEST(w.RightStartLine(), "rightStart");
    }

    void externalCompareButtonNamesNoWindowsProgram()
    {
        CompareWidget w(file("l.txt", "a\n"), file("r.txt", "a\n"), true);
        QCOMPARE(w.Form()->btnWinMerge->text(), QString("外部ツールで比較"));
    }

    void panesShowTheEditorsFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the default font") << QString();
        QTest::newRow("a proportional font") << "DejaVu Sans";
    }

    // Before, the panes took the settings font as it stood, with a default
    // of their own: "\\" and '"' came out as the yen sign and a curly quote
    // where the editor showed them plainly.
    void panesShowTheEditorsFont()
    {
        QFETCH(QString, family);
        CompareSettings* s = CompareSettings::Instance();
        if (!family.isEmpty())
            s->font_text.setFamily(family);
        QCOMPARE(Settings::Instance()->font_text.family(), QString("Ricty Diminished"));
        if (family.isEmpty())
            QCOMPARE(s->font_text.family(), Settings::Instance()->font_text.family());
        const QFont shown = fixedPitchFont(s->font_text);
        QVERIFY(fontIsFixedPitch(shown));
        CompareWidget w(file("l.txt", "C:\\dir \"q\"\n"), file("r.txt", "a\n"), true);
        w.RunCompare(0, 0);
        for (QWidget* pane : {static_cast<QWidget*>(w.LeftEditor()), static_cast<QWidget*>(w.RightEditor()),
                 static_cast<QWidget*>(w.Form()->leftLineView), static_cast<QWidget*>(w.Form()->rightLineView)})
            QCOMPARE(pane->font().family(), shown.family());
        QTRY_COMPARE(w.LeftSmallView()->font().family(), shown.family());
    }

    void filesNotReadAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saveable");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("binary") << "binary" << true;
    }

    // Before, a missing file compared as empty and a binary one as boxes
    // without a word, and a FIFO hung the program.
    void filesNotReadAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saveable);
        const QString left = file("l.txt", "a\n");
        const QString right = folder + "r.txt";
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(right).constData(), 0600) == 0);
        else if (kind == "binary")
            QVERIFY(writeFile(right, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0abc", 19)));
        CompareWidget w(left, right, true);
        PromptRecorder prompts;
        w.RunCompare(0, 0);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Warning);
        QVERIFY2(prompts.messages.first().text.contains(right), qPrintable(prompts.messages.first().text));
        QVERIFY(!prompts.messages.first().text.contains(left));
        QVERIFY(w.Form()->btnLeftSave->isEnabled());
        QCOMPARE(w.Form()->btnRightSave->isEnabled(), saveable);
        QCOMPARE(w.RightEditor()->Saveable(), saveable);
    }

    // A file with a line longer than the editors can lay out (two such
    // files took minutes and gigabytes before they showed) is refused with
    // the editor's message before anything is compared: its pane shows
    // nothing of it and is never saved, the other pane its own file.
    void aFileWithALineTooLongIsRefused()
    {
        const LineLimit::Override limit(6);
        const QString left = file("l.txt", "abc\ndef\n");
        const QString right = file("r.txt", "abc\n1234567\n");
        CompareWidget w(left, right, true);
        PromptRecorder prompts;
        w.RunCompare(0, 0);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Warning);
        QVERIFY2(prompts.messages.first().text.startsWith(LineLimit::loadRefusal(right)),
            qPrintable(prompts.messages.first().text));
        QCOMPARE(w.RightEditor()->document()->toPlainText().trimmed(), QString());
        QCOMPARE(w.LeftEditor()->document()->toPlainText().trimmed(), QString("abc\ndef"));
        QVERIFY(!w.Form()->btnRightSave->isEnabled());
        QVERIFY(!w.RightEditor()->Saveable());
        QVERIFY(w.Form()->btnLeftSave->isEnabled());
    }

    // A pane whose file was not read stands for nothing on the disk: a save
    // would replace what it never showed.
    void aPaneWhoseFileWasNotReadIsNotSaved()
    {
        const QString left = file("l.txt", "a\n");
        const QString right = folder + "r.txt";
        QVERIFY(::mkfifo(QFile::encodeName(right).constData(), 0600) == 0);
        CompareWidget w(left, right, true);
        PromptRecorder prompts;
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 0);
        putCursor(w.RightEditor(), 0);
        w.OverwriteRightLine();
        prompts.messages.clear();
        QVERIFY(!w.RightEditor()->Save());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Critical);
        QVERIFY(prompts.messages.first().text.contains(right));
        QVERIFY(w.RightEditor()->IsModified());
        struct stat info;
        QVERIFY(::lstat(QFile::encodeName(right).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }

    // A pane's save asks what the editor's save asks, No by default, and
    // writes only after a Yes: a file without write bits (as root; an
    // ordinary user is refused), a file with another hard link, a file in a
    // folder closed to new files (rewritten in place).
    // The pane of a read-only file is read-only from the start, as the
    // editor's tab of one: no key, paste, drop, input method or overwrite
    // button changes it; the other pane stays editable.
    void aReadOnlyFilesPaneTakesNoEdit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typing") << "type";
        QTest::newRow("backspace") << "backspace";
        QTest::newRow("paste") << "paste";
        QTest::newRow("drop") << "drop";
        QTest::newRow("input method") << "input method";
        QTest::newRow("overwrite button") << "overwrite";
        QTest::newRow("overwrite-and-next button") << "overwrite next";
    }

    void aReadOnlyFilesPaneTakesNoEdit()
    {
        QFETCH(QString, how);
        const QString left = file("l.txt", "same\nnew\n");
        const QString right = file("r.txt", "same\nold\n");
        QCOMPARE(::chmod(QFile::encodeName(right).constData(), 0444), 0);
        CompareWidget w(left, right, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunCompare(0, 0);
        CompareEditor* e = w.RightEditor();
        putCursor(w.LeftEditor(), 1);
        putCursor(e, 1);
        QTextCursor end = e->textCursor();
        end.movePosition(QTextCursor::EndOfBlock);
        e->setTextCursor(end);
        e->setFocus();
        const QString before = e->toPlainText();

        if (how == "type") {
            QTest::keyClicks(e, "xyz");
            QTest::keyClick(e, Qt::Key_Return);
        } else if (how == "backspace") {
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Delete);
        } else if (how == "paste") {
            QApplication::clipboard()->setText("pasted");
            e->paste();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (how == "drop") {
            QMimeData data;
            data.setText("dropped");
            const QPoint at = e->cursorRect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e->viewport(), &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e->viewport(), &drop);
        } else if (how == "input method") {
            QInputMethodEvent preedit("にほん", {});
            QApplication::sendEvent(e, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8("日本"));
            QApplication::sendEvent(e, &commit);
        } else {
            QAbstractButton* button = w.findChild<QAbstractButton*>(how == "overwrite" ? "btnRightOverWrite" : "btnRightOverWriteNext");
            QVERIFY(button);
            const bool enabled = button->isEnabled();
            if (enabled)
                button->click();
            w.OverwriteRightLine();
            QVERIFY(!enabled);
        }
        QCOMPARE(e->toPlainText(), before);
        QVERIFY(!e->IsModified());
        QVERIFY(e->isReadOnly());
        QVERIFY(!w.LeftEditor()->isReadOnly());
        // The other way, into the writable pane, still copies.
        w.OverwriteLeftLine();
        QCOMPARE(w.LeftEditor()->document()->findBlockByNumber(1).text(), QString("old"));
    }

    void aPaneSaveAsksWhatTheEditorsSaveAsks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("told");  // the kind of box
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("written");
        const int question = int(Prompt::Question);
        QTest::newRow("no write bits, No") << "read-only" << int(QMessageBox::No) << question << "読み取り専用" << false;
        QTest::newRow("no write bits, Yes") << "read-only" << int(QMessageBox::Yes) << question << "読み取り専用" << true;
        QTest::newRow("no write bits, an ordinary user")
            << "user's read-only" << int(QMessageBox::Yes) << int(Prompt::Critical) << "書き込み禁止" << false;
        QTest::newRow("another hard link, No") << "hard link" << int(QMessageBox::No) << question << "ハードリンク" << false;
        QTest::newRow("another hard link, Yes") << "hard link" << int(QMessageBox::Yes) << question << "ハードリンク" << true;
        QTest::newRow("folder closed to new files, No")
            << "closed folder" << int(QMessageBox::No) << question << "直接書き換え" << false;
        QTest::newRow("folder closed to new files, Yes")
            << "closed folder" << int(QMessageBox::Yes) << question << "直接書き換え" << true;
    }

    void aPaneSaveAsksWhatTheEditorsSaveAsks()
    {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        QFETCH(int, told);
        QFETCH(QString, said);
        QFETCH(bool, written);
        const ClosedFolder closed;
        if (!closed.made())
            QSKIP("only root can make files of another user and write a file without write bits");
        const QString left = file("l.txt", "same\nnew\n");
        const QByteArray previous("same\nold\n");
        QString path;
        bool asNobody = false;
        if (kind == "read-only" || kind == "hard link") {
            path = file("r.txt", previous);
            if (kind == "hard link")
                QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "other.txt").constData()), 0);
        } else if (kind == "user's read-only") {
            QVERIFY(closed.addUsersFolder("own"));
            QVERIFY(closed.addUsersFile("own/r.txt", previous));
            path = closed.path() + "/own/r.txt";
            asNobody = true;
        } else {
            QVERIFY(closed.addUsersFile("r.txt", previous));
            path = closed.path() + "/r.txt";
            asNobody = true;
        }
        const QString fileFolder = QFileInfo(path).path();
        const QStringList before = entries(fileFolder);

        CompareWidget w(left, path, true);
        w.RunCompare(0, 0);
        putCursor(w.LeftEditor(), 1);
        putCursor(w.RightEditor(), 1);
        w.OverwriteRightLine();
        // A pane of a read-only file takes no edit: the file lost its write
        // bits after it was read.
        if (kind == "read-only" || kind == "user's read-only")
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        PromptRecorder prompts;
        prompts.answers << QMessageBox::StandardButton(answer);
        bool saved = false;
        {
            std::optional<ActingAsNobody> nobody;
            if (asNobody)
                QVERIFY(nobody.emplace().acting());
            saved = w.RightEditor()->Save();
        }
        QCOMPARE(prompts.messages.size(), 1);
        const Prompt::Message& message = prompts.messages.first();
        QCOMPARE(int(message.kind), told);
        QCOMPARE(message.title, QString("mekkel"));
        QVERIFY2(message.text.contains(said) && message.text.contains(path), qPrintable(message.text));
        if (message.kind == Prompt::Question)
            QCOMPARE(message.defaultButton, QMessageBox::No);
        QCOMPARE(saved, written);
        QCOMPARE(w.RightEditor()->IsModified(), !written);
        QCOMPARE(readFile(path), written ? QByteArray("same\nnew\n") : previous);
        if (!written) {
            QCOMPARE(entries(fileFolder), before);
        } else if (kind == "read-only") {
            // The file keeps its bits; the previous text is in its backup.
            QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                QFileDevice::Permissions());
            QCOMPARE(readFile(path + ".bak.1"), previous);
        } else if (kind == "hard link") {
            QCOMPARE(readFile(folder + "other.txt"), previous);
        } else {
            // Rewritten where it is: no copy, and no backup beside it.
            QCOMPARE(entries(fileFolder), before);
        }
    }

    void aPaneSaveAsksAboutWhatItsReadFound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("meanwhile");  // another program's write after the read
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QByteArray>("after");
        // Past the part that detection reads, so the file is UTF-8.
        const QByteArray text = QByteArray("a\n") + QByteArray("日本語\n").repeated(3000);
        QTest::newRow("undecoded byte, No") << text + "\xff\n" << QByteArray() << int(QMessageBox::No) << "U+FFFD"
                                            << text + "\xff\n";
        QTest::newRow("undecoded byte, Yes") << text + "\xff\n" << QByteArray() << int(QMessageBox::Yes) << "U+FFFD"
                                             << text + "\xef\xbf\xbd\n";
        QTest::newRow("changed by another program, No")
            << QByteArray("same\nold\n") << QByteArray("same\nother text\n") << int(QMessageBox::No) << "他のソフトで変更"
            << QByteArray("same\nother text\n");
        QTest::newRow("changed by another program, Yes")
            << QByteArray("same\nold\n") << QByteArray("same\nother text\n") << int(QMessageBox::Yes) << "他のソフトで変更"
            << QByteArray("same\nold\n");
        QTest::newRow("mixed line breaks, No") << QByteArray("same\r\nold\nthird\r\n") << QByteArray()
                                               << int(QMessageBox::No) << "改行コードが混在"
                                               << QByteArray("same\r\nold\nthird\r\n");
        QTest::newRow("mixed line breaks, Yes") << QByteArray("same\r\nold\nthird\r\n") << QByteArray()
                                                << int(QMessageBox::Yes) << "改行コードが混在"
                                                << QByteArray("same\r\nold\r\nthird\r\n");
    }

    // What the read found and the editor's save would ask about, a pane's
    // save asks about too, No by default: bytes that did not decode,
    // another program's change since the read, line breaks of several kinds.
    void aPaneSaveAsksAboutWhatItsReadFound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, meanwhile);
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(QByteArray, after);
        const QString path = file("r.txt", bytes);
        CompareWidget w(file("l.txt", "same\n"), path, true);
        w.RunCompare(0, 0);
        if (!meanwhile.isEmpty())
            QVERIFY(writeFile(path, meanwhile));
        PromptRecorder prompts;
        prompts.answers << QMessageBox::StandardButton(answer);
        const bool saved = w.RightEditor()->Save();
        QCOMPARE(prompts.messages.size(), 1);
        const Prompt::Message& message = prompts.messages.first();
        QVERIFY2(message.text.contains(said) && message.text.contains(path), qPrintable(message.text));
        QCOMPARE(message.defaultButton, QMessageBox::No);
        QCOMPARE(saved, answer == QMessageBox::Yes);
        QCOMPARE(readFile(path), after);
        if (saved) {
            // Asked once: the file now holds what the pane shows.
            QVERIFY(w.RightEditor()->Save());
            QCOMPARE(prompts.messages.size(), 1);
        }
    }

    // At tab width 8 the tab after seven characters is one column wide; its
    // mark stays in that column, on an unchanged and on a changed row.
    void tabMarkStaysInItsCell_data()
    {
        QTest::addColumn<QByteArray>("right");
        QTest::newRow("unchanged row") << QByteArray("xyz1234\tかきくけこ\nb\n");
        QTest::newRow("changed row") << QByteArray("xyz1234\tかきくけさ\nb\n");
    }

    void tabMarkStaysInItsCell()
    {
        QFETCH(QByteArray, right);
        CompareSettings* s = CompareSettings::Instance();
        s->tabcolm = 8;
        s->zenspc = false;
        CompareWidget w(file("l.txt", "xyz1234\tかきくけこ\na\n"), file("r.txt", right), true);
        w.RunCompare(0, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (CompareEditor* e : {w.LeftEditor(), w.RightEditor()}) {
            putCursor(e, 1);
            const QRect tabCell = characterCell(e, 7);
            QVERIFY2(tabCell.width() < 2 * characterCell(e, 0).width(), "the tab is one column wide");
            const auto showTabMarks = [s](bool on) { s->tab = on; };
            QVERIFY(marksChange(e, tabCell, showTabMarks));
            QVERIFY(!marksChange(e, characterCell(e, 8), showTabMarks));
        }
    }
};

QTEST_MAIN(TestCompareWidget)
#include "tst_comparewidget.moc"

#include "compare/compareeditor.h"
#include "compare/comparelineeditor.h"
#include "compare/comparewidget.h"
#include "compare/comparewidgetform.h"
#include "comparetestenv.h"
#include "common/dropat.h"
#include "common/dropelsewhere.h"
#include "common/files.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QtTest>

#include <memory>

// Selected lines of a compare pane dragged out of it, up onto the window
// around it, where the target reports the drop as a move; what is dropped
// onto a pane; and the current-line views below the panes and the file-name
// fields above them, which show text and take no input.
class TestComparePaneDrag : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompareTestEnv> env;

    // The pane's lines 2 to 4 selected.
    static void selectThreeLines(CompareEditor* pane)
    {
        QTextCursor c(pane->document()->findBlockByNumber(1));
        c.setPosition(pane->document()->findBlockByNumber(3).position() + 2, QTextCursor::KeepAnchor);
        pane->setTextCursor(c);
    }

    // The two texts compared in a shown window; null when it did not show.
    std::unique_ptr<CompareWidget> compared(const QByteArray& left, const QByteArray& right)
    {
        const QString folder = env->path();
        if (!writeFile(folder + "l.txt", left) || !writeFile(folder + "r.txt", right))
            return nullptr;
        auto w = std::make_unique<CompareWidget>(folder + "l.txt", folder + "r.txt", true);
        w->resize(900, 600);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        w->RunCompare(0, 0);
        return w;
    }

private slots:
    void init() { env = std::make_unique<CompareTestEnv>(); }
    void cleanup() { env.reset(); }

    void dragOutOfAPaneCopies_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("left pane") << false;
        QTest::newRow("right pane") << true;
    }
    // The text stays in the pane, which is not modified; the press makes
    // that one drag, and the moves after it (the drag took the release)
    // start no other. The pane then takes a click and a key as ever.
    void dragOutOfAPaneCopies()
    {
        QFETCH(bool, right);
        const std::unique_ptr<CompareWidget> shown = compared("one\ntwo\nthree\nfour\nfive\n", "one\ntwo\nthree\nfour\nsix\n");
        QVERIFY(shown);
        CompareWidget& w = *shown;
        CompareEditor* pane = right ? w.RightEditor() : w.LeftEditor();
        const QString before = pane->toPlainText();
        selectThreeLines(pane);
        const QTextCursor selection = pane->textCursor();

        DropElsewhere target;
        dragOutOfTheTop(pane, characterPoint(pane, pane->document()->findBlockByNumber(2).position() + 1));
        QCOMPARE(target.texts, QStringList{"two\nthree\nfo"});
        QCOMPARE(dragsOf(pane), 1);
        QCOMPARE(pane->toPlainText(), before);
        QVERIFY(!pane->IsModified());
        QCOMPARE(pane->textCursor().anchor(), selection.anchor());
        QCOMPARE(pane->textCursor().position(), selection.position());

        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, characterPoint(pane, 1));
        QTest::keyClicks(pane, "X");
        QCOMPARE(pane->document()->firstBlock().text(), QString("oXne"));
        QCOMPARE(target.texts.size(), 1);
    }

    void dropOntoAPaneIsRefused_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("dropped");
        // The pane's own selection, dropped further down the same pane.
        QTest::newRow("left selection within the left pane") << false << "own selection";
        QTest::newRow("right selection within the right pane") << true << "own selection";
        // A file manager offers a file as its address and its path as text.
        QTest::newRow("file with its path as text, left") << false << "file";
        QTest::newRow("file with its path as text, right") << true << "file";
        QTest::newRow("the other pane's selection") << true << "other pane";
    }
    // No drop changes a pane: a selection dragged within it is not put
    // there a second time, and a file's path is never typed into it.
    void dropOntoAPaneIsRefused()
    {
        QFETCH(bool, right);
        QFETCH(QString, dropped);
        const std::unique_ptr<CompareWidget> shown = compared("one\ntwo\nthree\nfour\nfive\n", "one\ntwo\nthree\nfour\nsix\n");
        QVERIFY(shown);
        CompareWidget& w = *shown;
        CompareEditor* pane = right ? w.RightEditor() : w.LeftEditor();
        CompareEditor* other = right ? w.LeftEditor() : w.RightEditor();
        const QString before = pane->toPlainText();

        QMimeData mime;
        if (dropped == "file") {
            const QString path = env->path() + "l.txt";
            mime.setUrls({QUrl::fromLocalFile(path)});
            mime.setText(path);
        } else {
            CompareEditor* from = dropped == "own selection" ? pane : other;
            selectThreeLines(from);
            mime.setText(from->textCursor().selection().toPlainText());
        }
        const QPoint lastLine = characterPoint(pane, pane->document()->findBlockByNumber(4).position() + 1);
        QVERIFY(!dropAt(pane->viewport(), lastLine, &mime));
        QCOMPARE(pane->toPlainText(), before);
        QVERIFY(!pane->IsModified());
    }

    // The views below the panes show the cursor lines, the fields above the
    // panes the compared files: none takes input, and none turns the input
    // method on.
    void shownTextTakesNoInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        for (const char* field : {"leftLineView", "le_filename1", "le_filename2"}) {
            for (const char* input : {"typing", "Backspace", "Ctrl+V", "input method", "text dropped", "file dropped"})
                QTest::addRow("%s, %s", field, input) << field << input;
        }
    }
    void shownTextTakesNoInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        const std::unique_ptr<CompareWidget> shown = compared("one\ntwo\n", "one\nsix\n");
        QVERIFY(shown);
        CompareWidget& w = *shown;
        w.LeftEditor()->ReportCurrentLine();
        QWidget* view = w.findChild<QWidget*>(field);
        QVERIFY(view);
        auto* lineEdit = qobject_cast<QLineEdit*>(view);
        auto* plainEdit = qobject_cast<QPlainTextEdit*>(view);
        const auto text = [&] { return lineEdit ? lineEdit->text() : plainEdit->toPlainText(); };
        const QString before = text();
        QVERIFY(!before.isEmpty());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End);
        QApplication::clipboard()->setText("pasted");
        QMimeData mime;
        if (input == "typing") {
            QTest::keyClicks(view, "zz");
        } else if (input == "Backspace") {
            QTest::keyClick(view, Qt::Key_Backspace);
        } else if (input == "Ctrl+V") {
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        } else if (input == "input method") {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QApplication::sendEvent(view, &query);
            QVERIFY(!query.value(Qt::ImEnabled).toBool());
            QInputMethodEvent commit(QString(), {});
            commit.setCommitString("入力");
            QApplication::sendEvent(view, &commit);
        } else {
            if (input == "file dropped")
                mime.setUrls({QUrl::fromLocalFile(env->path() + "l.txt")});
            mime.setText(input == "file dropped" ? env->path() + "l.txt" : QString("dropped"));
            QWidget* area = plainEdit ? plainEdit->viewport() : view;
            const QPoint at = plainEdit ? characterPoint(plainEdit, 1) : view->rect().center();
            QVERIFY(!dropAt(area, at, &mime));
        }
        QCOMPARE(text(), before);
        QVERIFY(!w.LeftEditor()->IsModified());
        QVERIFY(!w.RightEditor()->IsModified());
    }

    // The line's selection dragged out, where the target takes it as a
    // move, stays in the view.
    void dragOutOfTheCurrentLineViewCopies()
    {
        const std::unique_ptr<CompareWidget> shown = compared("one two\n", "one six\n");
        QVERIFY(shown);
        CompareWidget& w = *shown;
        w.LeftEditor()->ReportCurrentLine();
        CompareLineEditor* view = w.Form()->leftLineView;
        QTextCursor c(view->document());
        c.setPosition(4);
        c.setPosition(7, QTextCursor::KeepAnchor);
        view->setTextCursor(c);
        DropElsewhere target;
        dragOutOfTheTop(view, characterPoint(view, 5));
        QCOMPARE(target.texts, QStringList{"two"});
        QCOMPARE(view->toPlainText(), QString("one two"));
    }
};

QTEST_MAIN(TestComparePaneDrag)
#include "tst_comparepanedrag.moc"

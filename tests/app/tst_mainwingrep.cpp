// The Auto Grep panel in the main window: a hit opens its file in the right
// tab at the right place, and the commands that search with the panel.

#include "common/dropat.h"
#include "common/mainwinfixture.h"
#include "search/greppanel.h"
#include "search/grepeditor.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUrl>

class TestMainWinGrep : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    static bool search(GrepPanel* panel, const QString& folder, const QString& keyword)
    {
        panel->findChild<QPlainTextEdit*>(QStringLiteral("pltePath"))->setPlainText(folder);
        panel->SetKeyword(keyword);
        QSignalSpy done(panel, &GrepPanel::searchDone);
        panel->GrepSearch();
        return done.wait(20000) || done.count() > 0;
    }

    // Searches folder for keyword once the window's first load has ended,
    // then shows the window with the panel, the focus in the normal view.
    static bool searchInShownWindow(MainWin& win, const QString& folder, const QString& keyword)
    {
        GrepPanel* panel = win.GetGrepPanel();
        if (panel->IsBusy() && !QTest::qWaitFor([&] { return !panel->IsBusy(); }, 20000))
            return false;
        if (!search(panel, folder, keyword))
            return false;
        win.findChild<QDockWidget*>(QStringLiteral("dockWidget"))->show();
        win.show();
        if (!QTest::qWaitForWindowActive(&win))
            return false;
        panel->NormalView()->setFocus();
        return QTest::qWaitFor([&] { return panel->NormalView()->hasFocus(); });
    }

    // Puts the normal view's cursor on the hit line that starts with prefix
    // below the file line of path; false when there is none.
    static bool moveOntoHit(GrepPanel* panel, const QString& path, const QString& prefix)
    {
        GrepEditor* view = panel->NormalView();
        bool inFile = false;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().startsWith(QStringLiteral("::")))
                inFile = b.text().mid(2) == path;
            else if (inFile && b.text().startsWith(prefix)) {
                view->setTextCursor(QTextCursor(b));
                return true;
            }
        }
        return false;
    }

    // Puts the normal view's cursor on the file line of path.
    static bool moveOntoFileLine(GrepPanel* panel, const QString& path)
    {
        GrepEditor* view = panel->NormalView();
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text() == QStringLiteral("::") + path) {
                view->setTextCursor(QTextCursor(b));
                return true;
            }
        }
        return false;
    }

    // Puts the current editor's cursor at position and runs the command;
    // true when the one search it starts has ended.
    static bool runAtCursor(MainWin& win, int position, const char* command)
    {
        TextEdit* editor = win.GetCurrentTextEdit();
        QTextCursor c = editor->textCursor();
        c.setPosition(position);
        editor->setTextCursor(c);
        QSignalSpy done(win.GetGrepPanel(), &GrepPanel::searchDone);
        win.Action(command)->trigger();
        return (done.wait(20000) || done.count() > 0) && done.count() == 1;
    }

private slots:
    void initTestCase()
    {
        loadTestSettings();
        Settings::Instance()->replace_case = true;
    }

    void hitOpensTheRightTabAtTheRightPlace()
    {
        const QString a = files.make("tree/a.txt", "one\ntwo target\n");
        const QString b = files.make("tree/sub/b.txt", "x\ny\n\t\ttarget here\n");
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        GrepPanel* panel = win.GetGrepPanel();
        QVERIFY(panel);
        QVERIFY(!panel->IsBusy() || QTest::qWaitFor([&] { return !panel->IsBusy(); }, 20000));
        QVERIFY(search(panel, files.path() + "/tree", "target"));

        // A file not open yet: a new tab, cursor on the hit.
        QVERIFY(moveOntoHit(panel, b, QStringLiteral("      3:")));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        TextEdit* editor = win.GetCurrentTextEdit();
        QCOMPARE(editor->GetFileName(), b);
        QCOMPARE(lineColumn(editor).first, 3);
        QCOMPARE(editor->textCursor().positionInBlock(), 2);   // after the two tabs

        // A file open in a tab: that tab becomes current, no new tab.
        QVERIFY(moveOntoHit(panel, a, QStringLiteral("      2:")));
        QCOMPARE(win.GetTabCount(), 2);
        editor = win.GetCurrentTextEdit();
        QCOMPARE(editor->GetFileName(), a);
        QCOMPARE(lineColumn(editor).first, 2);
        QCOMPARE(editor->textCursor().positionInBlock(), 4);
    }

    // Walking the results with the keyboard: each file comes up at its hit,
    // and the focus stays in the result view for the next key.
    void walkingTheHitsKeepsTheFocusInTheResultView()
    {
        const QString a = files.make("walk/a.txt", "one\ntwo target\n");
        const QString b = files.make("walk/b.txt", "target\n");
        const QString c = files.make("walk/c.txt", "target c\n");
        MainWin win;
        QSignalSpy switched(win.GetTabWidget(), &TabWidget::currentTabChanged);
        QVERIFY(openAndWait(&win, a));
        QVERIFY(openAndWait(&win, c));
        // The tab widget reports the switch to c a moment late; it is in
        // before the walk starts.
        QTRY_VERIFY(!switched.isEmpty() && switched.last().at(0).toInt() == 1);
        switched.clear();
        QVERIFY(searchInShownWindow(win, files.path() + "/walk", "target"));
        GrepPanel* panel = win.GetGrepPanel();
        GrepEditor* view = panel->NormalView();

        // A file not open yet opens in a new tab.
        QVERIFY(moveOntoFileLine(panel, b));
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == 3 && win.IsLoadFinished(); }, 10000));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), b);
        QTRY_COMPARE(switched.count(), 1);
        QVERIFY(view->hasFocus());

        // A file open in another tab becomes current.
        QVERIFY(moveOntoHit(panel, a, QStringLiteral("      2:")));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), a);
        QTRY_COMPARE(switched.count(), 2);
        QVERIFY(view->hasFocus());

        // The user's own tab switch still gives the editor the focus.
        win.SetCurrentTab(1);
        QTRY_COMPARE(switched.count(), 3);
        QTRY_VERIFY(win.GetCurrentTextEdit()->hasFocus());
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), c);
    }

    // With the focus in the result list, the clipboard keys and typing work
    // on the list, not on the tab of the hit it previews; the list's lines
    // open what they say when the cursor comes onto them, also a line
    // number the user typed over.
    void theResultListIsEditedWithItsKeys()
    {
        const QString a = files.make("edit/a.txt", "target one\ntwo\ntarget three\n");
        // The window's own commands on the keys, as the shipped key file has them.
        appDir.write("tavrin.key", "[shortcuts]\ncopyAct=Ctrl+C\ncutAct=Ctrl+X\npasteAct=Ctrl+V\nundoAct=Ctrl+Z\n");
        MainWin win;
        QFile::remove(appDir.path() + "tavrin.key");
        QCOMPARE(win.Action("pasteAct")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QVERIFY(openAndWait(&win, a));
        QVERIFY(searchInShownWindow(win, files.path() + "/edit", "target"));
        GrepPanel* panel = win.GetGrepPanel();
        GrepEditor* view = panel->NormalView();
        TextEdit* editor = win.GetCurrentTextEdit();
        const QString tabText = editor->toPlainText();

        // Onto the first hit: it previews; the rest of its line selected.
        QVERIFY(moveOntoHit(panel, a, QStringLiteral("      1:")));
        QCOMPARE(lineColumn(editor).first, 1);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
        const QString selected = view->textCursor().selectedText();
        QCOMPARE(selected, QStringLiteral("     1:    1:target one"));
        QApplication::clipboard()->setText(QStringLiteral("earlier"));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), selected);

        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_X);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral(" pastedx"));
        QCOMPARE(editor->toPlainText(), tabText);
        QVERIFY(!editor->document()->isModified());
        QVERIFY(view->hasFocus());

        // The hit of line 3 typed over as line 2: it opens at line 2.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(lineColumn(editor).first, 3);
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_2);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("      2:    1:target three"));
        QCOMPARE(lineColumn(editor).first, 3);
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(lineColumn(editor).first, 2);
        QCOMPARE(editor->toPlainText(), tabText);
    }

    // A file dropped on the result list is not typed in as its name: the
    // window opens it, as a file dropped on an editor.
    void aFileDroppedOnTheResultListOpens()
    {
        const QString a = files.make("dropped/a.txt", "target\n");
        const QString b = files.make("dropped/b.txt", "other\n");
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        QVERIFY(searchInShownWindow(win, files.path() + "/dropped", "target"));
        GrepEditor* view = win.GetGrepPanel()->NormalView();
        const QString results = view->toPlainText();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(b)});
        mime.setText(b);
        QVERIFY(dropAt(view->viewport(), view->viewport()->rect().center(), &mime));
        QVERIFY(waitLoaded(&win));
        QTRY_COMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), b);
        QCOMPARE(view->toPlainText(), results);
    }

    void grepCommandsAreEnabledWithATab()
    {
        MainWin win;
        win.EnableActions(true);
        for (const char* id : {"cppheaderjumpAct", "cppfuncjumpAct"})
            QVERIFY2(!win.Action(QString::fromLatin1(id))->isEnabled(), id);
        QVERIFY(win.Action("autogrepAct")->isEnabled());
        const QString a = files.make("enable/a.cpp", "int main() {}\n");
        QVERIFY(openAndWait(&win, a));
        win.EnableActions(true);
        for (const char* id : {"autogrepAct", "cppheaderjumpAct", "cppfuncjumpAct"})
            QVERIFY2(win.Action(QString::fromLatin1(id))->isEnabled(), id);
    }

    void autogrepSearchesTheWordInTheFilesFolder()
    {
        const QString a = files.make("auto/a.txt", "alpha beta\n");
        files.make("auto/b.txt", "beta gamma\n");
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        QVERIFY(runAtCursor(win, 6, "autogrepAct"));   // on "beta"
        GrepPanel* panel = win.GetGrepPanel();
        QVERIFY(!win.findChild<QDockWidget*>(QStringLiteral("dockWidget"))->isHidden());
        QCOMPARE(panel->Keyword(), QStringLiteral("beta"));
        QVERIFY(panel->PathList().split('\n').contains(files.path() + "/auto/"));
        const QString text = panel->NormalView()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("該当ファイル数 2 / 2")));
    }

    void functionJumpFallsBackToTheHeader()
    {
        const QString source = files.make("jump/b.cpp", "void run()\n{\n    nothingToFind();\n}\n");
        const QString header = files.make("jump/b.h", "void run();\n");
        MainWin win;
        QVERIFY(openAndWait(&win, source));
        QVERIFY(runAtCursor(win, readFile(source).indexOf("nothingToFind"), "cppfuncjumpAct"));
        GrepPanel* panel = win.GetGrepPanel();
        QCOMPARE(panel->Keyword(), QStringLiteral("nothingToFind"));
        // No function and no header hit: the header file of the source opens.
        QVERIFY(waitLoaded(&win));
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == 2; }, 10000));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), header);
    }

    // On a member definition with the cursor on the class name, the header
    // jump searches for the class declaration as an expression.
    void headerJumpSearchesTheClassDeclaration()
    {
        const QString source = files.make("hjump/shape.cpp", "void Shape::draw(int n)\n{\n}\n");
        const QString header = files.make("hjump/shape.h", "struct Other;\n");
        MainWin win;
        QVERIFY(openAndWait(&win, source));
        QVERIFY(runAtCursor(win, 5, "cppheaderjumpAct"));   // at the start of "Shape"
        GrepPanel* panel = win.GetGrepPanel();
        QCOMPARE(panel->Keyword(), QStringLiteral("class\\s+Shape[^;]+"));
        QVERIFY(panel->GrepRegexp());
        QVERIFY(panel->GrepWord());
        QVERIFY(!panel->GrepCase());
        // No declaration found: the header file of the source opens.
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == 2; }, 10000));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), header);
    }
};

QTEST_MAIN(TestMainWinGrep)
#include "tst_mainwingrep.moc"

// The two views of a split tab show one document with one record: what a
// command does to the file, the code, the attributes or the file time
// through either view, both views report alike.

#include "common/mainwinfixture.h"
#include "core/editor/documentrecord.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QApplication>

class TestMainWinSplitView : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    // Opens path, splits its tab and leaves the second view current.
    static TabPage* openSplit(MainWin* win, const QString& path)
    {
        TabPage* page = openAndWait(win, path);
        if (!page)
            return nullptr;
        win->show();
        if (!QTest::qWaitForWindowActive(win))
            return nullptr;
        win->Action(QStringLiteral("duplicateAct"))->trigger();
        if (!page->IsSplit())
            return nullptr;
        TextEdit* second = page->SplitOrMainEditor();
        // The focus arrives once the window is active; ask again until it has.
        const bool focused = QTest::qWaitFor(
            [&] {
                if (!second->hasFocus()) {
                    QApplication::setActiveWindow(win);
                    second->setFocus(Qt::OtherFocusReason);
                }
                return win->GetCurrentTextEdit() == second;
            },
            5000);
        if (!focused)
            return nullptr;
        return page;
    }

    static void sameRecord(TabPage* page)
    {
        TextEdit* main = page->MainEditor();
        TextEdit* second = page->SplitOrMainEditor();
        QVERIFY(main != second);
        QCOMPARE(second->Record(), main->Record());
        QCOMPARE(second->GetFileName(), main->GetFileName());
        QCOMPARE(second->GetEncoding(), main->GetEncoding());
        QCOMPARE(second->GetFileAttribute(), main->GetFileAttribute());
        QCOMPARE(second->GetFileTime(), main->GetFileTime());
        QCOMPARE(second->GetSuffix(), main->GetSuffix());
        QCOMPARE(second->GetLanguage(), main->GetLanguage());
        QCOMPARE(second->IsEditLocked(), main->IsEditLocked());
        QCOMPARE(second->isReadOnly(), main->isReadOnly());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
        Settings::Instance()->backno = false;
    }

    // The fault this record mends: after Save As the second view named the
    // old file, so a reload in another code from it read the old file into
    // the tab, and the next save wrote to the old file.
    void saveAsThenReloadFromTheSecondView()
    {
        const QString oldPath = files.make("old.txt", "old text\n");
        const QString newPath = files.file("new.txt");
        MainWin win;
        TabPage* page = openSplit(&win, oldPath);
        QVERIFY(page);
        PromptRecorder prompts;
        prompts.files << QStringList{newPath};
        QVERIFY(win.SaveAsFile());
        QCOMPARE(page->SplitOrMainEditor()->GetFileName(), newPath);
        sameRecord(page);

        QVERIFY(writeFile(newPath, "new file on disk\n"));
        QCOMPARE(win.GetCurrentTextEdit(), page->SplitOrMainEditor());
        trigger(&win, "reloadUTF8");
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("new file on disk\n"));
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(page)), QStringLiteral("new.txt"));
        sameRecord(page);

        editText(page->SplitOrMainEditor(), QStringLiteral("saved again\n"));
        QVERIFY(win.SaveFile());
        QCOMPARE(readFile(newPath), QByteArray("saved again\n"));
        QCOMPARE(readFile(oldPath), QByteArray("old text\n"));
    }

    void encodingReloadFromEitherView_data()
    {
        QTest::addColumn<bool>("fromSecond");
        QTest::newRow("second view") << true;
        QTest::newRow("main view") << false;
    }

    void encodingReloadFromEitherView()
    {
        QFETCH(bool, fromSecond);
        const QString path = files.make("code.txt", "\xef\xbb\xbf" "abc\n");
        MainWin win;
        TabPage* page = openSplit(&win, path);
        QVERIFY(page);
        if (!fromSecond) {
            page->MainEditor()->setFocus(Qt::OtherFocusReason);
            QTRY_COMPARE(win.GetCurrentTextEdit(), page->MainEditor());
        }
        trigger(&win, "reloadUTF16LE");
        QVERIFY(waitLoaded(&win));
        const TextFormat utf16le{Codeset::Utf16Le, LineBreak::LF};
        QCOMPARE(page->MainEditor()->GetEncoding(), utf16le);
        sameRecord(page);
        QCOMPARE(win.GetCodeButtonIndex(), Codesets::index(Codeset::Utf16Le));
    }

    // A document that becomes read-only through one view may not be edited
    // through the other.
    void readOnlyChange()
    {
        const QString path = files.make("ro.txt", "text\n");
        MainWin win;
        TabPage* page = openSplit(&win, path);
        QVERIFY(page);
        QVERIFY(!page->SplitOrMainEditor()->isReadOnly());
        page->MainEditor()->SetFileAttribute(1);
        QVERIFY(page->SplitOrMainEditor()->isReadOnly());
        sameRecord(page);

        page->SplitOrMainEditor()->SetEditMode(EditMode::EditLock);
        QVERIFY(page->MainEditor()->IsEditLocked());
        sameRecord(page);
    }

    void fileTimeUpdate()
    {
        const QString path = files.make("time.txt", "one\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openSplit(&win, path);
        QVERIFY(page);
        QVERIFY(touchLater(path));
        editText(page->SplitOrMainEditor(), QStringLiteral("two\n"));
        // The touch is another program's change: the save asks first.
        prompts.answers << QMessageBox::Yes;
        QVERIFY(win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(page->MainEditor()->GetFileTime(), QFileInfo(path).lastModified());
        sameRecord(page);

        // A change on disk read back through the window's check.
        Settings::Instance()->autoreload = true;
        QVERIFY(writeFile(path, "three\n"));
        QVERIFY(touchLater(path));
        win.FocusInEvent(nullptr);
        QVERIFY(waitLoaded(&win));
        Settings::Instance()->autoreload = false;
        QCOMPARE(documentText(page), QStringLiteral("three\n"));
        QCOMPARE(page->SplitOrMainEditor()->GetFileTime(), QFileInfo(path).lastModified());
        sameRecord(page);
    }

    // A reload's text comes as a document built away from the window, in
    // place of the old one: both views show it and edit it together, with
    // the highlighter on it and no undo back to the old text.
    void aReloadReachesBothViews()
    {
        const QString path = files.make("both.cpp", "int old;\n");
        MainWin win;
        TabPage* page = openSplit(&win, path);
        QVERIFY(page);
        TextEdit* main = page->MainEditor();
        TextEdit* second = page->SplitOrMainEditor();
        const QPointer<QTextDocument> before = main->document();
        main->SetSiori(0, 1, 2);

        QVERIFY(writeFile(path, "int fresh;\nint more;\n"));
        trigger(&win, "reloadUTF8");
        QVERIFY(waitLoaded(&win));
        QVERIFY(!before);
        QCOMPARE(second->document(), main->document());
        QCOMPARE(second->toPlainText(), QStringLiteral("int fresh;\nint more;\n"));
        sameRecord(page);
        QCOMPARE(main->GetHighlighter()->document(), main->document());
        QVERIFY(!main->document()->isUndoAvailable());
        int line = 0;
        int column = 0;
        QVERIFY(main->GetSiori(0, line, column));
        QCOMPARE(line, 1);

        QTest::keyClicks(second, QStringLiteral("x"));
        QCOMPARE(main->document()->firstBlock().text().count(QLatin1Char('x')), 1);
        QVERIFY(main->IsModified());
        QVERIFY(win.GetTabWidget()->tabText(win.IndexOfPage(page)).startsWith(QChar(0xFF0A)));
    }

    // Closing the split view leaves the record with the tab.
    void closingTheSplitKeepsTheRecord()
    {
        const QString path = files.make("close.txt", "x\n");
        MainWin win;
        TabPage* page = openSplit(&win, path);
        QVERIFY(page);
        DocumentRecord* record = page->MainEditor()->Record();
        trigger(&win, "duplicateAct");
        QVERIFY(!page->IsSplit());
        QCOMPARE(page->MainEditor()->Record(), record);
        QCOMPARE(record->Views(), QList<TextEdit*>{page->MainEditor()});
        QCOMPARE(page->MainEditor()->GetFileName(), path);
    }
};

QTEST_MAIN(TestMainWinSplitView)
#include "tst_mainwinsplitview.moc"

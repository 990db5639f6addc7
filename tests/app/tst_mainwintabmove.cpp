// Tabs moving between windows (dropped onto another window, or detached
// into a new one), files dropped onto a window, and the window's small-view
// command.

#include "common/mainwinfixture.h"
#include "core/settings/fileattributes.h"
#include "app/windowlist.h"
#include "core/settings/cmdconfig.h"
#include "core/widgets/layoutedit.h"
#include "core/widgets/tabbar.h"
#include "core/widgets/tabwidget.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

// Moves real windows' tabs about inside one process, through DetachTab, DropTab or hand-built drag
// events, and then compares pointers to show that the page and its editor are the same objects as
// before. A drag carries only text, the source window's id and a tab index, so the receiving
// window has to find the page from those two numbers. Several tests close the source window before
// the last checks, so that a link left to it cannot serve the moved tab. Windows live on the heap
// and are listed in WindowList; cleanup() empties that list after each test, which the window
// counts rely on.
class TestMainWinTabMove : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    // A shown window of its own (closed windows delete themselves).
    static MainWin* newWindow()
    {
        // On the heap and without an owner, because closing deletes the window; what a test leaves
        // open is deleted by cleanup().
        auto* window = new MainWin;
        window->show();
        return window;
    }

    // A window with a tab per file, the last one current.
    MainWin* windowWithFiles(const QStringList& names)
    {
        MainWin* window = newWindow();
        for (const QString& name : names) {
            // Each file holds its own name as text. qFatal stands in for QVERIFY, which returns no
            // value and so cannot be used in a function that returns a window.
            if (!openAndWait(window, files.make(name, name.toUtf8() + "\n")))
                qFatal("cannot open %s", qPrintable(name));
        }
        return window;
    }

    static QString tabText(MainWin* window, TabPage* page)
    {
        // The index is looked up at each call, since a page's index changes when tabs move.
        return window->GetTabWidget()->tabText(window->IndexOfPage(page));
    }

    static QString dragText(MainWin* source, int index)
    {
        // The index is the tab's place at the time of the call, so the text must be made before a
        // tab moves or closes.
        return QString::fromUtf8(TabBar::TabDragData(source->WindowId(), index));
    }

    static QMimeData* tabMime(const QByteArray& data)
    {
        // The caller owns the result. A drag or drop event only points to it, so it must outlive
        // the event.
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(TabBar::MimeType), data);
        return mime;
    }

    // Whether the window takes a drag as it enters, and a drop. The events
    // go straight to the window: the application would route a drop to the
    // target of the last accepted drag.
    static bool entersAccepted(MainWin* window, const QMimeData* mime)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in the widget classes but public in QObject; the cast gets past
        // that, and the virtual call still ends in the window's own handler.
        static_cast<QObject*>(window)->event(&enter);
        return enter.isAccepted();
    }
    static bool dropAccepted(MainWin* window, const QMimeData* mime)
    {
        // Qt creates drop events as ignored, so an accepted one means the window took it.
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window)->event(&drop);
        return drop.isAccepted();
    }

    // Closes a window as the user would (its documents unmodified) and
    // waits until it is deleted.
    static bool closeAndDelete(MainWin* window)
    {
        // The guard turns null when the window is destroyed; the plain pointer must not be used
        // after close().
        QPointer<MainWin> guard(window);
        // A modified document could make the close ask about saving, and no one is there to
        // answer.
        for (int i = 0; i < window->GetTabCount(); ++i)
            window->GetTabPage(i)->MainEditor()->SetModified(false);
        window->close();
        // The deletion comes later than close(), through the event loop, which this wait keeps
        // running for up to five seconds.
        return QTest::qWaitFor([&] { return guard.isNull(); }, 5000);
    }

    // The moved editor reports to window and to no other: status messages
    // (signal and window link), the modified mark, the focus-in check and
    // the key table.
    static void verifyReportsTo(MainWin* window, TabPage* page)
    {
        TextEdit* editor = page->MainEditor();
        QCOMPARE(editor->GetEditorWindow(), static_cast<EditorWindow*>(window));
        QCOMPARE(editor->GetCmdConfig(), window->GetCmdConfig());

        // Emitted by hand, so the message can reach the status bar only through the signal's
        // connection to this window.
        emit editor->ShowStatusMessage(QStringLiteral("signal message"), 0);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("signal message"));
        // A selection is reported through the editor's window link.
        editor->moveCursor(QTextCursor::Start);
        // Selects the whole text, so the editor must not be empty; both callers have put text in
        // it before.
        editor->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
        QVERIFY2(window->statusBar()->currentMessage().startsWith(QStringLiteral("選択範囲=")),
            qPrintable(window->statusBar()->currentMessage()));
        // Drops the selection, or the insert below would replace the whole text instead of adding
        // to it.
        editor->moveCursor(QTextCursor::End);

        // The mark after the undo depends on the state found here: a document that was already
        // modified keeps it, an unmodified one loses it and must get it back on redo.
        const bool wasModified = editor->IsModified();
        editor->insertPlainText(QStringLiteral("+"));
        QVERIFY(tabText(window, page).startsWith(QStringLiteral("＊")));
        editor->undo();
        QCOMPARE(tabText(window, page).startsWith(QStringLiteral("＊")), wasModified);
        if (!wasModified) {
            editor->redo();
            QVERIFY(tabText(window, page).startsWith(QStringLiteral("＊")));
            editor->undo();
        }

        // Cleared so that the last comparison proves something: the table was already the window's
        // own, and only the focus-in handling can put it back.
        editor->SetCmdConfig(nullptr);
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        // Sent by hand, so the check does not depend on which window the desktop makes active.
        emit editor->FocusInEvent(&focus);
        QCOMPARE(editor->GetCmdConfig(), window->GetCmdConfig());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
    }

    void init()
    {
        // The settings are one object for the whole process, so these values are set again before
        // each test.
        Settings* s = Settings::Instance();
        s->maxFileSize = 50;
        s->chk_filehistory = false;
    }

    void cleanup()
    {
        // Runs after a failed test too, when windows may still be open with modified documents.
        for (MainWin* window : WindowList::Windows()) {
            for (int i = 0; i < window->GetTabCount(); ++i)
                window->GetTabPage(i)->MainEditor()->SetModified(false);
            // Deleted directly and not closed, so the window is gone at once, without waiting for
            // the event loop.
            delete window;
        }
        // A window still listed here would upset the counts in the tests that follow.
        QVERIFY(WindowList::Windows().isEmpty());
    }

    // ---- Detaching into a new window ----

    void detachMovesTheTabIntoANewWindow()
    {
        MainWin* source = windowWithFiles({"d1.txt", "d2.txt", "d3.txt"});
        source->SetCurrentTab(1);
        TabPage* page = source->GetCurrentTabPage();
        TextEdit* editor = page->MainEditor();
        // Taken before the edit, for the undo at the end of the test, which must bring this text
        // back in the new window.
        const QString original = documentText(page);
        editText(editor, QStringLiteral("changed\n"));
        // Tool tip and tab text belong to the tab widget, not to the page, so they are read while
        // the source still has the tab. The text is read after the edit, in its modified state.
        const QString toolTip = source->GetTabWidget()->tabToolTip(1);
        const QString text = source->GetTabWidget()->tabText(1);
        // Switched on only to show below that the move switches it off.
        editor->SetColsMode(true);

        // The tab bar asks when a dragged tab was dropped where nobody took it.
        emit source->GetTabWidget()->GetTabBar()->tabDetached();
        QCOMPARE(WindowList::Windows().size(), 2);
        // The newest window is expected at the end of the list.
        MainWin* target = WindowList::Windows().last();
        QVERIFY(target != source);
        QVERIFY(target->isVisible());
        QCOMPARE(source->GetTabCount(), 2);
        QCOMPARE(source->IndexOfPage(page), -1);
        QCOMPARE(target->GetTabCount(), 1);
        QCOMPARE(target->GetCurrentTabPage(), page);
        QCOMPARE(target->GetTabWidget()->tabToolTip(0), toolTip);
        QCOMPARE(target->GetTabWidget()->tabText(0), text);
        // The document is the same: text, modified state and undo.
        QCOMPARE(page->MainEditor(), editor);
        QCOMPARE(editor->toPlainText(), QStringLiteral("changed\n"));
        QVERIFY(editor->IsModified());
        QVERIFY(editor->document()->isUndoAvailable());
        QVERIFY(!editor->IsColsMode());

        // The source window goes; the tab lives on in the new window.
        QVERIFY(closeAndDelete(source));
        // The source is deleted by now, so each report has to come through links made to the new
        // window.
        verifyReportsTo(target, page);
        editor->undo();
        QCOMPARE(editor->toPlainText(), original);
    }

    void detachLeavesTheTabBeforeTheLastCurrent_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("detached");
        QTest::addColumn<int>("current");  // index before the detach of the tab current after it
        // Of the tabs left, the second most recent is expected. In the middle row e1, e2 and e3
        // are opened in turn and e2 is made current: looking back from it come e3 and then e1, so
        // e1 at index 0 is expected. With four tabs and e2 detached the way back is e4, e3, e1,
        // which gives e3 at index 2.
        QTest::newRow("first of three: the next one") << 3 << 0 << 1;
        QTest::newRow("middle of three: not the last, the one before") << 3 << 1 << 0;
        QTest::newRow("last of three: the first") << 3 << 2 << 0;
        QTest::newRow("second of four: the next one") << 4 << 1 << 2;
    }
    void detachLeavesTheTabBeforeTheLastCurrent()
    {
        QFETCH(int, tabs);
        QFETCH(int, detached);
        QFETCH(int, current);
        QStringList names;
        for (int i = 1; i <= tabs; ++i)
            names << QStringLiteral("e%1.txt").arg(i);
        MainWin* source = windowWithFiles(names);
        // Collected before the detach, because the indexes behind the detached tab shift: in the
        // row 4, 1, 2 the expected page stands at index 1 afterwards.
        QList<TabPage*> pages;
        for (int i = 0; i < tabs; ++i)
            pages << source->GetTabPage(i);
        source->SetCurrentTab(detached);
        source->DetachTab();
        QCOMPARE(source->GetTabCount(), tabs - 1);
        QCOMPARE(source->GetCurrentTabPage(), pages.at(current));
    }

    void detachNeedsTwoTabs()
    {
        MainWin* source = windowWithFiles({"single.txt"});
        source->DetachTab();
        // Still one window: the refused detach may not leave an empty new one behind.
        QCOMPARE(WindowList::Windows().size(), 1);
        QCOMPARE(source->GetTabCount(), 1);

        // With no tab at all there is no current page either. The two windows counted below are
        // source and this one.
        MainWin* empty = newWindow();
        empty->DetachTab();
        QCOMPARE(WindowList::Windows().size(), 2);
    }

    void detachedTabKeepsItsSplitAndSmallViews()
    {
        MainWin* source = windowWithFiles({"v1.txt", "v2.txt"});
        TabPage* split = source->GetTabPage(0);
        // DetachTab works on the current tab, so the page to move is made current first.
        source->SetCurrentTabPage(split);
        source->Action(QStringLiteral("duplicateAct"))->trigger();
        TextEdit* second = split->SplitOrMainEditor();
        // SplitOrMainEditor() gives the main editor when there is no split, so a different pointer
        // shows that the split took place.
        QVERIFY(second != split->MainEditor());
        TabPage* small = source->GetTabPage(1);
        small->smallviewVisible();

        source->SetCurrentTabPage(split);
        source->DetachTab();
        MainWin* splitWindow = WindowList::Windows().last();
        source->SetCurrentTabPage(small);
        // A window keeps its last tab: make another one first.
        source->NewTab();
        source->SetCurrentTabPage(small);
        source->DetachTab();
        MainWin* smallWindow = WindowList::Windows().last();
        QCOMPARE(smallWindow->GetCurrentTabPage(), small);
        QVERIFY(closeAndDelete(source));

        QVERIFY(split->IsSplit());
        QCOMPARE(second->GetEditorWindow(), static_cast<EditorWindow*>(splitWindow));
        QCOMPARE(second->GetCmdConfig(), splitWindow->GetCmdConfig());
        // The second view has its own links to the window, which must move along with those of the
        // main editor.
        emit second->ShowStatusMessage(QStringLiteral("second view"), 0);
        QCOMPARE(splitWindow->statusBar()->currentMessage(), QStringLiteral("second view"));
        QVERIFY(small->HasSmallView());
        // Nothing is compared here; the jump has to work with the small view still attached and
        // the old window deleted.
        small->MainEditor()->JumpLineColumn(1, 1);
        // The command toggles, so the new window takes away the small view that came with the tab.
        smallWindow->smallviewVisible();
        QVERIFY(!small->HasSmallView());
    }

    // ---- Dropping a tab onto another window ----

    void droppedTabMovesAfterTheCurrentTab_data()
    {
        QTest::addColumn<bool>("throughEvent");  // a drop event, or DropTab
        QTest::addColumn<int>("sourceTabs");
        QTest::newRow("drop event, the source keeps a tab") << true << 2;
        QTest::newRow("drop event, the only tab: the source closes") << true << 1;
        QTest::newRow("DropTab, the only tab: the source closes") << false << 1;
    }
    void droppedTabMovesAfterTheCurrentTab()
    {
        QFETCH(bool, throughEvent);
        QFETCH(int, sourceTabs);
        const QStringList sourceFiles = sourceTabs == 1 ? QStringList{"a1.txt"} : QStringList{"a1.txt", "a2.txt"};
        // A guarded pointer, because in the rows with one source tab the window deletes itself
        // during the test.
        QPointer<MainWin> source = windowWithFiles(sourceFiles);
        MainWin* target = windowWithFiles({"b1.txt", "b2.txt", "b3.txt"});
        // The first of three tabs is made current, so the dropped one belongs at index 0 + 1 = 1;
        // added at the end it would be at 3.
        target->SetCurrentTab(0);
        TabPage* page = source->GetTabPage(0);
        const QString original = documentText(page);
        editText(page->MainEditor(), QStringLiteral("moved text\n"));
        const QString toolTip = source->GetTabWidget()->tabToolTip(0);

        if (throughEvent) {
            QScopedPointer<QMimeData> mime(tabMime(dragText(source, 0).toUtf8()));
            QVERIFY(entersAccepted(target, mime.data()));
            QVERIFY(dropAccepted(target, mime.data()));
        } else {
            QVERIFY(target->DropTab(dragText(source, 0)));
        }
        QCOMPARE(target->GetTabCount(), 4);
        QCOMPARE(target->IndexOfPage(page), 1);
        QCOMPARE(target->GetCurrentTab(), 1);
        QCOMPARE(target->GetTabWidget()->tabToolTip(1), toolTip);
        QCOMPARE(page->MainEditor()->toPlainText(), QStringLiteral("moved text\n"));
        QVERIFY(page->MainEditor()->document()->isUndoAvailable());

        if (sourceTabs == 1) {
            // The emptied source closes once the drop is over.
            QVERIFY(source);
            // Keeps the event loop running until the source has deleted itself.
            QTRY_VERIFY(source.isNull());
        } else {
            QCOMPARE(source->GetTabCount(), 1);
            QVERIFY(closeAndDelete(source));
        }
        verifyReportsTo(target, page);
        page->MainEditor()->undo();
        QCOMPARE(documentText(page), original);
    }

    void dropIntoAWindowWithoutTabs()
    {
        MainWin* source = windowWithFiles({"c1.txt", "c2.txt"});
        MainWin* target = newWindow();
        TabPage* page = source->GetTabPage(1);
        QVERIFY(target->DropTab(dragText(source, 1)));
        QCOMPARE(target->GetTabCount(), 1);
        QCOMPARE(target->GetTabPage(0), page);
        // With no earlier tab in the target, the title names the file only if the drop also made
        // the new tab the current one.
        QVERIFY(target->windowTitle().contains(page->MainEditor()->GetFileName()));
    }

    void readOnlyMarkMovesWithTheTab()
    {
        MainWin* source = windowWithFiles({"ro.txt", "rw.txt"});
        TabPage* page = source->GetTabPage(0);
        // As a file the user may not write is shown.
        page->MainEditor()->SetFileAttribute(int(FileAttributes::Archive | FileAttributes::ReadOnly));
        QVERIFY(page->MainEditor()->isReadOnly());
        // An icon is kept by the tab widget and not by the page, so the move has to give the new
        // tab one.
        source->GetTabWidget()->setTabIcon(0, QIcon(QStringLiteral(":icon/readonly.png")));
        MainWin* target = newWindow();
        QVERIFY(target->DropTab(dragText(source, 0)));
        QVERIFY(!target->GetTabWidget()->tabIcon(0).isNull());
        QVERIFY(target->windowTitle().contains(QStringLiteral("ReadOnly")));
    }

    void dropOntoItsOwnWindowMovesNothing()
    {
        MainWin* window = windowWithFiles({"o1.txt", "o2.txt"});
        TabPage* first = window->GetTabPage(0);
        QScopedPointer<QMimeData> mime(tabMime(dragText(window, 0).toUtf8()));
        // Taken, so the tab bar does not detach it; nothing moves.
        QVERIFY(entersAccepted(window, mime.data()));
        QVERIFY(dropAccepted(window, mime.data()));
        // The return value tells what the accepted event does not: false, since no tab moved.
        QVERIFY(!window->DropTab(dragText(window, 0)));
        QCOMPARE(window->GetTabCount(), 2);
        QCOMPARE(window->GetTabPage(0), first);
        QCOMPARE(WindowList::Windows().size(), 1);
    }

    void dropThatNamesNoTabOfThisProcessIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A window id of another editor process: its process id differs.
        const quint64 foreign = TabBar::MakeSourceId(1) + (quint64(1) << 32);
        QTest::newRow("another process") << TabBar::TabDragData(foreign, 0);
        QTest::newRow("no number") << QByteArray("window+0");
        QTest::newRow("three parts") << QByteArray("1+2+3");
        // %1 stands for the id of a window that does not exist yet when the rows are built. With
        // the real id put in, the index alone is the reason to refuse.
        QTest::newRow("negative index") << QByteArray("%1+-1");
        QTest::newRow("empty") << QByteArray();
    }
    void dropThatNamesNoTabOfThisProcessIsRefused()
    {
        QFETCH(QByteArray, data);
        MainWin* source = windowWithFiles({"f1.txt", "f2.txt"});
        MainWin* target = windowWithFiles({"g1.txt"});
        // Changes only the row that contains %1; an id of 7, say, would give "7+-1".
        data.replace("%1", QByteArray::number(source->WindowId()));
        QScopedPointer<QMimeData> mime(tabMime(data));
        QVERIFY(!entersAccepted(target, mime.data()));
        QVERIFY(!dropAccepted(target, mime.data()));
        QVERIFY(!target->DropTab(QString::fromUtf8(data)));
        QCOMPARE(source->GetTabCount(), 2);
        QCOMPARE(target->GetTabCount(), 1);
    }

    void dropOfATabIndexThatIsGoneMovesNothing()
    {
        MainWin* source = windowWithFiles({"h1.txt", "h2.txt"});
        MainWin* target = windowWithFiles({"i1.txt"});
        // The window id is valid, but the source has only the tabs 0 and 1, as when a tab is
        // closed while it is being dragged.
        QVERIFY(!target->DropTab(dragText(source, 5)));
        QCOMPARE(source->GetTabCount(), 2);
        QCOMPARE(target->GetTabCount(), 1);
    }

    // ---- Files dropped onto a window ----

    void droppedFilesOpenInNewTabs()
    {
        const QString open = files.make("already.txt", "already\n");
        const QString fresh = files.make("fresh.txt", "fresh\n");
        MainWin* other = newWindow();
        TabPage* openPage = openAndWait(other, open);
        QVERIFY(openAndWait(other, files.make("other.txt", "other\n")));
        // The open file must be in the background first, or finding it current after the drop
        // would prove nothing.
        QVERIFY(other->GetCurrentTabPage() != openPage);
        MainWin* window = newWindow();
        window->NewTab();
        TabPage* unnamed = window->GetCurrentTabPage();

        QMimeData mime;
        // Three cases in one drop: a file open in another window, a web address, and a path with a
        // detour through "..", which must be reduced to the plain name of fresh.txt.
        mime.setUrls({QUrl::fromLocalFile(open), QUrl(QStringLiteral("https://example.com/x.txt")),
            QUrl::fromLocalFile(files.path() + QStringLiteral("/sub/../fresh.txt"))});
        QVERIFY(entersAccepted(window, &mime));
        QVERIFY(dropAccepted(window, &mime));
        QVERIFY(waitLoaded(window));
        // The open file is shown where it is; the other one opens here.
        QCOMPARE(other->GetCurrentTabPage(), openPage);
        QCOMPARE(other->GetTabCount(), 2);
        // The unnamed tab plus fresh.txt; neither the web address nor the file open elsewhere adds
        // one.
        QCOMPARE(window->GetTabCount(), 2);
        QCOMPARE(window->GetCurrentTabPage()->MainEditor()->GetFileName(), fresh);
        QCOMPARE(documentText(window->GetCurrentTabPage()), QStringLiteral("fresh\n"));
        // The unnamed tab is still there, so the file got a tab of its own and did not take over
        // the empty one.
        QVERIFY(window->IndexOfPage(unnamed) >= 0);
    }

    void droppedWebAddressOpensNothing()
    {
        MainWin* window = newWindow();
        window->NewTab();
        TabPage* unnamed = window->GetCurrentTabPage();
        QMimeData mime;
        mime.setUrls({QUrl(QStringLiteral("https://example.com/page.html"))});
        // The drop is accepted although nothing in it can be opened.
        QVERIFY(dropAccepted(window, &mime));
        QVERIFY(waitLoaded(window));
        QCOMPARE(window->GetTabCount(), 1);
        QCOMPARE(window->GetCurrentTabPage(), unnamed);
    }

    // ---- The window's small-view command ----

    void smallViewCommandOfTheWindow()
    {
        MainWin* window = newWindow();
        window->smallviewVisible();  // no tab: nothing
        window->NewTab();
        TabPage* page = window->GetCurrentTabPage();
        window->smallviewVisible();
        QVERIFY(page->HasSmallView());
        window->smallviewVisible();
        QVERIFY(!page->HasSmallView());

        // Splits the page on its own document. From here on the command must refuse with a message
        // and leave the split in place.
        page->ToggleSplitView(page->MainEditor()->document());
        window->smallviewVisible();
        QVERIFY(!page->HasSmallView());
        QCOMPARE(window->statusBar()->currentMessage(),
            QStringLiteral("表示を２重化している間は縮小ビューを表示できません"));
        QVERIFY(page->IsSplit());
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestMainWinTabMove)
#include "tst_mainwintabmove.moc"

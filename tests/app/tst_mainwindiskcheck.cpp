// The change-on-disk check that runs when an editor gets the focus.

#include "common/mainwinfixture.h"
#include "common/outsidechange.h"
#include "core/text/textformat.h"

#include <QDir>
#include <QStatusBar>
#include <QTextCodec>

// The tests call FocusInEvent directly, so the check runs at a known moment. PromptRecorder keeps
// the messages shown and gives the queued answers, which must be queued before the call that asks.
// The settings object is shared by the tests, so each one sets autoreload itself.
class TestMainWinDiskCheck : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    // Another program rewrites the file.
    static void changeOnDisk(const QString& path, const QByteArray& bytes)
    {
        QVERIFY(writeFile(path, bytes));
        // Content alone may not show the change: "old\n" and "new\n" are both four bytes long, and
        // a quick rewrite can fall on the same time stamp.
        QVERIFY(touchLater(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        // With numbering on and no backup folder set, a backup lies beside its file as name.bak.1,
        // the name that the tests below look for.
        Settings::Instance()->backno = true;
        Settings::Instance()->backuppath.clear();
    }

    void autoReloadOfAnUnmodifiedDocument()
    {
        Settings::Instance()->autoreload = true;
        const QString path = files.make("auto.txt", "one\ntwo\nthree\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path, 2, 2);
        changeOnDisk(path, "one\nTWO\nthree\n");
        win.FocusInEvent(nullptr);
        // The reload goes on after the focus call returns, so the text is compared only when
        // loading has ended.
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("one\nTWO\nthree\n"));
        // With autoreload on and no edit to lose, the file is read without a question.
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(lineColumn(page->MainEditor()), qMakePair(2, 2));
    }

    void questionWithoutAutoReload()
    {
        Settings::Instance()->autoreload = false;
        const QString path = files.make("ask.txt", "old\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        changeOnDisk(path, "new\n");

        // No keeps the old text and also settles this state of the file.
        prompts.answers << QMessageBox::No;
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, path + QStringLiteral(" \nが他のソフトで更新されました。読込しますか？"));
        QCOMPARE(documentText(page), QStringLiteral("old\n"));
        // The same change is not reported again.
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);

        // A further write is a change that the earlier No did not cover, so the question comes
        // again.
        changeOnDisk(path, "newer\n");
        prompts.answers << QMessageBox::Yes;
        win.FocusInEvent(nullptr);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("newer\n"));
    }

    void modifiedDocumentIsBackedUpInItsOwnCode()
    {
        Settings::Instance()->autoreload = true;
        const QString path = files.make("edited.txt", QByteArray("\x82\xa0\r\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        // The backup check at the end means something only if the file was recognised as
        // Shift_JIS.
        QCOMPARE(page->MainEditor()->GetEncoding().codeset, Codeset::ShiftJis);
        // Another tab in another code is current, so the buttons show it.
        TabPage* other = openAndWait(&win, files.make("other.txt", QByteArray("\xef\xbb\xbfx\n")));
        // The edited page is now in the background, so the focus check has to look beyond the
        // current tab.
        QCOMPARE(win.GetCurrentTabPage(), other);
        editText(page->MainEditor(), QStringLiteral("いう\n"));
        // The loaded, typed and outside texts all differ, so the checks below can tell which one
        // ended up where.
        changeOnDisk(path, QByteArray("\x82\xa6\r\n"));

        // Autoreload is on, yet a modified document still asks, because reading the file again
        // would drop the edit.
        prompts.answers << QMessageBox::Yes;
        win.FocusInEvent(nullptr);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("バックアップ")));
        QCOMPARE(documentText(page), QStringLiteral("え\n"));
        const QByteArray backup = readFile(path + QStringLiteral(".bak.1"));
        // The backup follows the document's own format. The two typed characters take four bytes
        // in Shift_JIS and would take six in UTF-8, and the typed "\n" is written as CRLF.
        QCOMPARE(backup, QByteArray("\x82\xa2\x82\xa4\r\n"));
    }

    // Typed text that a reload would replace goes to a backup first, with
    // either setting, and the status bar names the backup once the file is
    // read again.
    void reloadKeepsTypedTextInABackup_data()
    {
        QTest::addColumn<bool>("autoreload");
        QTest::newRow("asked, autoreload off") << false;
        QTest::newRow("asked, autoreload on") << true;
    }

    void reloadKeepsTypedTextInABackup()
    {
        QFETCH(bool, autoreload);
        Settings::Instance()->autoreload = autoreload;
        // The flag becomes part of the name, giving g0.txt and g1.txt, so the backup of one row
        // cannot occupy the .bak.1 that the other expects.
        const QString path = files.make(QStringLiteral("g%1.txt").arg(autoreload), "line\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QTest::keyClicks(page->MainEditor(), "EDIT ");
        QVERIFY(page->MainEditor()->IsModified());
        // Appending makes the file grow from 5 to 9 bytes. It is closed before the check so that
        // the new bytes are on disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("ext\n"), qint64(4));
        file.close();

        prompts.answers << QMessageBox::Yes;
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("バックアップに保存します")));
        QVERIFY(waitLoaded(&win));
        // The two changes are not merged: the document takes the file's text, and the typed text
        // is found only in the backup.
        QCOMPARE(documentText(page), QStringLiteral("line\next\n"));
        const QString backup = path + QStringLiteral(".bak.1");
        QCOMPARE(readFile(backup), QByteArray("EDIT line\n"));
        // The message may come after loading has ended, so it is polled for; on failure the test
        // prints what the bar showed instead.
        QTRY_VERIFY2(win.statusBar()->currentMessage().contains(backup), qPrintable(win.statusBar()->currentMessage()));
    }

    // Cancel on a save's question about another program's change answers
    // that change: the focus check that follows asks nothing, while the
    // next save asks again.
    void aCancelledSaveIsNotFollowedByTheReloadQuestion()
    {
        Settings::Instance()->autoreload = false;
        // The save below is started by its key, so the key file has to be written before the
        // window is built.
        appDir.write(QStringLiteral("tavrin.key"), "[shortcuts]\nsaveAct=Ctrl+S\n");
        const QString path = files.make("cancelsave.txt", "line\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.show();
        // Shortcuts fire only in an active window; without this wait Ctrl+S could go unheard.
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QTest::keyClicks(page->MainEditor(), "EDIT ");
        changeOnDisk(path, "theirs\n");

        prompts.answers << QMessageBox::Cancel;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("他のソフトで変更されています")));
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(documentText(page), QStringLiteral("EDIT line\n"));
        // The cancelled save wrote nothing, and the typed text is still in the editor.
        QCOMPARE(readFile(path), QByteArray("theirs\n"));

        // The first Cancel settled the reload question but gave no leave to overwrite, so a save
        // over the same outside change has to ask again.
        prompts.answers << QMessageBox::Cancel;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 2);
        QVERIFY(prompts.messages[1].text.contains(QStringLiteral("他のソフトで変更されています")));
        QCOMPARE(readFile(path), QByteArray("theirs\n"));

        // A newer change is a new question.
        changeOnDisk(path, "theirs again\n");
        prompts.answers << QMessageBox::No;
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 3);
        QVERIFY(prompts.messages[2].text.contains(QStringLiteral("読込しますか")));
    }

    // No to a save's question about another program's change reads the
    // file again; the typed text goes to a name that held nothing, never
    // through a link under the backup name nor over an earlier backup, and
    // the status bar names where it went.
    void theTypedTextOfANoGoesToANewName_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("backup name links to another file") << true;
        QTest::newRow("backup name holds an earlier backup") << false;
    }

    void theTypedTextOfANoGoesToANewName()
    {
        QFETCH(bool, link);
        Settings::Instance()->autoreload = false;
        // Without numbering the backup name is plain a.txt.bak. Both rows have that name taken
        // already, so the typed text has to go elsewhere.
        Settings::Instance()->backno = false;
        appDir.write(QStringLiteral("tavrin.key"), "[shortcuts]\nsaveAct=Ctrl+S\n");
        // Each row works in a folder of its own, plain1 or plain0, so no backup is left over from
        // the other.
        const QString folder = QStringLiteral("plain%1").arg(link);
        const QString path = files.make(folder + QStringLiteral("/w/a.txt"), "version 1\n");
        const QString other = files.make(folder + QStringLiteral("/x/important.txt"), "important\n");
        const QString plainBackup = path + QStringLiteral(".bak");
        // The link's target is relative to the folder that holds the link: from w,
        // ../x/important.txt is the file made above.
        if (link)
            QVERIFY(QFile::link(QStringLiteral("../x/important.txt"), plainBackup));
        else
            QVERIFY(writeFile(plainBackup, "earlier backup\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QTest::keyClicks(page->MainEditor(), "EDIT ");
        changeOnDisk(path, "version 2\n");

        // No means something else here than in the focus question. There it keeps the document as
        // it is; here it refuses the overwrite and loads the other program's version.
        prompts.answers << QMessageBox::No;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(waitLoaded(&win));
        // Numbering is put back before the comparisons, because a failing one leaves the function
        // at once and later tests rely on the setting.
        Settings::Instance()->backno = true;
        QCOMPARE(documentText(page), QStringLiteral("version 2\n"));
        // A write through the link would have changed this file.
        QCOMPARE(readFile(other), QByteArray("important\n"));
        if (link)
            QVERIFY(QFileInfo(plainBackup).isSymLink());
        else
            QCOMPARE(readFile(plainBackup), QByteArray("earlier backup\n"));
        // The next name tried is a.txt.bak.1, which must be a real file with the typed text.
        const QString kept = plainBackup + QStringLiteral(".1");
        QVERIFY(!QFileInfo(kept).isSymLink());
        QCOMPARE(readFile(kept), QByteArray("EDIT version 1\n"));
        QTRY_VERIFY2(win.statusBar()->currentMessage().contains(kept), qPrintable(win.statusBar()->currentMessage()));
    }

    void cancelKeepsTheEditedText()
    {
        Settings::Instance()->autoreload = true;
        const QString path = files.make("cancel.txt", "x\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        editText(page->MainEditor(), QStringLiteral("mine\n"));
        changeOnDisk(path, "theirs\n");
        prompts.answers << QMessageBox::Cancel;
        win.FocusInEvent(nullptr);
        QCOMPARE(documentText(page), QStringLiteral("mine\n"));
        // The backup belongs to the reload, so a cancelled reload must not leave one behind.
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak.1")));
        // Cancel settles the change just as No does: a second focus asks nothing.
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
    }

    // A file that is gone offers nothing to read, so the text stays in its tab without a message.
    void aDeletedFileIsNotReported()
    {
        Settings::Instance()->autoreload = false;
        const QString path = files.make("deleted.txt", "x\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        win.NewTab();  // an unnamed document is never reported either
        QVERIFY(QFile::remove(path));
        win.FocusInEvent(nullptr);
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(documentText(page), QStringLiteral("x\n"));
    }

    void aChangeInAnotherWindowIsReloadedThere()
    {
        Settings::Instance()->autoreload = true;
        const QString path = files.make("second.txt", "before\n");
        PromptRecorder prompts;
        MainWin first;
        first.NewTab();
        MainWin second;
        TabPage* page = openAndWait(&second, path);
        changeOnDisk(path, "after\n");
        // The focus goes to the first window while the changed file is open in the second, so the
        // check has to cover the tabs of both.
        first.FocusInEvent(nullptr);
        QVERIFY(waitLoaded(&second));
        QTRY_COMPARE(documentText(page), QStringLiteral("after\n"));
        // The first window keeps its single empty tab: the file is reloaded in place and not
        // opened where the focus is.
        QCOMPARE(first.GetTabCount(), 1);
        QCOMPARE(documentText(first.GetTabPage(0)), QString());
    }

    // Any change counts, not only a newer time: a file put in the place of
    // the loaded one with an older time, or with the same time and size.
    void everyKindOfChangeIsReported_data()
    {
        QTest::addColumn<int>("change");
        // None is the control row, in which nothing is changed. The kind travels as an int and is
        // cast back in the test.
        for (const OutsideChange::Kind kind : {OutsideChange::None, OutsideChange::Appended, OutsideChange::OlderFile,
                 OutsideChange::RenamedSameTimeAndSize})
            QTest::newRow(OutsideChange::name(kind)) << int(kind);
    }

    void everyKindOfChangeIsReported()
    {
        QFETCH(int, change);
        Settings::Instance()->autoreload = false;
        const QString path = files.file(QStringLiteral("kind%1.txt").arg(change));
        const QByteArray original("base\n");
        QVERIFY(OutsideChange::prepare(path, original));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        const QByteArray outside = OutsideChange::apply(OutsideChange::Kind(change), path, original);
        // An empty result ends the test here, so a change that was not made cannot pass for one
        // that went unnoticed.
        QVERIFY(!outside.isEmpty());

        prompts.answers << QMessageBox::Yes;
        win.FocusInEvent(nullptr);
        // The queued Yes stays unused in this row: an untouched file must raise no question.
        if (change == OutsideChange::None) {
            QVERIFY(prompts.messages.isEmpty());
            return;
        }
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, path + QStringLiteral(" \nが他のソフトで更新されました。読込しますか？"));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QString::fromUtf8(outside));
        // Read again, the document knows the new file.
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
    }

    // A file that appears where the document had none (a new file's name)
    // is another program's.
    void aFileThatAppearsIsReported()
    {
        Settings::Instance()->autoreload = false;
        const QString path = files.file(QStringLiteral("appears.txt"));
        PromptRecorder prompts;
        MainWin win;
        OpenRequest request;
        request.path = path;
        // The load result is handed over directly, which gives the document the path of a file
        // that does not exist.
        win.LoadCompleted(QString(), request, -1);
        QCOMPARE(win.GetTabCount(), 1);
        // The file is still absent, as it was when the document got its name, so nothing has
        // changed yet.
        win.FocusInEvent(nullptr);
        QVERIFY(prompts.messages.isEmpty());
        // Going from absent to present is a change in itself, so the time need not be moved.
        QVERIFY(writeFile(path, "theirs\n"));
        prompts.answers << QMessageBox::No;
        win.FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
    }
};

QTEST_MAIN(TestMainWinDiskCheck)
#include "tst_mainwindiskcheck.moc"

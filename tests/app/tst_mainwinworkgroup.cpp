// The window's workgroup, snippet and external-program commands, and the
// tools menu's reshaping, automatic-reshaping and clipboard-stack commands.

#include "common/filechooser.h"
#include "common/mainwinfixture.h"
#include "common/nobody.h"
#include "app/externaltool.h"
#include "app/workgroup.h"
#include "core/settings/backups.h"
#include "core/settings/parainifile.h"
#include "search/lineinputwidget.h"
#include "core/editor/processbuffers.h"

#include <QAction>
#include <QSettings>
#include <QStatusBar>

#include <sys/stat.h>
#include <unistd.h>

// Drives real main windows through the workgroup, snippet, sibling-grep, external-tool and
// reshaping commands, and checks what reaches the disk, the tabs, the status bar and the recorded
// prompts. A test first makes its files under names of its own, then queues the dialog answers,
// and then calls the command, because a command takes its answers while it runs. The windows are
// local to each test, but the temporary folders, the Settings instance and the clipboard stack are
// shared by the whole run. A test therefore sets the settings and removes the leftovers that its
// result depends on.
class TestMainWinWorkgroup : public QObject
{
    Q_OBJECT

private:
    // Tests append names such as "Parlo" straight to its path(), so path() has to end in a slash.
    TestAppDir appDir;
    TestFiles files;

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the tests, so none of them runs without its
        // folder.
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings* s = Settings::Instance();
        // Backups are on and the backup path is cleared: the snippet tests look for ".bak.1" right
        // beside the file that was written.
        s->backno = true;
        s->backuppath.clear();
        s->backfilemax = 50;
    }

    // Qt Test calls this after each test and each data row, failed ones included, so a responder
    // set for one cannot answer the dialogs of the next.
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    // Tabs a.txt, an unnamed one and b.txt: the workgroup names both files,
    // and loading it opens both.
    void saveAndLoadRoundTrip()
    {
        const QString a = files.make("wg/a.txt", "alpha\n");
        const QString b = files.make("wg/b.txt", "beta\n");
        const QString ini = files.file("wg/set.ini");
        {
            PromptRecorder prompts;
            // The path answers the save dialog, and the No answers the desktop question that
            // follows it.
            prompts.files << QStringList{ini};
            prompts.answers << QMessageBox::No;
            MainWin win;
            QVERIFY(openAndWait(&win, a));
            win.NewTab();
            QVERIFY(openAndWait(&win, b));
            QCOMPARE(win.GetTabCount(), 3);
            QVERIFY(win.SaveWorkgroup());
            QCOMPARE(prompts.fileRequests.first().caption, QStringLiteral("ワークグループに名前を付けてください"));
            // One question and not two: the launcher question comes only when the folder "Parlo"
            // exists under the application folder.
            QCOMPARE(prompts.messages.size(), 1);
            QVERIFY(prompts.messages.at(0).text.contains(QStringLiteral("デスクトップ")));
        }
        QSettings raw(ini, QSettings::IniFormat);
        // The unnamed tab takes an entry as well, so three are written for the two files; loading
        // skips that entry and ends with two tabs.
        QCOMPARE(raw.value("count").toInt(), 3);

        MainWin win;
        win.LoadWorkgroup(ini);
        QVERIFY(waitLoaded(&win));
        // The wait keeps the event loop running, which the loads need, and gives up after five
        // seconds.
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == 2; }, 5000));
        QStringList opened;
        for (int i = 0; i < win.GetTabCount(); ++i)
            opened << win.GetTabPage(i)->MainEditor()->GetFileName();
        // Sorted because this test asks which files are open, not in which order their tabs stand.
        opened.sort();
        QCOMPARE(opened, QStringList({a, b}));
    }

    // A workgroup named through a linked folder and "..", listing a file
    // named the same way: both are the files the kernel opens under those
    // names, not the ones beside the link.
    void parentAfterALinkedFolderIsTheKernels()
    {
        const QString base = QFileInfo(files.file("wglink")).absoluteFilePath();
        // The file only serves to make real/sub exist, so that the link has a folder to point to.
        files.make("wglink/real/sub/keep", "");
        const QString real = files.make("wglink/real/g.txt", "REAL\n");
        files.make("wglink/g.txt", "LOCAL\n");
        // The target is relative to the link's own folder, so L leads to wglink/real/sub. The
        // kernel then takes L/.. as wglink/real, while shortening the text of the path would give
        // wglink.
        QVERIFY(QFile::link("real/sub", base + "/L"));
        const QString ini = files.file("wglink/real/set.ini");
        // Both steps are put to the test: the entry leads to REAL only if its ".." is followed
        // through the link, even when the right workgroup has been found.
        QVERIFY(Workgroup::write(ini, {base + "/L/../g.txt"}, 0).ok());
        // A decoy for the other reading of the workgroup's name: were L/../set.ini shortened as
        // text, this one would be loaded and would open LOCAL.
        files.make("wglink/set.ini", "[General]\ncount=1\nfile00=" + QFile::encodeName(base) + "/g.txt\n");

        MainWin win;
        win.LoadWorkgroup(base + "/L/../set.ini");
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == 1 && win.IsLoadFinished(); }, 10000));
        // The tab carries the resolved name, with neither the link nor the ".." left in it.
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), QFileInfo(real).canonicalFilePath());
        QCOMPARE(win.GetCurrentTextEdit()->toPlainText(), QStringLiteral("REAL\n"));
    }

    // The files fill their tabs one by one as they are read; the tab that
    // was current when the workgroup was saved is current again after.
    void currentTabComesBackAfterTheLoads_data()
    {
        QTest::addColumn<QStringList>("names");  // empty for an unnamed tab
        QTest::addColumn<int>("tabno");
        QTest::addColumn<QString>("current");
        QTest::newRow("second of three") << QStringList{"a.txt", "b.txt", "c.txt"} << 1 << "b.txt";
        QTest::newRow("first of three") << QStringList{"a.txt", "b.txt", "c.txt"} << 0 << "a.txt";
        // The number counts entries, not opened tabs. Entry 2 is c.txt, but with the unnamed entry
        // skipped it becomes tab 1; using 2 as the tab index would select d.txt.
        QTest::newRow("after an unnamed tab") << QStringList{"a.txt", QString(), "c.txt", "d.txt"} << 2 << "c.txt";
    }

    void currentTabComesBackAfterTheLoads()
    {
        QFETCH(QStringList, names);
        QFETCH(int, tabno);
        QFETCH(QString, current);
        // The row's tag is part of the folder, so the rows do not share files or a set.ini.
        const QString folder = QStringLiteral("wgcur/%1/").arg(QTest::currentDataTag());
        QStringList tabFiles;
        for (const QString& name : names)
            tabFiles << (name.isEmpty() ? QString() : files.make(folder + name, name.toUtf8() + "\n"));
        const QString ini = files.file(folder + "set.ini");
        // Written directly instead of through a window, so that the row can choose the current tab
        // freely.
        QVERIFY(Workgroup::write(ini, tabFiles, tabno).ok());
        // Entries without a name open no tab: the third row has four entries, one of them empty,
        // and so expects three tabs.
        const int named = tabFiles.size() - tabFiles.count(QString());

        MainWin win;
        win.LoadWorkgroup(ini);
        // The tab count alone could be right while files are still being read, so the end of the
        // load is waited for too.
        QVERIFY(QTest::qWaitFor([&] { return win.GetTabCount() == named && win.IsLoadFinished(); }, 10000));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), files.file(folder + current));
    }

    // A workgroup whose files are gone, or too large, tells them in one
    // message once every file is handled, and opens the rest.
    void filesThatCannotOpenAreToldOnce()
    {
        Settings* s = Settings::Instance();
        // Kept to be put back after the load, as later tests share the same Settings instance.
        const int maxFileSize = s->maxFileSize;
        s->maxFileSize = 1;
        // 1048577 is 1024 * 1024 + 1, one byte more than the limit of 1, which counts megabytes.
        QStringList tabFiles{files.make("wgfail/large.txt", QByteArray(1048577, 'a'))};
        for (int i = 0; i < 30; ++i)
            tabFiles << files.file(QStringLiteral("wgfail/gone-%1.txt").arg(i));
        const QString kept = files.make("wgfail/kept.txt", "kept\n");
        tabFiles << kept;
        const QString ini = files.file("wgfail/set.ini");
        QVERIFY(Workgroup::write(ini, tabFiles, 0).ok());

        PromptRecorder prompts;
        MainWin win;
        win.LoadWorkgroup(ini);
        const bool loaded = waitLoaded(&win);
        // Put back before the result is checked, since a failing QVERIFY returns from the test at
        // once.
        s->maxFileSize = maxFileSize;
        QVERIFY(loaded);
        // Entries that failed leave no empty tab behind: of 32 entries, one tab remains.
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), kept);
        QCOMPARE(prompts.messages.size(), 1);
        const Prompt::Message& told = prompts.messages.first();
        QCOMPARE(told.kind, Prompt::Critical);
        QCOMPARE(told.title, QStringLiteral("ファイル読込エラー"));
        // The 31 are the large file and the 30 missing ones; the file that opens is not counted.
        QVERIFY2(told.text.startsWith(QStringLiteral("次の 31 個のファイルを開けませんでした。")), qPrintable(told.text));
        QVERIFY(told.text.contains(tabFiles.first() + QStringLiteral(" (ファイルサイズが上限を超えています)")));
        QVERIFY(told.text.contains(tabFiles.at(1) + QStringLiteral(" (見つかりません)")));
        // The list of names is cut short: 20 of the 31 are written out and the other 11 are given
        // as a number.
        QVERIFY(told.text.contains(QStringLiteral("ほか 11 件")));
        QVERIFY(!told.text.contains(kept));
    }

    // A FIFO named as the workgroup is refused with a message naming it,
    // instead of blocking the window.
    void fifoWorkgroupIsRefused()
    {
        const QString fifo = files.file("wgfifo.ini");
        // Nothing ever writes to this FIFO, and a plain open for reading waits until a writer
        // comes, so without the refusal the test would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        PromptRecorder prompts;
        MainWin win;
        win.LoadWorkgroup(fifo);
        // Checked with no wait in between: the refusal has to be shown before LoadWorkgroup
        // returns.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Critical);
        QCOMPARE(prompts.messages.first().title, QStringLiteral("ワークグループ"));
        QCOMPARE(prompts.messages.first().text, RegularFile::refusal(fifo));
        QCOMPARE(win.GetTabCount(), 0);
    }

    void launcherShortcutIsOfferedOnlyWhereItsFolderIs_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("launcher folder present") << true;
        QTest::newRow("no launcher folder") << false;
    }

    // Before, the question came without the folder too, and its Yes wrote
    // nothing.
    void launcherShortcutIsOfferedOnlyWhereItsFolderIs()
    {
        QFETCH(bool, folderExists);
        const QString launcherFolder = appDir.path() + "Parlo";
        // Both rows start without the folder, whatever an earlier test or a broken-off run has
        // left.
        QDir(launcherFolder).removeRecursively();
        if (folderExists)
            QVERIFY(QDir().mkpath(launcherFolder));
        const QString a = files.make("wg3/a.txt", "alpha\n");
        PromptRecorder prompts;
        prompts.files << QStringList{files.file("wg3/launch.ini")};
        // Answers are used in the order of the questions. The launcher question comes before the
        // desktop one, so its Yes is queued first, and only in the row where it is asked.
        if (folderExists)
            prompts.answers << QMessageBox::Yes;
        prompts.answers << QMessageBox::No;
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        QVERIFY(win.SaveWorkgroup());
        QStringList asked;
        for (const auto& message : prompts.messages)
            asked << message.text;
        QCOMPARE(asked.size(), folderExists ? 2 : 1);
        // Without the folder the first message is also the last, the desktop question, which does
        // not name the launcher folder.
        QCOMPARE(asked.first().contains(QStringLiteral("Parlo")), folderExists);
        QVERIFY(asked.last().contains(QStringLiteral("デスクトップ")));
        QCOMPARE(QDir(launcherFolder).entryList(QDir::Files).size(), folderExists ? 1 : 0);
        QDir(launcherFolder).removeRecursively();
    }

    void aRefusedLauncherIsSaidInABox_data()
    {
        QTest::addColumn<QString>("inItsPlace");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only, for a user") << "read-only" << "書き込み禁止";
        QTest::newRow("a folder under its name") << "folder" << "フォルダ";
    }

    // The window closes once the workgroup is saved: a launcher that could
    // not be written is said in a box before, not in its status bar.
    void aRefusedLauncherIsSaidInABox()
    {
        QFETCH(QString, inItsPlace);
        QFETCH(QString, reason);
        const QString launcherFolder = appDir.path() + "Parlo";
        QDir(launcherFolder).removeRecursively();
        QVERIFY(QDir().mkpath(launcherFolder));
        // The launcher takes the workgroup's base name: refused.ini gives refused.desktop. What
        // stands here in advance is what the save will run into.
        const QString launcher = launcherFolder + "/refused.desktop";
        if (inItsPlace == "read-only") {
            QVERIFY(writeFile(launcher, "[Desktop Entry]\n"));
            QVERIFY(::chmod(QFile::encodeName(launcher).constData(), 0444) == 0);
        } else {
            // A folder under the launcher's name stops the write for root as well, so this row
            // needs no change of user.
            QVERIFY(QDir().mkpath(launcher));
        }
        // A user who may write the workgroup's folder and the launcher
        // folder, but not the launcher.
        const QString folder = files.file("wgbox");
        QVERIFY(QDir().mkpath(folder));
        // Another user must be able to pass through the two top folders to reach the ones opened
        // for writing below.
        for (const QString& path : {files.path(), appDir.path()})
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
        for (const QString& path : {folder, launcherFolder})
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
        const QString a = files.make("wgbox/a.txt", "alpha\n");
        PromptRecorder prompts;
        prompts.files << QStringList{folder + "/refused.ini"};
        // One answer for each box in turn: Yes to the launcher, Ok to the message that it failed,
        // No to the desktop.
        prompts.answers << QMessageBox::Yes << QMessageBox::Ok << QMessageBox::No;
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        // Declared outside the block so that the result is checked after the acting user is gone.
        bool saved = false;
        {
            // Root writes any file: the user's refusal is met as nobody.
            std::unique_ptr<ActingAsNobody> user;
            // File permissions do not hold root back: the 0444 launcher would simply be
            // overwritten, and no refusal would come.
            if (inItsPlace == "read-only" && ::geteuid() == 0) {
                user = std::make_unique<ActingAsNobody>();
                QVERIFY(user->acting());
            }
            saved = win.SaveWorkgroup();
        }
        // The save still counts as done, since the workgroup itself was written and just its
        // launcher failed.
        QVERIFY(saved);
        QCOMPARE(prompts.messages.size(), 3);
        // The failure is told between the launcher question at 0 and the desktop question at 2.
        const Prompt::Message box = prompts.messages.at(1);
        QCOMPARE(box.kind, Prompt::Critical);
        QCOMPARE(box.title, QStringLiteral("tavrin"));
        QVERIFY2(box.text.contains(launcher) && box.text.contains(reason), qPrintable(box.text));
        QVERIFY(prompts.messages.at(2).text.contains(QStringLiteral("デスクトップ")));
        QDir(launcherFolder).removeRecursively();
    }

    void modifiedTabIsSavedWithTheWorkgroup()
    {
        const QString a = files.make("wg2/a.txt", "old line\nsecond line\n");
        PromptRecorder prompts;
        prompts.files << QStringList{files.file("wg2/set.ini")};
        // This No is for the desktop question; the changed document is saved without a question of
        // its own.
        prompts.answers << QMessageBox::No;
        MainWin win;
        TabPage* page = openAndWait(&win, a);
        QVERIFY(page);
        editText(page->MainEditor(), "new line\n");
        QVERIFY(win.SaveWorkgroup());
        QCOMPARE(readFile(a), QByteArray("new line\n"));
    }

    void cancelledSaveDialogWritesNothing()
    {
        PromptRecorder prompts;
        MainWin win;
        win.NewTab();
        // No path is queued, so the save dialog ends as cancelled. The command then returns false
        // and goes on to no further question.
        QVERIFY(!win.SaveWorkgroup());
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!QFile::exists(appDir.path() + "wkgrp/workgroup.ini"));
    }

    void missingWorkgroupIsReported()
    {
        PromptRecorder prompts;
        MainWin win;
        // A relative name is looked up in the application folder, not the working directory, as
        // the full path in the message shows.
        win.LoadWorkgroup("wkgrp/none.ini");
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().kind, Prompt::Critical);
        QCOMPARE(prompts.messages.first().title, QStringLiteral("ワークグループ"));
        QVERIFY(prompts.messages.first().text.contains(appDir.path() + "wkgrp/none.ini"));
        QCOMPARE(win.GetTabCount(), 0);
    }

    void emptySelectionLeavesExistingSnippet()
    {
        const QString snippet = files.make("snip/keep.txt", "kept snippet\n");
        PromptRecorder prompts;
        prompts.files << QStringList{snippet};
        MainWin win;
        win.NewTab();
        win.SaveSnippets();
        QCOMPARE(readFile(snippet), QByteArray("kept snippet\n"));
        // The refusal comes before any backup is made, so the chosen file and its folder stay as
        // they were.
        QVERIFY(!QFile::exists(snippet + ".bak.1"));
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("セーブ中にエラーが発生しました"));
    }

    void selectionSavedInDocumentsCodeWithBackup()
    {
        // The byte order mark and the CRLF line ends are there to be found again in the snippet.
        const QString doc = files.make("snip2/doc.txt", QByteArray("\xef\xbb\xbf") + "一行目\r\n二行目\r\n三行目\r\n四\r\n");
        const QString snippet = files.make("snip2/s.txt", "old\n");
        PromptRecorder prompts;
        prompts.files << QStringList{snippet};
        MainWin win;
        TabPage* page = openAndWait(&win, doc);
        QVERIFY(page);
        QTextCursor c = page->MainEditor()->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        // From the start, two lines down and on to the line's end: three lines are selected
        // without the last line break, so the expected snippet ends without one.
        c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        page->MainEditor()->setTextCursor(c);
        win.SaveSnippets();
        QCOMPARE(readFile(snippet), QByteArray("\xef\xbb\xbf") + QString("一行目\r\n二行目\r\n三行目").toUtf8());
        QCOMPARE(readFile(snippet + ".bak.1"), QByteArray("old\n"));
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("セーブしました"));
    }

    void snippetInsertedWithPlaceholders()
    {
        const QString doc = files.make("snip3/doc.txt", "xy\n");
        const QString snippet = files.make("snip3/s.txt", QString("[%n]").toUtf8());
        PromptRecorder prompts;
        // Set ahead of the call, since OpenSnippets puts up its file dialog and returns only after
        // it is answered.
        chooseInFileDialog(snippet);
        MainWin win;
        TabPage* page = openAndWait(&win, doc);
        QVERIFY(page);
        QTextCursor c = page->MainEditor()->textCursor();
        // Position 1 lies between x and y. The "%n" becomes the document's name without its
        // folder, giving "x[doc.txt]y".
        c.setPosition(1);
        page->MainEditor()->setTextCursor(c);
        win.OpenSnippets();
        QCOMPARE(page->MainEditor()->toPlainText(), QString("x[doc.txt]y\n"));
    }

    void oversizedSnippetIsRefused()
    {
        const QString snippet = files.file("snip4/big.txt");
        QDir().mkpath(QFileInfo(snippet).path());
        QFile f(snippet);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 0x1400001 is 20 * 1024 * 1024 + 1, one byte past the limit; resize sets the length
        // without the test having to write the data.
        QVERIFY(f.resize(0x1400001));
        f.close();
        PromptRecorder prompts;
        chooseInFileDialog(snippet);
        MainWin win;
        win.NewTab();
        win.OpenSnippets();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QStringLiteral("２０Ｍ以上のファイルは開けません。"));
        QVERIFY(win.GetCurrentTextEdit()->toPlainText().isEmpty());
    }

    // The sibling grep program gets the document's folder, the mask of its
    // type and the selection, else find keyword 1, in its parameter file.
    void siblingGrepGetsFolderMaskAndWord_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("word");
        QTest::newRow("selection") << true << "abc";
        QTest::newRow("find keyword 1 without a selection") << false << "key1";
    }

    void siblingGrepGetsFolderMaskAndWord()
    {
        QFETCH(bool, selection);
        QFETCH(QString, word);
        const QString doc = files.make("sib/src/a.cpp", "abc def\n");
        MainWin win;
        TabPage* page = openAndWait(&win, doc);
        QVERIFY(page);
        // Set in both rows, so the first one also shows that a selection goes before the keyword.
        win.GetKeywordWidget(1)->setText("key1");
        if (selection) {
            QTextCursor c = page->MainEditor()->textCursor();
            c.setPosition(0);
            c.setPosition(3, QTextCursor::KeepAnchor);
            page->MainEditor()->setTextCursor(c);
        }
        // The backup search test uses the same parameter file, so an old one is removed: what is
        // read below must come from this call.
        QFile::remove(ParaIniFile::path("pelquor"));
        win.Pelquor();
        QSettings ini(ParaIniFile::path("pelquor"), QSettings::IniFormat);
        QCOMPARE(ini.value("pathlist").toStringList(), QStringList{QFileInfo(doc).path() + "/"});
        QCOMPARE(ini.value("findword").toString(), word);
        // The mask is a list of patterns parted by spaces; the test asks for *.cpp among them and
        // leaves the rest open.
        QVERIFY2(ini.value("mask").toString().split(' ').contains("*.cpp"), qPrintable(ini.value("mask").toString()));
        // No such program beside the test: the status bar says so.
        QVERIFY(!win.statusBar()->currentMessage().isEmpty());
    }

    // The backup search looks in the file's backup folder for its backups,
    // with find keyword 1 when nothing is selected.
    void backupGrepSearchesTheBackups()
    {
        const QString doc = files.make("sib/bak/notes.txt", "abc\n");
        MainWin win;
        QVERIFY(openAndWait(&win, doc));
        win.GetKeywordWidget(1)->setText("needle");
        Settings::Instance()->bakslenwick = false;
        QFile::remove(ParaIniFile::path("pelquor"));
        win.BackupGrepDialogPopup();
        QSettings ini(ParaIniFile::path("pelquor"), QSettings::IniFormat);
        QCOMPARE(ini.value("pathlist").toStringList(), QStringList{Backups().backupFolder(doc) + "/"});
        // The pattern takes the numbered backups of this one file, such as notes.txt.bak.1, and
        // not those of its neighbours.
        QCOMPARE(ini.value("mask").toString(), QString("notes.txt.bak.*"));
        QCOMPARE(ini.value("findword").toString(), QString("needle"));
    }

    void toolRunsInDocumentsFolderWithItsName()
    {
        // The space matters: the name must reach the program as one argument. Split at the space,
        // touch would make "my" and "doc.txt.ran" instead.
        const QString doc = files.make("tool/my doc.txt", "t\n");
        MainWin win;
        QVERIFY(openAndWait(&win, doc));
        ExternalTool tool;
        tool.program = "touch";
        tool.parameters = "%n.ran";
        win.ToolExec(tool);
        // The tool runs as a separate process and may finish after ToolExec returns, so its file
        // is waited for. No tool folder is set, so a relative name lands beside the document only
        // if that is where it runs.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(doc + ".ran"); }, 5000));
    }

    // A tool asks for the file to be saved first; when that save is
    // cancelled, it does not run on what is on disk. The tool names a
    // program that does not exist: a start, had there been one, is told in
    // the status bar before the command returns, so nothing is left to wait
    // for.
    void toolDoesNotRunAfterCancelledSave()
    {
        const QString folder = files.file("tool2");
        QDir().mkpath(folder);
        PromptRecorder prompts;
        MainWin win;
        win.NewTab();
        ExternalTool tool;
        tool.program = "tavrin-test-no-such-tool";
        // An unnamed document has no folder of its own, so the tool is given one to run in.
        tool.folder = folder;
        tool.saveFirst = true;
        win.ToolExec(tool);
        QCOMPARE(prompts.fileRequests.size(), 1);
        QVERIFY2(!win.statusBar()->currentMessage().contains(tool.program),
            qPrintable(win.statusBar()->currentMessage()));
        // Without the save the same tool is started, and found missing.
        tool.saveFirst = false;
        win.ToolExec(tool);
        // Still one request, the one from the first call: with saveFirst off, no save dialog
        // appears.
        QCOMPARE(prompts.fileRequests.size(), 1);
        QVERIFY2(win.statusBar()->currentMessage().contains(tool.program),
            qPrintable(win.statusBar()->currentMessage()));
    }

    void autoFormatSwitchTogglesForTheProcess()
    {
        Settings* s = Settings::Instance();
        // A fixed start, so that the first call has to switch it on and the second leaves it off
        // again.
        s->autoFormat = false;
        MainWin win;
        win.autoFormatChange();
        QVERIFY(s->autoFormat);
        QVERIFY(win.Action("autoformatAct")->isChecked());
        win.autoFormatChange();
        QVERIFY(!s->autoFormat);
        QVERIFY(!win.Action("autoformatAct")->isChecked());
    }

    void blockReshapingFollowsTheColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("reshaped");
        QTest::newRow("column 10") << 10 << false << true;
        QTest::newRow("column 0 does nothing") << 0 << false << false;
        QTest::newRow("read-only does nothing") << 10 << true << false;
    }

    void blockReshapingFollowsTheColumn()
    {
        QFETCH(int, column);
        QFETCH(bool, readOnly);
        QFETCH(bool, reshaped);
        Settings::Instance()->byretcolum = column;
        MainWin win;
        win.NewTab();
        TextEdit* editor = win.GetCurrentTextEdit();
        // The line is 29 characters long, well past column 10, so reshaping has to change it.
        const QString line = QStringLiteral("aaaa bbbb cccc dddd eeee ffff");
        editor->setPlainText(line);
        editor->setReadOnly(readOnly);
        win.ByReturnAuto();
        // Compares just whether the text changed, not where the lines were broken.
        QCOMPARE(editor->toPlainText() != line, reshaped);
    }

    void stackClearEmptiesTheClipboardStack()
    {
        ProcessBuffers::Instance()->StackBufPush(QStringLiteral("one"));
        // Shows that the push took effect; on an empty stack the final 0 would prove nothing.
        QVERIFY(ProcessBuffers::Instance()->StackBufCount() > 0);
        MainWin win;
        win.StackBufClear();
        QCOMPARE(ProcessBuffers::Instance()->StackBufCount(), 0);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc makes for it has to be included
// here, after the class.
QTEST_MAIN(TestMainWinWorkgroup)
#include "tst_mainwinworkgroup.moc"

// The commands that reach beyond the current document: the compare
// hand-off ("mekkelpara.ini" and the missing compare program), the header
// file of a source file and the menu of Auto Grep hits.

#include "common/mainwinfixture.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>

class TestMainWinExtension : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    QString paraFile() const { return appDir.path() + "mekkelpara.ini"; }

    struct Para {
        QStringList keys;
        QString fname1, fname2;
        int line1 = 0, line2 = 0;
    };

    Para readPara() const
    {
        QSettings ini(paraFile(), QSettings::IniFormat);
        return {ini.allKeys(), ini.value("fname1").toString(), ini.value("fname2").toString(),
            ini.value("line1").toInt(), ini.value("line2").toInt()};
    }

    // Runs action while a timer looks at the popup menu that it opens;
    // pick >= 0 triggers that entry, otherwise the menu is closed. Returns
    // the texts of the menu's entries (empty when no menu opened).
    static QStringList runWithPopup(const std::function<void()>& action, int pick = -1)
    {
        QStringList texts;
        QTimer::singleShot(100, [&texts, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QList<QAction*> entries;
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator())
                    entries << a;
            }
            for (QAction* a : entries)
                texts << a->text();
            if (pick >= 0 && pick < entries.size())
                entries.at(pick)->trigger();
            menu->close();
        });
        action();
        QTest::qWait(150);
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
        Settings::Instance()->chk_column = true;
    }

    void cleanup()
    {
        QFile::remove(paraFile());
    }

    // ---- Compare hand-off ----

    // The current tab's file first, the next tab's second, both with their
    // cursor lines; the current tab stays current. The compare program is
    // not beside the tests, so the user is told so.
    void compareTwoTabs()
    {
        const QString a = files.make("left.txt", "1\n2\n3\n4\n");
        const QString b = files.make("right.txt", "a\nb\nc\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* pa = openAndWait(&win, a, 3, 1);
        TabPage* pb = openAndWait(&win, b, 2, 1);
        QVERIFY(pa && pb);
        win.SetCurrentTabPage(pa);
        QVERIFY(win.Action("compareAct")->isEnabled());
        win.Action("compareAct")->trigger();
        const Para para = readPara();
        QCOMPARE(para.keys, QStringList({"fname1", "fname2", "line1", "line2"}));
        QCOMPARE(para.fname1, a);
        QCOMPARE(para.fname2, b);
        QCOMPARE(para.line1, 3);
        QCOMPARE(para.line2, 2);
        QCOMPARE(win.GetCurrentTabPage(), pa);

        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Warning);
        QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("比較プログラム mekkel を起動できません")),
            qPrintable(prompts.messages[0].text));
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("見つかりません")));
    }

    // The last tab compares with the first.
    void compareTheLastTabWithTheFirst()
    {
        const QString a = files.make("wrapA.txt", "a\n");
        const QString b = files.make("wrapB.txt", "b\n");
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        QVERIFY(openAndWait(&win, b));
        win.LastTab();
        const QString last = win.GetCurrentTextEdit()->GetFileName();
        const QString first = win.GetTabPage(0)->MainEditor()->GetFileName();
        win.Action("compareAct")->trigger();
        QCOMPARE(readPara().fname1, last);
        QCOMPARE(readPara().fname2, first);
    }

    // A split tab: two equally long blocks from the views' cursor lines in
    // the program folder's "temp", both compared from their first line.
    void compareASplitTab()
    {
        const QString path = files.make("split.txt", "l1\nl2\nl3\nl4\nl5\nl6\nl7\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.Action("duplicateAct")->trigger();
        QVERIFY(page->IsSplit());
        page->MainEditor()->JumpLineColumn(2, 1);
        page->SplitOrMainEditor()->JumpLineColumn(5, 1);
        QCOMPARE(win.GetCurrentTextEdit(), page->MainEditor());
        win.Action("compareAct")->trigger();

        const QString base = appDir.path() + "temp/split.txt";
        const Para para = readPara();
        QCOMPARE(para.fname1, base + ".1");
        QCOMPARE(para.fname2, base + ".2");
        QCOMPARE(para.line1, 1);
        QCOMPARE(para.line2, 1);
        QCOMPARE(readFile(base + ".1"), QByteArray("l2\nl3\nl4\n"));
        QCOMPARE(readFile(base + ".2"), QByteArray("l5\nl6\nl7\n"));
    }

    void splitViewsOnOneLineAreRefused()
    {
        const QString path = files.make("same.txt", "x\ny\n");
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, path));
        win.Action("duplicateAct")->trigger();
        win.Action("compareAct")->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Ｗウインドウで比較"));
        QVERIFY(!QFile::exists(paraFile()));
    }

    // A tab without a file gives the compare program nothing to read.
    void unnamedTabIsRefused()
    {
        const QString a = files.make("named.txt", "a\n");
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, a));
        win.NewTab();
        win.Action("compareAct")->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Warning);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("ファイル名のないタブ")));
        QVERIFY(!QFile::exists(paraFile()));
    }

    // ---- Header file ----

    void headerFileOpens()
    {
        const QString source = files.make("hdr/a.cpp", "int a;\n");
        const QString header = files.make("hdr/a.h", "extern int a;\n");
        MainWin win;
        QVERIFY(openAndWait(&win, source));
        win.SlotOpenHeaderFile();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), header);

        // Already open: that tab becomes current, no new one.
        win.SetCurrentTabPage(win.GetTabPage(win.GetTabCount() - 1 - win.GetCurrentTab()));
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), source);
        win.SlotOpenHeaderFile();
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), header);
    }

    // Only the file's suffix is replaced: a folder named "x.c" is not read
    // as "x.h", and a missing header opens nothing.
    void headerFileOfAFolderWithASuffix()
    {
        const QString source = files.make("x.c/b.c", "int b;\n");
        files.make("x.h/b.h", "wrong folder\n");
        MainWin win;
        QVERIFY(openAndWait(&win, source));
        win.SlotOpenHeaderFile();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        const QString header = files.make("x.c/b.h", "extern int b;\n");
        win.SlotOpenHeaderFile();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), header);
    }

    // The tab menu offers the header file for ".cpp" and ".c" files, and
    // the encoding commands.
    void tabMenu()
    {
        const QString source = files.make("menu/m.cpp", "x\n");
        const QString text = files.make("menu/m.txt", "x\n");
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QVERIFY(openAndWait(&win, source));
        const auto showMenu = [&win] {
            QTabBar* bar = win.GetTabWidget()->tabBar();
            const QPoint point = bar->mapTo(win.GetTabWidget(), bar->tabRect(win.GetCurrentTab()).center());
            win.ShowTabMenu(point);
        };
        const QStringList entries = runWithPopup(showMenu);
        QVERIFY2(entries.contains(QStringLiteral("(&H)ヘッダーファイルを開く")), qPrintable(entries.join('|')));
        QVERIFY(entries.contains(QStringLiteral("UTF-8 Bom LFで保存")));
        QVERIFY(entries.contains(QStringLiteral("UTF-16LE Bomで読み直し")));
        QVERIFY(!entries.contains(QStringLiteral("EUC-JPで読み直し")));
        QVERIFY(entries.contains(QStringLiteral("(&L) 編集不可(ロック/アンロック)")));

        QVERIFY(openAndWait(&win, text));
        QVERIFY(!runWithPopup(showMenu).contains(QStringLiteral("(&H)ヘッダーファイルを開く")));
    }

    // ---- Grep hit menu ----

    void noHit()
    {
        MainWin win;
        win.NewTab();
        QCOMPARE(win.PopupGrepResultMenu("::/w/a.cpp\n", 2), -1);
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("見つかりませんでした"));
        // Header mode offers no hit outside header files.
        QCOMPARE(win.PopupGrepResultMenu("::/w/a.cpp\n     12:    3:x\n", 1), -1);
        QCOMPARE(win.GetTabCount(), 1);
    }

    void oneHitOpensAtOnce()
    {
        const QString path = files.make("hits/one.h", "a\nbb\ncc tab\n");
        MainWin win;
        win.NewTab();
        const QString result = "::" + path + "\n      3:    4:cc tab\n";
        QCOMPARE(win.PopupGrepResultMenu(result, 1), 0);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        TextEdit* e = win.GetCurrentTextEdit();
        QCOMPARE(e->GetFileName(), path);
        QCOMPARE(lineColumn(e), qMakePair(3, 4));
    }

    // Several hits: the menu at the cursor offers each; the chosen one
    // opens where its file is already shown, in another window.
    void chosenHitInAnotherWindow()
    {
        const QString first = files.make("hits/f.cpp", "x\n");
        const QString second = files.make("hits/g.h", "1\n2\n3 three\n");
        MainWin other;
        TabPage* shown = openAndWait(&other, second);
        QVERIFY(shown);
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        win.NewTab();
        const QString result = "::" + first + "\n      1:    1:x\n::" + second + "\n      3:    3:3 three\n";
        int count = 0;
        const QStringList entries = runWithPopup([&] { count = win.PopupGrepResultMenu(result, 2); }, 1);
        QCOMPARE(count, 2);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1), "::" + second + "\n      3:    3:3 three");
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(other.GetCurrentTabPage(), shown);
        QCOMPARE(lineColumn(shown->MainEditor()), qMakePair(3, 3));
    }
};

QTEST_MAIN(TestMainWinExtension)
#include "tst_mainwinextension.moc"

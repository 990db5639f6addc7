// The user-script bindings: the dialog that edits one, the menu that lists
// them with its right-click edit and delete, and the slot actions that run
// their scripts.

#include "common/mainwinfixture.h"
#include "core/settings/cmdconfig.h"
#include "scripting/custommenu.h"
#include "scripting/scriptinterface.h"
#include "scripting/userscriptdialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

// Tests the script dialog alone, then a main window that adds, edits, deletes and runs scripts,
// then the menu's right click. The window tests first install an answer with answerDialog and then
// trigger the add or edit, which opens the dialog and takes that answer. The outcome is read back
// from the Settings singleton, the window's actions and menu, its CmdConfig and the ini file.
// Settings and the responder outlive a single test, so init empties the slots and the tests take
// their responder out again.
class TestUserScripts : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;
    // Lives from initTestCase to cleanupTestCase. A test that runs a script first points it at its
    // own window with SetMainWin.
    ScriptInterface* scripts = nullptr;

    static QLineEdit* line(QDialog* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

    // Answers the next user-script dialog with the three texts (OK), or
    // cancels it when cmdName is null.
    static void answerDialog(const QString& cmdName, const QString& scriptFile, const QString& shortcut,
        QString* title = nullptr)
    {
        // Captures by copy because the dialog opens after answerDialog has returned. Only the
        // title pointer is shared, so the caller's string must still exist when the dialog is
        // answered. The responder stays in place for later dialogs until another one, or nullptr,
        // replaces it.
        Prompt::setDialogResponder([=](QDialog* dialog) {
            if (title)
                *title = dialog->windowTitle();
            // Tests for null, not for empty: QString() cancels, while "" would be typed in as an
            // empty name. The title is stored before this, so a cancelled dialog reports it too.
            if (cmdName.isNull())
                return int(QDialog::Rejected);
            line(dialog, "le_cmdname")->setText(cmdName);
            line(dialog, "le_scriptFileName")->setText(scriptFile);
            line(dialog, "le_shortcut")->setText(shortcut);
            return int(QDialog::Accepted);
        });
    }

    // Lists the entries in menu order. A separator would show up as an empty text, so comparing
    // the list or its size also notices one.
    static QStringList menuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        return texts;
    }

    // Marks every slot as free, so the next script added lands in userScriptAct01.
    void resetSlots()
    {
        for (QString& file : Settings::Instance()->scriptFile)
            file = Settings::NotDefined;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
        scripts = new ScriptInterface(nullptr);
    }

    void cleanupTestCase()
    {
        // A failed check returns from its test at once and may skip the line that removes the
        // responder, so it is removed here as well.
        Prompt::setDialogResponder(nullptr);
        delete scripts;
    }

    // Qt Test calls this before each test and each data row, so a script added by one row does not
    // push the next row's script to a later slot.
    void init() { resetSlots(); }

    // ---- The dialog ----

    void storedScriptPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("inside the program folder") << "/opt/t/script/a.js" << "script/a.js";
        QTest::newRow("deeper inside") << "/opt/t/script/lib/b.js" << "script/lib/b.js";
        QTest::newRow("outside") << "/home/u/c.js" << "/home/u/c.js";
        // "/opt/t2/d.js" begins with "/opt/t" but not with "/opt/t/", so the path must stay whole.
        QTest::newRow("a folder that only starts alike") << "/opt/t2/d.js" << "/opt/t2/d.js";
    }

    void storedScriptPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // The program folder is passed with its closing slash: taking "/opt/t/" off
        // "/opt/t/script/a.js" leaves "script/a.js", with no slash in front.
        QCOMPARE(UserScriptDialog::StoredScriptPath(chosen, "/opt/t/"), stored);
    }

    void chooserStoresTheFileRelativeToTheProgramFolder()
    {
        PromptRecorder prompts;
        // The recorder answers the file chooser with this absolute path. The file itself is never
        // created; only its name matters here.
        prompts.files << QStringList{appDir.path() + "script/pick.js"};
        UserScriptDialog dialog("userScriptAct01", "", "", "", nullptr);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnScriptPath"), Qt::LeftButton);
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests.first().caption, QString("スクリプトファイルを選択してください"));
        QCOMPARE(dialog.ScriptFile(), QString("script/pick.js"));
    }

    void shortcutLineTakesKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ctrl+Shift+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier) << ""
                                       << "Ctrl+Shift+F5";
        // The line starts out as "Ctrl+K", so a modifier pressed by itself must leave that text
        // alone.
        QTest::newRow("Shift alone changes nothing") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << ""
                                                     << "Ctrl+K";
        // Shift was already used up in typing "!", so the line shows "!" and not "Shift+!".
        QTest::newRow("Shift+1 typing ! is the key alone") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!"
                                                           << "!";
    }

    void shortcutLineTakesKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        UserScriptDialog dialog("userScriptAct01", "name", "a.js", "Ctrl+K", nullptr);
        // The event is built by hand and sent straight to the line, so key, modifiers and text
        // arrive just as the row gives them, whatever the keyboard layout.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(line(&dialog, "le_shortcut"), &press);
        QCOMPARE(dialog.Shortcut(), shown);
    }

    void okNeedsNameAndFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both") << "整形" << "script/a.js" << true;
        QTest::newRow("no name") << "" << "script/a.js" << false;
        QTest::newRow("no file") << "整形" << "" << false;
    }

    void okNeedsNameAndFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        PromptRecorder prompts;
        UserScriptDialog dialog("userScriptAct01", name, file, "", nullptr);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        // The dialog is never executed, so its result starts as 0, which is Rejected, and stays so
        // when OK is refused.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(prompts.messages.size(), accepted ? 0 : 1);
        if (!accepted)
            QCOMPARE(prompts.messages.first().text, QString("コマンド名とスクリプトファイル名は必ず必要です"));
    }

    // ---- The window's bindings ----

    void addedScriptIsListedAndRuns()
    {
        QVERIFY(writeFile(appDir.path() + "script/hello.js", "editor.InsertText('hello ');"));
        MainWin win;
        win.show();
        scripts->SetMainWin(&win);
        TabPage* page = openAndWait(&win, files.make("doc.txt", "abc"));
        QVERIFY(page);
        QVERIFY(win.Action("scriptAddAct")->isEnabled());

        QString title;
        // Must come before the trigger, since the dialog opens and is answered inside it.
        answerDialog("挨拶", "script/hello.js", "Ctrl+Alt+H", &title);
        win.Action("scriptAddAct")->trigger();
        // The title is the slot's action name, not the name the user gave the script.
        QCOMPARE(title, QString("userScriptAct01"));
        QCOMPARE(Settings::Instance()->scriptFile[0], QString("script/hello.js"));
        QAction* act = win.Action("userScriptAct01");
        // The entry's text is the slot number in two digits, a dot and the name.
        QCOMPARE(act->text(), QString("01.挨拶"));
        QCOMPARE(act->shortcut(), QKeySequence("Ctrl+Alt+H"));
        QVERIFY(act->isEnabled());
        QCOMPARE(menuTexts(win.Menu("userScriptMenu")), (QStringList{win.Action("scriptAddAct")->text(), "01.挨拶"}));

        act->trigger();
        // The cursor of the newly opened file is at its start, so "hello " lands in front of
        // "abc".
        QCOMPARE(page->MainEditor()->toPlainText(), QString("hello abc"));
        page->MainEditor()->SetModified(false);
        Prompt::setDialogResponder(nullptr);
    }

    void aScriptFileRunsFromWhereItsNameSays_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("inserted");
        // "outside" is only a mark: the test swaps it for the real path, which is known once the
        // file has been made.
        QTest::newRow("absolute path") << "outside" << "out ";
        // A bare name is the script folder's, as a script's own names are,
        // even when the program folder holds a file of that name.
        QTest::newRow("bare name") << "bare.js" << "script ";
        QTest::newRow("relative to the program folder") << "script/bare.js" << "script ";
    }

    void aScriptFileRunsFromWhereItsNameSays()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inserted);
        // Both files are called bare.js but insert different words, so the text in the editor
        // tells which of them ran.
        QVERIFY(writeFile(appDir.path() + "script/bare.js", "editor.InsertText('script ');"));
        QVERIFY(writeFile(appDir.path() + "bare.js", "editor.InsertText('root ');"));
        const QString outside = files.make("outside.js", "editor.InsertText('out ');");
        MainWin win;
        win.show();
        scripts->SetMainWin(&win);
        TabPage* page = openAndWait(&win, files.make("doc2.txt", "abc"));
        QVERIFY(page);
        answerDialog("外", stored == "outside" ? outside : stored, "");
        win.Action("scriptAddAct")->trigger();
        win.Action("userScriptAct01")->trigger();
        QCOMPARE(page->MainEditor()->toPlainText(), inserted + "abc");
        page->MainEditor()->SetModified(false);
        Prompt::setDialogResponder(nullptr);
    }

    void deletingMovesTheLaterSlotsUp()
    {
        MainWin win;
        CmdConfig* keys = win.GetCmdConfig();
        // Fills slots 1 to 3 with s1, s2 and s3. Only the third gets a shortcut, so its move can
        // be followed.
        for (int n = 1; n <= 3; ++n) {
            answerDialog(QString("s%1").arg(n), QString("script/%1.js").arg(n), n == 3 ? "Ctrl+Alt+3" : "");
            win.SlotAddScript();
        }
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(win.CountUserScripts(), 3);

        // Slots 1.js, 2.js, 3.js become 1.js, 3.js, NotDefined. Name and shortcut have to move
        // along with the file, or slot 2 would run 3.js under the name s2.
        win.onDeleteMenuAction(win.Action("userScriptAct02"));
        QCOMPARE(win.CountUserScripts(), 2);
        const Settings* s = Settings::Instance();
        QCOMPARE(s->scriptFile[0], QString("script/1.js"));
        QCOMPARE(s->scriptFile[1], QString("script/3.js"));
        QCOMPARE(s->scriptFile[2], Settings::NotDefined);
        QCOMPARE(keys->shortNames.value("userScriptAct02"), QString("s3"));
        QCOMPARE(keys->shortcuts.value("userScriptAct02"), QString("Ctrl+Alt+3"));
        // The slot left empty must give up its shortcut, or Ctrl+Alt+3 would be bound to two
        // slots.
        QVERIFY(!keys->shortcuts.contains("userScriptAct03"));
        QCOMPARE(win.Action("userScriptAct02")->shortcut(), QKeySequence("Ctrl+Alt+3"));
        // The add entry and the two scripts that are left.
        QCOMPARE(menuTexts(win.Menu("userScriptMenu")).size(), 3);
    }

    void editKeepsTheSlotAndCancelChangesNothing()
    {
        MainWin win;
        answerDialog("one", "script/1.js", "");
        win.SlotAddScript();
        QString title;
        // The null name makes the responder cancel, yet the title is still filled in, which proves
        // that the dialog did open.
        answerDialog(QString(), QString(), QString(), &title);
        win.onEditMenuAction(win.Action("userScriptAct01"));
        QCOMPARE(title, QString("userScriptAct01"));
        QCOMPARE(Settings::Instance()->scriptFile[0], QString("script/1.js"));
        answerDialog("uno", "script/uno.js", "");
        win.onEditMenuAction(win.Action("userScriptAct01"));
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(Settings::Instance()->scriptFile[0], QString("script/uno.js"));
        QCOMPARE(win.Action("userScriptAct01")->text(), QString("01.uno"));
    }

    void takenShortcutIsNotSet()
    {
        PromptRecorder prompts;
        MainWin win;
        // Taken from the window's own list, so the test holds whichever keys are reserved.
        const QString taken = win.GetCmdConfig()->reservedKeys.first();
        answerDialog("one", "script/1.js", taken);
        win.SlotAddScript();
        Prompt::setDialogResponder(nullptr);
        // The clash costs only the shortcut: one message is shown, and the script still gets its
        // slot.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(win.Action("userScriptAct01")->shortcut().isEmpty());
        QCOMPARE(Settings::Instance()->scriptFile[0], QString("script/1.js"));
    }

    void bindingsReachTheIniFile()
    {
        {
            // The inner block ends the window's life before the ini file is opened for reading.
            MainWin win;
            answerDialog("保存", "script/keep.js", "Ctrl+Alt+K");
            win.SlotAddScript();
            Prompt::setDialogResponder(nullptr);
        }
        // The window writes "userscript.ini" at its end.
        QSettings ini(appDir.path() + "userscript.ini", QSettings::IniFormat);
        // Set before the first value is read; without it Qt 5 reads ini text as Latin-1 and the
        // Japanese name would not match.
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("scriptFile/userScriptAct01").toString(), QString("script/keep.js"));
        QCOMPARE(ini.value("shortnames/userScriptAct01").toString(), QString("保存"));
        QCOMPARE(ini.value("shortcuts/userScriptAct01").toString(), QString("Ctrl+Alt+K"));
    }

    // ---- The menu's right click ----

    void rightClickOffersEditAndDelete()
    {
        QWidget owner;
        // Declared after its owner, so the menu is destroyed first and the owner does not try to
        // delete it.
        CustomMenu menu("ユーザー設定スクリプト", &owner);
        auto* script = menu.addAction("01.a");
        script->setObjectName("userScriptAct01");
        auto* other = menu.addAction("add");
        other->setObjectName("scriptAddAct");
        menu.popup(QPoint(0, 0));
        // The clicks below aim at actionGeometry, so the menu has to be laid out and on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QSignalSpy deleted(&menu, &CustomMenu::deleteMenuAction);

        // On another entry nothing opens.
        QStringList seen;
        bool opened = false;
        QTimer::singleShot(100, this, [&] { opened = menu.ContextMenu() != nullptr; });
        QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, menu.actionGeometry(other).center());
        // With no context menu the click returns at once. The wait is longer than the timer's 100
        // ms so that the timer really looks; without it, opened would be false unchecked.
        QTest::qWait(150);
        QVERIFY(!opened);

        // Set up before the click because the click does not return while the context menu is
        // open. The timer fires meanwhile, reads the entries, triggers the last one, which is
        // delete, and closes the menu so that the test can go on.
        QTimer::singleShot(100, this, [&] {
            QMenu* context = menu.ContextMenu();
            if (!context)
                return;
            for (QAction* a : context->actions())
                seen << a->text();
            context->actions().last()->trigger();
            context->close();
        });
        QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, menu.actionGeometry(script).center());
        QCOMPARE(seen, (QStringList{"このスクリプト設定を編集", "このスクリプト設定を削除"}));
        // wait() counts only a signal that arrives after it is called, so the menu must send
        // deleteMenuAction from the event loop after the click has returned, not during it.
        QVERIFY(deleted.wait(1000));
        QCOMPARE(deleted.first().first().value<QAction*>(), script);
    }
};

QTEST_MAIN(TestUserScripts)
#include "tst_userscripts.moc"

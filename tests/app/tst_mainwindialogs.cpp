// The window's settings commands: the options, font and property dialogs
// reached through their actions, and what their results do to the tabs.

#include "common/mainwinfixture.h"
#include "core/settings/cmdconfig.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

// The dialogs run inside trigger(), so a test installs a responder first that fills in the widgets
// and returns the dialog's result in the user's place. Once trigger() returns, the outcome can be
// checked without waiting.
class TestMainWinDialogs : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

private slots:
    // Runs before each test, so a tab width or key that one test stored cannot reach the next. The
    // key file must be in place before a test builds its window.
    void init()
    {
        QFile::remove(appDir.path() + "tavrin.ini");
        appDir.write("tavrin.key", "[shortcuts]\nopenAct=Ctrl+O\ncopyAct=Ctrl+C\n[shortnames]\nopenAct=開く\ncopyAct=コピー\n");
        loadTestSettings();
    }
    // Runs after a failed test too, so its responder cannot answer the dialogs of the next one.
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    void actionsAreWiredAndEnabled()
    {
        MainWin win;
        win.EnableActions(true);
        for (const char* id : {"optionAct", "fontSelectAct", "docProperty"})
            QVERIFY2(win.Action(id)->isEnabled(), id);
    }

    // OK applies the settings to the open tabs without reading them again:
    // the unsaved edit stays.
    void optionsKeepUnsavedEdits()
    {
        MainWin win;
        TabPage* page = openAndWait(&win, files.make("a.txt", "on disk\n"));
        QVERIFY(page);
        editText(page->MainEditor(), "edited, not saved");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("tabcolm")->setValue(8);
            return int(QDialog::Accepted);
        });
        win.Action("optionAct")->trigger();
        QCOMPARE(Settings::Instance()->tabcolm, 8);
        // A second QSettings reads the file itself, which shows that the value was stored and not
        // just set in memory.
        QSettings ini(appDir.path() + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("tabcolm").toInt(), 8);
        QCOMPARE(documentText(page), QStringLiteral("edited, not saved"));
        QVERIFY(page->MainEditor()->IsModified());
    }

    void changedKeyReachesTheWindow()
    {
        MainWin win;
        // One responder serves two dialogs. The double click on the openAct row opens the key
        // dialog while the option dialog is still being answered, so this function is entered
        // again and tells the two apart by object name. The inner call types the key and accepts;
        // the outer one then finishes its loop and accepts.
        Prompt::setDialogResponder([](QDialog* dialog) {
            if (dialog->objectName() != QLatin1String("optionDialog")) {
                dialog->findChild<QLineEdit*>("le_shortcut")->setText("Ctrl+Shift+O");
                return int(QDialog::Accepted);
            }
            auto* table = dialog->findChild<QTableView*>("tblCmdKeys");
            // The row is found by the command's id in column 0, so the test does not depend on the
            // table's order.
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                const QModelIndex index = table->model()->index(r, 0);
                if (index.data().toString() == QLatin1String("openAct"))
                    emit table->doubleClicked(index);
            }
            return int(QDialog::Accepted);
        });
        win.Action("optionAct")->trigger();
        QCOMPARE(win.Action("openAct")->shortcut(), QKeySequence("Ctrl+Shift+O"));
        QCOMPARE(win.GetCmdConfig()->shortcuts.value("openAct"), QStringLiteral("Ctrl+Shift+O"));
        QSettings key(appDir.path() + "tavrin.key", QSettings::IniFormat);
        QCOMPARE(key.value("shortcuts/openAct").toString(), QStringLiteral("Ctrl+Shift+O"));
    }

    void propertyGivesTheDocumentItsCodes()
    {
        MainWin win;
        // The file starts with CRLF, so the LF expected below can only come from the dialog.
        TabPage* page = openAndWait(&win, files.make("b.txt", "text\r\n"));
        QVERIFY(page);
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cb_codeset")->setCurrentIndex(1);  // EUC-JP
            dialog->findChild<QComboBox*>("cb_crlf")->setCurrentIndex(1);     // LF
            return int(QDialog::Accepted);
        });
        win.Action("docProperty")->trigger();
        QCOMPARE(page->MainEditor()->GetEncoding(), (TextFormat{Codeset::EucJp, LineBreak::LF}));
        // The code button counts differently from the combo box: EUC-JP is index 1 there and 2
        // here.
        QCOMPARE(win.GetCodeButtonIndex(), 2);
    }
};

QTEST_MAIN(TestMainWinDialogs)
#include "tst_mainwindialogs.moc"

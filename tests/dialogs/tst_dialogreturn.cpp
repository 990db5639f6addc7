// Return and keypad Enter in any input field of the editor's dialogs press
// the dialog's OK, or nothing where it has none: never a button that writes
// a memo or a setting, deletes, reloads or widens a selection. On a focused
// button they press that button, which stays no default afterwards.

#include "common/returnkeys.h"
#include "common/testenv.h"
#include "core/editor/colsaligndialog.h"
#include "core/editor/colsnumberdialog.h"
#include "core/editor/colsselectdialog.h"
#include "core/editor/colsswapdialog.h"
#include "core/settings/settings.h"
#include "dialogs/cmdkeydialog.h"
#include "dialogs/filedialog.h"
#include "dialogs/fontselectdialog.h"
#include "dialogs/optiondialog.h"
#include "dialogs/txtpropertydialog.h"
#include "print/printpropertydialog.h"
#include "scripting/userscriptdialog.h"
#include "search/inputdialog.h"
#include "search/inputfolderdialog.h"
#include "tools/jumplinedialog.h"
#include "tools/regexpselectdialog.h"
#include "tools/sortoptiondialog.h"
#include "tools/uniqoptiondialog.h"

#include <QtTest>

#include <memory>

// Both tests run over one table of dialogs. The rows hold functions that make a dialog, not
// dialogs, because QtTest fills the table before init() runs: each dialog is built only after the
// test directory and settings are ready.
class TestDialogReturn : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> dir;

private slots:
    // Runs before each table row, not once per test, so every dialog starts from a new directory
    // object and reloaded settings.
    void init()
    {
        dir = std::make_unique<TestAppDir>();
        Settings::Instance()->Load();
        // The colour buttons' chooser would wait for a user.
        optionDialog::setColorChooser([](QWidget*, const QColor& initial) { return initial; });
    }

    void cleanup()
    {
        // The chooser is set through a static call and would otherwise stay in place after the
        // test. QtTest runs cleanup() after a failed row as well.
        optionDialog::setColorChooser(nullptr);
        // Released here because the assignment in init() would construct the next directory object
        // before destroying this one.
        dir.reset();
    }

    void returnPressesOkOrNothing_data()
    {
        using Make = MakeDialog;  // keeps the rows short
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("ok");  // empty: the dialog has none
        QTest::newRow("input dialog")
            << Make([] { return new InputDialog(QStringLiteral("Contain"), QString()); }) << "Ok";
        QTest::newRow("folder input dialog")
            << Make([] { return new InputFolderDialog(QStringLiteral("Folder"), QString()); }) << "Ok";
        // The expected OK button is not called the same everywhere: btnOK here, pushButton in the
        // next row, Ok in most others.
        QTest::newRow("user-script dialog") << Make([] {
            return new UserScriptDialog(QStringLiteral("userScriptAct01"), QString(), QString(), QString(), nullptr);
        }) << "btnOK";
        QTest::newRow("command key dialog") << Make([] {
            return new CmdKeyDialog(QStringLiteral("openAct"), QStringLiteral("開く"), QString());
        }) << "pushButton";
        QTest::newRow("file chooser") << Make([] { return new fileDialog(QDir::tempPath()); }) << "Ok";
        QTest::newRow("font dialog") << Make([] { return new FontSelectDialog(); }) << "btnOK";
        QTest::newRow("file property dialog") << Make([] { return new txtPropertyDialog(TextFormat()); }) << "Ok";
        QTest::newRow("print settings dialog")
            << Make([] { return new printPropertyDialog(nullptr, *Settings::Instance()); }) << "Ok";
        QTest::newRow("options dialog") << Make([] {
            // The dialog receives a pointer to the list and outlives this function, so a plain
            // local would leave it dangling. Being static, the one list serves each options dialog
            // made here.
            static QList<CmdKeyRecord> records;
            return new optionDialog(&records);
        }) << "Ok";
        QTest::newRow("jump to line") << Make([] { return new JumpLineDialog(JumpLineDialog::LineNumber, 1); })
                                      << "Ok";
        QTest::newRow("regular-expression replace") << Make([] { return new RegexpSelectDialog(); }) << "Ok";
        QTest::newRow("sort options") << Make([] { return new SortOptionDialog(); }) << "Ok";
        QTest::newRow("uniq options") << Make([] { return new UniqOptionDialog(0); }) << "Ok";
        QTest::newRow("column align") << Make([] { return new ColsAlignDialog(); }) << "Ok";
        QTest::newRow("column numbers") << Make([] {
            return new ColsNumberDialog(ColsNumberDialog::Serial, ColsNumberDialog::Values());
        }) << "Ok";
        // An empty name makes this the row where Return must press nothing at all.
        QTest::newRow("column select") << Make([] { return new ColsSelectDialog(); }) << QString();
        QTest::newRow("column swap") << Make([] { return new ColsSwapDialog(); }) << "Ok";
    }

    void returnPressesOkOrNothing()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, ok);
        // Declared ahead of the presses so that it exists before the first dialog is made and
        // until the check is done.
        PromptRecorder prompts;
        checkOkOrNothing(pressReturnInEveryField(make, dir->path()), ok);
    }

    // Forwards to the other table, so a dialog added there is covered by both tests. QtTest finds
    // the data by this slot's name, which must stay the test's name plus _data.
    void returnPressesTheFocusedButton_data() { returnPressesOkOrNothing_data(); }

    void returnPressesTheFocusedButton()
    {
        // Fetched by column name and type; both must match the columns the shared table adds.
        QFETCH(MakeDialog, make);
        QFETCH(QString, ok);
        PromptRecorder prompts;
        checkFocusedButtonPressed(pressReturnOnEveryButton(make), ok);
    }
};

QTEST_MAIN(TestDialogReturn)
#include "tst_dialogreturn.moc"

// Return and keypad Enter in any input field of mekkel's windows press the
// dialog's OK, or nothing where it has none: never a button that saves,
// copies a side, reloads or ends the program. On a focused button they press
// that button, which stays no default afterwards.

#include "common/returnkeys.h"
#include "common/testenv.h"
#include "compare/backupfileselectdialog.h"
#include "compare/comparedialog.h"
#include "compare/comparesettings.h"
#include "compare/optiondialog.h"

#include <QElapsedTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

class TestCompareReturn : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> dir;

private slots:
    void init()
    {
        dir = std::make_unique<TestAppDir>();
        CompareSettings* s = CompareSettings::Instance();
        s->SetDefaults();
        s->autodifftop = false;
        s->Install();
        QVERIFY(writeFile(dir->path() + "w/l.txt", "a\nb\nc\n"));
        QVERIFY(writeFile(dir->path() + "w/r.txt", "a\nB\nc\n"));
        QVERIFY(writeFile(dir->path() + "w/l.txt.bak", "a\nb\n"));
        // The colour buttons' chooser would wait for a user.
        OptionDialog::SetColorChooser([](const QColor& initial, QWidget*) { return initial; });
    }

    void cleanup()
    {
        OptionDialog::SetColorChooser(nullptr);
        dir.reset();
    }

    void returnPressesOkOrNothing_data()
    {
        using Make = MakeDialog;  // keeps the rows short
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("ok");  // empty: the window has none
        QTest::newRow("colour options") << Make([] { return new OptionDialog(); }) << "Ok";
        // The compare window and the backup chooser once their compare is shown.
        const auto compared = [](QDialog* dialog, std::function<bool()> shown) {
            dialog->show();
            if (!QTest::qWaitFor(shown, 5000))
                qWarning("the compare was not shown");
            return dialog;
        };
        QTest::newRow("compare window") << Make([this, compared] {
            auto* d = new CompareDialog(dir->path() + "w/l.txt", dir->path() + "w/r.txt", 1, 1);
            return compared(d, [d] { return d->Widget() != nullptr; });
        }) << QString();
        QTest::newRow("backup chooser") << Make([this, compared] {
            auto* d = new BackupFileSelectDialog(dir->path() + "w", dir->path() + "w/l.txt", 0);
            // The newest backup is chosen and compared once the list is read;
            // the chooser's start, after 100 ms, puts the focus into the list.
            QElapsedTimer clock;
            clock.start();
            return compared(d, [d, clock] {
                auto* list = d->findChild<QTreeView*>(QStringLiteral("fileView"));
                return clock.elapsed() > 300 && list && list->currentIndex().isValid() && d->isEnabled();
            });
        }) << QString();
    }

    void returnPressesOkOrNothing()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, ok);
        PromptRecorder prompts;
        checkOkOrNothing(pressReturnInEveryField(make, dir->path()), ok);
    }

    void returnPressesTheFocusedButton_data() { returnPressesOkOrNothing_data(); }

    void returnPressesTheFocusedButton()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, ok);
        PromptRecorder prompts;
        checkFocusedButtonPressed(pressReturnOnEveryButton(make), ok);
    }
};

QTEST_MAIN(TestCompareReturn)
#include "tst_comparereturn.moc"

// Scripts that act as the user: synthetic keys and clicks, the input
// dialog, the editor's base key handling and the commands that forward to
// the window's own (with its enabling rule).

#include "scriptwindowfixture.h"

#include "search/inputdialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>

using Result = ScriptInterface::RunResult;

// Records the key presses that reach a widget.
class KeyRecorder : public QObject
{
public:
    // Key code and modifiers of each press, in the order of arrival.
    QList<QPair<int, Qt::KeyboardModifiers>> keys;

protected:
    // A key press is recorded and swallowed, so the watched widget does not act on it. Returning
    // false lets every other event through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            keys.append({key->key(), key->modifiers()});
            return true;
        }
        return false;
    }
};

// The fixture's functions are not slots and Qt Test would not call them, so the slots here pass
// the calls on.
class TestScriptInput : public ScriptWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startScripts(); }
    void cleanupTestCase() { delete scripts; }
    void init() { openWindow(); }

    void cleanup()
    {
        // The responder set by a test refers to that test's local variables and must not outlive
        // it. Cleanup also runs after a failed check, so it is reset here and not at the end of
        // the test.
        Prompt::setDialogResponder(nullptr);
        closeWindow();
    }

    void sendKeyPostsToTheFocusWidget_data()
    {
        QTest::addColumn<QString>("name");
        // The rows show 1 for Shift, 2 for Control and 4 for Alt. The modes are not flags to be
        // combined: 3, which is 1 + 2, gives no modifier.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Control+S") << "Key_S" << 2 << int(Qt::Key_S) << int(Qt::ControlModifier);
        QTest::newRow("Shift+F5") << "Key_F5" << 1 << int(Qt::Key_F5) << int(Qt::ShiftModifier);
        QTest::newRow("Alt+Home") << "Key_Home" << 4 << int(Qt::Key_Home) << int(Qt::AltModifier);
        QTest::newRow("a sum of modes gives none") << "Key_S" << 3 << int(Qt::Key_S) << int(Qt::NoModifier);
        // A name that matches no key still posts a press, with Qt::Key_Yes as its key. The next
        // row shows that a difference in case is enough for that.
        QTest::newRow("an unknown name") << "Key_Bogus" << 0 << int(Qt::Key_Yes) << int(Qt::NoModifier);
        QTest::newRow("names are exact") << "key_s" << 0 << int(Qt::Key_Yes) << int(Qt::NoModifier);
    }

    void sendKeyPostsToTheFocusWidget()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QLineEdit target;
        target.show();
        target.activateWindow();
        target.setFocus();
        // A window becomes active only after events are handled, so the focus has to be waited
        // for.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == &target; }, 2000));
        KeyRecorder recorder;
        target.installEventFilter(&recorder);
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        // Opening the document can move the focus to the main window, and the key goes to
        // whichever widget has it. The target takes it back before the script runs.
        target.activateWindow();
        target.setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == &target; }, 2000));
        QCOMPARE(run(QString("editor.SendKey('%1', %2);").arg(name).arg(mode)), Result::Completed);
        // Posted, not sent: it arrives once the events are handled.
        QVERIFY(recorder.keys.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !recorder.keys.isEmpty(); }, 2000));
        // A single call must give exactly one press.
        QCOMPARE(recorder.keys.size(), 1);
        QCOMPARE(recorder.keys.first().first, key);
        QCOMPARE(int(recorder.keys.first().second), modifiers);
    }

    void mouseClickFindsTheNamedWidget_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left click presses the button") << "MouseLeftClick" << "1abc";
        QTest::newRow("right click does not") << "MouseRightClick" << "0abc";
    }

    // The script counts the button's clicked signals in n and inserts the count straight after the
    // click. The click must thus be delivered before the call returns, unlike a posted key: one
    // left click gives "1abc", a right click "0abc".
    void mouseClickFindsTheNamedWidget()
    {
        QFETCH(QString, function);
        QFETCH(QString, expected);
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        // The button stands away from its parent's corner: the click must land
        // on it, not at its place in the parent.
        QCOMPARE(run(QString("var d = new Dialog(); d.SetSize(300, 200);"
                             "var b = new Button(d); b.objectName = 'goButton'; b.SetPosition(150, 120, 80, 30);"
                             "var n = 0; b.clicked.connect(function() { n++; });"
                             "editor.%1('goButton'); editor.InsertText(n);")
                         .arg(function)),
            Result::Completed);
        QCOMPARE(editor->toPlainText(), expected);
    }

    void inputWordGivesTextAndAnswer_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << true << "true:入力abc";
        QTest::newRow("cancel") << false << "false:前abc";
    }

    void inputWordGivesTextAndAnswer()
    {
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        // The accepted row leaves this file behind, and the cancel row, which runs after it,
        // expects none. Each row therefore starts without it.
        QFile::remove(InputDialog::iniPath(appDir.path(), "ScriptTest"));
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        QString title;
        // Answers the dialog from within the script's InputWord call, so it must be set before the
        // run. Any dialog of another type is rejected, which leaves title empty and fails the
        // check on it.
        Prompt::setDialogResponder([&](QDialog* d) {
            auto* dialog = qobject_cast<InputDialog*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            title = dialog->windowTitle();
            dialog->show();
            QCoreApplication::processEvents();
            if (!accept)
                return int(QDialog::Rejected);
            dialog->line()->setText("入力");
            // The dialog is accepted through its line edit's Return key, as a user would do it,
            // and its own result is then handed back.
            QTest::keyClick(dialog->line(), Qt::Key_Return);
            return dialog->result();
        });
        // Joining the two fields shows both at once: "true:入力" after OK, and "false:前" after a
        // cancel, where the word is still the one passed in.
        QCOMPARE(run("var r = editor.InputWord('前', '語の入力', 'ScriptTest'); editor.InsertText(r.ok + ':' + r.word);"),
            Result::Completed);
        QCOMPARE(title, QString("語の入力"));
        QCOMPARE(editor->toPlainText(), expected);
        // The file is there only after OK; a cancelled dialog must store nothing.
        QCOMPARE(QFileInfo::exists(InputDialog::iniPath(appDir.path(), "ScriptTest")), accept);
    }

    void parentKeyPressTypesPastTheEditorsKeys()
    {
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        // Mode 1 is Shift, so the first key types "X" at the start and gives "Xabc". End moves the
        // cursor behind the "c", and the last key makes it "Xabc1".
        QCOMPARE(run("editor.ParentKeyPressEvent('Key_X', 1); editor.ParentKeyPressEvent('Key_End', 0);"
                     "editor.ParentKeyPressEvent('Key_1', 0);"),
            Result::Completed);
        QCOMPARE(editor->toPlainText(), QString("Xabc1"));
    }

    void statusAndProgress()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(run("editor.ShowMessage('スクリプトから', 0);"), Result::Completed);
        QCOMPARE(win->statusBar()->currentMessage(), QString("スクリプトから"));
        QCOMPARE(run("editor.ShowStatusMessage('二つ目');"), Result::Completed);
        QCOMPARE(win->statusBar()->currentMessage(), QString("二つ目"));

        // The values the window's progress bars show.
        const auto shown = [this] {
            // Collects the values of all progress bars in the window, so the test need not know
            // which one the script drives.
            QList<int> values;
            for (const QProgressBar* bar : win->findChildren<QProgressBar*>())
                values << bar->value();
            return values;
        };
        QCOMPARE(run("editor.ProgressValue(40);"), Result::Completed);
        QVERIFY(shown().contains(40));
        // 3 of 4 is shown as 75 percent.
        QCOMPARE(run("editor.ProgressValue(3, 4);"), Result::Completed);
        QVERIFY(shown().contains(75));
        // An empty total leaves the bar as it is.
        QCOMPARE(run("editor.ProgressValue(1, 0);"), Result::Completed);
        QVERIFY(shown().contains(75));
    }

    // The commands go through the window's actions: a read-only document
    // takes no edit from them.
    void commandsFollowTheWindowsRules()
    {
        TextEdit* editor = openDocument("b\na\n");
        QVERIFY(editor);
        editor->setReadOnly(true);
        // Updates the actions after the change of the read-only state, as the commands depend on
        // whether their action is enabled.
        win->EnableActions(true);
        // With everything selected, a Cut that got through would empty the document, so the
        // unchanged text shows that it did not.
        QCOMPARE(run("editor.SelectAll(); editor.Cut();"), Result::Completed);
        QCOMPARE(editor->toPlainText(), QString("b\na\n"));
        editor->setReadOnly(false);
        win->EnableActions(true);
        // Despite its name the call switches the mode over: the first one turns column mode on,
        // the second turns it off again.
        QCOMPARE(run("editor.ColsModeOff();"), Result::Completed);
        QVERIFY(editor->IsColsMode());
        QCOMPARE(run("editor.ColsModeOff();"), Result::Completed);
        QVERIFY(!editor->IsColsMode());
    }
};

QTEST_MAIN(TestScriptInput)
#include "tst_scriptinput.moc"

/*
 * Checks the dialog in which a user edits a command's name and presses the key to assign to it.
 * Some tests build the dialog and send key events straight to its shortcut field; the others call
 * CmdKeyDialog::Run, which takes name and shortcut by reference and changes them only when the
 * dialog is accepted. For Run, a DialogPlayer must be set up first: it registers a responder with
 * Prompt that shows the dialog, plays the user's actions and hands back the result. One test runs
 * the same key presses on UserScriptDialog too, as both capture keys alike.
 */
#include "dialogs/cmdkeydialog.h"

#include "app/resources.h"
#include "common/testenv.h"
#include "scripting/userscriptdialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QLayout>
#include <QtTest>

#include <functional>
#include <memory>

// Lets the modifiers travel through the test tables as a QVariant. It has to stand at global scope
// and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Finds the field by object name, which CmdKeyDialog and UserScriptDialog share, so one helper
// serves both. The result is null if no such child exists.
QLineEdit* shortcutField(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("le_shortcut");
}

QLineEdit* nameField(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("le_cmdname");
}

// Answers the dialog of Prompt::exec as a user would: shows it, plays the
// given actions on it and returns its result once it has closed.
class DialogPlayer
{
public:
    // The responder keeps a pointer to this object and its own copy of play. The player therefore
    // has to be a local variable that is created before Run and lives until Run has returned.
    explicit DialogPlayer(std::function<void(QDialog*)> play)
    {
        Prompt::setDialogResponder([this, play](QDialog* dialog) {
            ++shown;
            title = dialog->windowTitle();
            dialog->show();
            dialog->activateWindow();
            // Keys and focus only behave as for a user once the window is active, so this waits
            // before looking at the focus.
            active = QTest::qWaitForWindowActive(dialog);
            // Recorded before play, which may move the focus.
            focusWasOnShortcut = QApplication::focusWidget() == shortcutField(dialog);
            play(dialog);
            // A button's shortcut clicks it after a short animation.
            closed = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000);
            // Also reached when the two seconds ran out with the dialog still open; closed tells
            // the two cases apart.
            return dialog->result();
        });
    }
    // Removes the responder, which would otherwise run with a dangling pointer at the next prompt.
    // The test of the unanswered dialog also relies on no responder being left over.
    ~DialogPlayer() { Prompt::setDialogResponder(nullptr); }

    int shown = 0;
    QString title;
    // This and the two flags below stay false if the responder is never called, so a test that
    // checks one of them also proves that a dialog came up.
    bool active = false;
    bool focusWasOnShortcut = false;
    bool closed = false;
};

// Delivers one single event, where QTest::keyClick would send a press and a release. sendEvent
// returns after the event is handled and does not take it over, so it can live on the stack.
void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

}  // namespace

class TestCmdKeyDialog : public QObject
{
    Q_OBJECT

private slots:
    // The program registers its icons at start, as the application object
    // does.
    void initTestCase() { initTavrinResources(); }

    void form()
    {
        CmdKeyDialog dialog("openAct", "Open", "Ctrl+O");
        QCOMPARE(dialog.objectName(), QString("CmdKeyDialog"));
        QCOMPARE(dialog.windowTitle(), QString("openAct"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(nameField(&dialog)->text(), QString("Open"));
        QCOMPARE(shortcutField(&dialog)->text(), QString("Ctrl+O"));
        // Emptying is the job of the separate toolButton, tested further down.
        QVERIFY(!shortcutField(&dialog)->isClearButtonEnabled());
        QCOMPARE(dialog.findChild<QLabel*>("label_3")->text(), QString::fromUtf8("コマンド名："));
        QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(), QString::fromUtf8("ｼｮｰﾄｶｯﾄ："));
        QCOMPARE(dialog.findChild<QGroupBox*>("seqGrp")->title(),
            QString::fromUtf8("割り当てするキーを押してください  Enterで終了"));
        auto* ok = dialog.findChild<QPushButton*>("pushButton");
        QCOMPARE(ok->text(), QString("OK"));
        // As the default button, OK is what Return in the name field triggers;
        // editedNameIsReturned depends on it.
        QVERIFY(ok->isDefault());
        auto* clear = dialog.findChild<QToolButton*>("toolButton");
        QCOMPARE(clear->text(), QString("..."));
        // Holds only because initTestCase has registered the resources.
        QVERIFY(!clear->icon().isNull());
        // The form's size, grown where the layout needs more at this font.
        QCOMPARE(dialog.size(), QSize(348, 131).expandedTo(dialog.layout()->totalMinimumSize()));
    }

    // The key text of a key press in the shortcut field (key events as the
    // window system delivers them: the key, its modifiers and typed text).
    void capture_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using M = Qt::KeyboardModifiers;
        QTest::newRow("Ctrl+Shift+F3") << int(Qt::Key_F3) << M(Qt::ControlModifier | Qt::ShiftModifier) << ""
                                       << "Ctrl+Shift+F3";
        // Shift is already spent on producing the sign, so it is dropped. A letter keeps it, as
        // the row for Shift+A shows, since A names the same key with and without Shift.
        QTest::newRow("Shift+2 typing @ is @ alone") << int(Qt::Key_At) << M(Qt::ShiftModifier) << "@" << "@";
        QTest::newRow("Shift+2 typing \" is \" alone") << int(Qt::Key_QuoteDbl) << M(Qt::ShiftModifier) << "\""
                                                       << "\"";
        QTest::newRow("Shift+A keeps Shift") << int(Qt::Key_A) << M(Qt::ShiftModifier) << "A" << "Shift+A";
        // Ctrl with a letter types a control character, here 0x13 or 19 for the 19th letter. The
        // key text must come from the key code, not from this character.
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << M(Qt::ControlModifier) << QString(QChar(0x13)) << "Ctrl+S";
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << M(Qt::AltModifier) << "" << "Alt+F4";
        QTest::newRow("Tab is captured") << int(Qt::Key_Tab) << M() << "\t" << "Tab";
        QTest::newRow("Escape is captured") << int(Qt::Key_Escape) << M() << QString(QChar(0x1b)) << "Esc";
        // Left in, the keypad bit would turn the key text into "Num+5".
        QTest::newRow("keypad digit drops the keypad bit") << int(Qt::Key_5) << M(Qt::KeypadModifier) << "5"
                                                           << "5";
        // From here to the unknown key, the expected text is the one the dialog started with: a
        // modifier on its own, or a key without a code, captures nothing and does not clear the
        // field.
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << M(Qt::ControlModifier) << "" << "Ctrl+O";
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << M(Qt::ShiftModifier) << "" << "Ctrl+O";
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << M(Qt::AltModifier) << "" << "Ctrl+O";
        QTest::newRow("Meta alone") << int(Qt::Key_Meta) << M(Qt::MetaModifier) << "" << "Ctrl+O";
        QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << M() << "" << "Ctrl+O";
        QTest::newRow("Super alone") << int(Qt::Key_Super_L) << M(Qt::MetaModifier) << "" << "Ctrl+O";
        QTest::newRow("key without a code") << int(Qt::Key_unknown) << M() << "" << "Ctrl+O";
        // Return and Enter end the dialog only when pressed alone; with Ctrl, Shift or the like
        // they are keys to capture. The keypad bit does not count as such a modifier and is
        // missing from the text below.
        QTest::newRow("Ctrl+Return is captured") << int(Qt::Key_Return) << M(Qt::ControlModifier) << "" << "Ctrl+Return";
        QTest::newRow("Shift+keypad Enter is captured")
            << int(Qt::Key_Enter) << M(Qt::ShiftModifier | Qt::KeypadModifier) << "" << "Shift+Enter";
    }

    void capture()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Starts with a shortcut that no row presses, so that finding Ctrl+O afterwards means the
        // field was left alone.
        CmdKeyDialog dialog("openAct", "Open", "Ctrl+O");
        QLineEdit* field = shortcutField(&dialog);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QVERIFY(QApplication::sendEvent(field, &press));  // consumed
        QCOMPARE(field->text(), expected);
        // Nothing typed by the key reaches the field, nor does its release.
        sendKey(field, QEvent::KeyRelease, key, modifiers, text);
        QCOMPARE(field->text(), expected);
    }

    // The shortcut-override event is swallowed but left unaccepted, so the
    // window's shortcuts are looked up first.
    void shortcutOverrideLeftUnaccepted()
    {
        CmdKeyDialog dialog("openAct", "Open", "Ctrl+O");
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier, "\r");
        // A new event counts as accepted, so the flag is cleared first; otherwise the check below
        // would fail even if the dialog never touched it.
        override.ignore();
        QVERIFY(QApplication::sendEvent(shortcutField(&dialog), &override));
        QVERIFY(!override.isAccepted());
        QCOMPARE(shortcutField(&dialog)->text(), QString("Ctrl+O"));
    }

    // The user presses Ctrl, then Ctrl+Shift+F3, then Return.
    void runReturnsTheCapturedKey()
    {
        DialogPlayer player([](QDialog* dialog) {
            QLineEdit* field = shortcutField(dialog);
            // Pressing the modifier first must leave Ctrl+O in place; only the full combination
            // replaces it.
            QTest::keyClick(field, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(field, Qt::Key_Return);
        });
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(CmdKeyDialog::Run("openAct", name, shortcut));
        QVERIFY(player.active);
        // The user can press the new key at once, without clicking into the field.
        QVERIFY(player.focusWasOnShortcut);
        QVERIFY(player.closed);
        QCOMPARE(player.title, QString("openAct"));
        QCOMPARE(shortcut, QString("Ctrl+Shift+F3"));
        QCOMPARE(name, QString("Open"));
    }

    // Both dialogs that capture a key end on Return or keypad Enter alone,
    // keeping the key captured before (Enter is no key to capture).
    void returnOrKeypadEnterEndsTheCapture_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Two dialogs with three ways to press Enter give six rows. The row without the keypad bit
        // makes sure that the key code alone is enough.
        for (const QString& dialog : {QStringLiteral("command key"), QStringLiteral("user script")}) {
            QTest::addRow("%s, Return", qPrintable(dialog)) << dialog << int(Qt::Key_Return)
                                                            << Qt::KeyboardModifiers();
            QTest::addRow("%s, keypad Enter", qPrintable(dialog))
                << dialog << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
            QTest::addRow("%s, Enter without the keypad bit", qPrintable(dialog))
                << dialog << int(Qt::Key_Enter) << Qt::KeyboardModifiers();
        }
    }

    void returnOrKeypadEnterEndsTheCapture()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // Stands ready before the dialog is used, so that the last check can tell whether
        // accepting it brought up a message.
        PromptRecorder prompts;
        // Owns the dialog, so it is freed even when a failing check leaves the test early. Closing
        // only hides it, which is why field and result() can still be read afterwards.
        std::unique_ptr<QDialog> shown;
        if (dialog == "command key")
            shown.reset(new CmdKeyDialog("openAct", "Open", "Ctrl+O"));
        else
            shown.reset(new UserScriptDialog("userScriptAct01", "整形", "script/a.js", "Ctrl+O", nullptr));
        // show() returns at once, unlike exec(), so the test can send the keys itself and needs no
        // DialogPlayer.
        shown->show();
        QApplication::setActiveWindow(shown.get());
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QLineEdit* field = shortcutField(shown.get());
        field->setFocus();
        // Something must be captured first: the end key then has to leave Ctrl+Shift+F10 in the
        // field instead of replacing it.
        QTest::keyClick(field, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key(key), modifiers);
        QCOMPARE(field->text(), QString("Ctrl+Shift+F10"));
        QVERIFY(!shown->isVisible());
        QCOMPARE(shown->result(), int(QDialog::Accepted));
        QVERIFY(prompts.messages.isEmpty());
    }

    void clearButtonEmptiesTheShortcut()
    {
        DialogPlayer player([](QDialog* dialog) {
            QTest::mouseClick(dialog->findChild<QToolButton*>("toolButton"), Qt::LeftButton);
            // A failing check inside the lambda leaves only the lambda, so OK is then not clicked
            // and the dialog stays open.
            QCOMPARE(shortcutField(dialog)->text(), QString());
            QTest::mouseClick(dialog->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
        });
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(CmdKeyDialog::Run("openAct", name, shortcut));
        // An empty shortcut is a valid answer and is handed back like any other; it does not count
        // as a cancel.
        QCOMPARE(shortcut, QString());
        QCOMPARE(name, QString("Open"));
    }

    void editedNameIsReturned()
    {
        DialogPlayer player([](QDialog* dialog) {
            QLineEdit* name = nameField(dialog);
            name->setFocus();
            // With the old name selected, the typed letters replace it; without this they would be
            // added to it.
            name->selectAll();
            QTest::keyClicks(name, "Opn");
            QTest::keyClick(name, Qt::Key_Return);
        });
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(CmdKeyDialog::Run("openAct", name, shortcut));
        QVERIFY(player.closed);
        QCOMPARE(name, QString("Opn"));
        QCOMPARE(shortcut, QString("Ctrl+O"));
    }

    void notAcceptedLeavesBothTexts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape in the name field") << "escape";
        QTest::newRow("window closed") << "close";
    }

    void notAcceptedLeavesBothTexts()
    {
        QFETCH(QString, how);
        DialogPlayer player([how](QDialog* dialog) {
            // Both texts are changed before the dialog ends, so that a value passed on in spite of
            // the cancel would show.
            QTest::keyClick(shortcutField(dialog), Qt::Key_F5, Qt::ControlModifier);
            QLineEdit* name = nameField(dialog);
            name->setText("changed");
            if (how == "escape") {
                // Escape cancels only from here; in the shortcut field it would be captured, as
                // the next test shows.
                name->setFocus();
                QTest::keyClick(name, Qt::Key_Escape);
            } else {
                dialog->close();
            }
        });
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(!CmdKeyDialog::Run("openAct", name, shortcut));
        QVERIFY(player.closed);
        QCOMPARE(name, QString("Open"));
        QCOMPARE(shortcut, QString("Ctrl+O"));
    }

    // Escape pressed in the shortcut field is a key like any other.
    void escapeInTheShortcutFieldIsCaptured()
    {
        DialogPlayer player([](QDialog* dialog) {
            QTest::keyClick(shortcutField(dialog), Qt::Key_Escape);
            // Proves that Escape did not close the dialog, before Return, pressed alone, ends it.
            QVERIFY(dialog->isVisible());
            QTest::keyClick(shortcutField(dialog), Qt::Key_Return);
        });
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(CmdKeyDialog::Run("openAct", name, shortcut));
        QCOMPARE(shortcut, QString("Esc"));
    }

    // Without a test answer and without a screen, nothing hangs: the
    // dialog counts as not accepted.
    void unansweredDialogIsNotAccepted()
    {
        // No DialogPlayer here on purpose: the ones of the earlier tests have taken their
        // responder away with them.
        QString name = "Open";
        QString shortcut = "Ctrl+O";
        QVERIFY(!CmdKeyDialog::Run("openAct", name, shortcut));
        QCOMPARE(shortcut, QString("Ctrl+O"));
    }
};

QTEST_MAIN(TestCmdKeyDialog)
#include "tst_cmdkeydialog.moc"

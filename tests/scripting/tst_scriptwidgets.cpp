// The widgets that scripts build show the script's strings (often file names
// or file contents) as they stand: labels, text views and tool tips.

#include "scripting/scriptwidgets.h"
#include "common/returnkeys.h"
#include "common/showntext.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QScriptEngine>

// Evaluates small scripts in a QScriptEngine that has the script widgets registered, then inspects
// and drives the real Qt widgets they made. One test hands outside names to a label, a text view
// and tool tips and compares what is shown with the name itself. The other two send Return to
// fields or buttons and check which button was pressed. Those two share their data rows and build
// their dialogs through dialogOf.
class TestScriptWidgets : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    // The returned function keeps the engine by reference and the script by value, so the engine
    // must outlive it. Each call evaluates the script again and so makes a new dialog. The result
    // is null when the script throws or when its last value is no QDialog, which is why the
    // scripts end in "d;".
    static MakeDialog dialogOf(QScriptEngine& engine, const QString& script)
    {
        return [&engine, script] {
            const QScriptValue made = engine.evaluate(script);
            return qobject_cast<QDialog*>(made.toQObject());
        };
    }

private slots:
    void initTestCase() { Settings::Instance()->Load(); }

    void scriptStringsShowAsTheyStand_data() { addOutsideNameRows(); }

    void scriptStringsShowAsTheyStand()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        {
            QScriptEngine engine;
            registerScriptWidgets(&engine);
            // Set as a global instead of being pasted into the script text, so quotes, backslashes
            // or line ends in a name need no escaping.
            engine.globalObject().setProperty(QStringLiteral("name"), name);
            // The array at the end is the script's value, so one evaluate hands back all four
            // widgets, picked out by index below.
            const QScriptValue made = engine.evaluate(QStringLiteral(
                "var d = new Dialog(); var l = new Label(d); l.text = name; l.toolTip = name;"
                "var t = new TextEdit(d); t.setText(name);"
                "var b = new Button(d); b.text = 'OK'; b.toolTip = name; [d, l, t, b];"));
            QVERIFY2(!engine.hasUncaughtException(), qPrintable(made.toString()));
            // Declared after the engine, so the dialog is deleted before the engine goes.
            QScopedPointer<QWidget> dialog(qobject_cast<QWidget*>(made.property(0).toQObject()));
            auto* label = qobject_cast<QLabel*>(made.property(1).toQObject());
            auto* text = qobject_cast<QTextEdit*>(made.property(2).toQObject());
            auto* button = qobject_cast<QWidget*>(made.property(3).toQObject());
            QVERIFY(dialog && label && text && button);
            dialog->show();
            dialog->grab();
            QCOMPARE(shownText(label), name);
            QCOMPARE(text->toPlainText(), name);
            QCOMPARE(shownToolTipOf(label, QPoint(1, 1)), name);
            QCOMPARE(shownToolTipOf(button, QPoint(1, 1)), name);
        }
        // Asked only after the block has closed, so a read while showing, asking for tool tips or
        // tearing down counts too.
        QVERIFY2(!folder.fifoRead(), "a script widget read the file a string points at");
    }

    // Return in a script's line edit or spin box presses only the button the
    // script made its default, never the first button it added (here one
    // that would delete).
    void returnPressesOnlyTheScriptsDefault_data()
    {
        QTest::addColumn<QString>("script");
        // The object name of the button that Return in a field must press; empty when it must
        // press none.
        QTest::addColumn<QString>("ok");
        const QString dialog = QStringLiteral(
            "var d = new Dialog(); var e = new LineEdit(d); var s = new SpinBox(d);"
            "var del = new Button(d); del.objectName = 'del'; del.text = '削除';"
            "var ok = new Button(d); ok.objectName = 'ok'; ok.text = 'OK'; ok.clicked.connect(d, 'accept()');");
        QTest::newRow("no default") << dialog + QStringLiteral("d;") << QString();
        QTest::newRow("OK made the default") << dialog + QStringLiteral("ok['default'] = true; d;")
                                             << QStringLiteral("ok");
    }

    void returnPressesOnlyTheScriptsDefault()
    {
        QFETCH(QString, script);
        QFETCH(QString, ok);
        QScriptEngine engine;
        registerScriptWidgets(&engine);
        const MakeDialog make = dialogOf(engine, script);
        {
            // Builds one dialog ahead and drops it, so a script error fails here with its own
            // message.
            std::unique_ptr<QDialog> probe(make());
            QVERIFY2(probe, qPrintable(engine.uncaughtException().toString()));
        }
        checkOkOrNothing(pressReturnInEveryField(make, appDir.path()), ok);
    }

    // On a focused button Return presses that button, not the script's
    // default.
    void returnPressesTheFocusedButton_data() { returnPressesOnlyTheScriptsDefault_data(); }

    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, script);
        QFETCH(QString, ok);
        QScriptEngine engine;
        registerScriptWidgets(&engine);
        checkFocusedButtonPressed(pressReturnOnEveryButton(dialogOf(engine, script)), ok);
    }
};

QTEST_MAIN(TestScriptWidgets)
#include "tst_scriptwidgets.moc"

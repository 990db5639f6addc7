// The widgets that scripts build show the script's strings (often file names
// or file contents) as they stand: labels, text views and tool tips.

#include "scripting/scriptwidgets.h"
#include "common/showntext.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QScriptEngine>

class TestScriptWidgets : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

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
            engine.globalObject().setProperty(QStringLiteral("name"), name);
            const QScriptValue made = engine.evaluate(QStringLiteral(
                "var d = new Dialog(); var l = new Label(d); l.text = name; l.toolTip = name;"
                "var t = new TextEdit(d); t.setText(name);"
                "var b = new Button(d); b.text = 'OK'; b.toolTip = name; [d, l, t, b];"));
            QVERIFY2(!engine.hasUncaughtException(), qPrintable(made.toString()));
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
        QVERIFY2(!folder.fifoRead(), "a script widget read the file a string points at");
    }
};

QTEST_MAIN(TestScriptWidgets)
#include "tst_scriptwidgets.moc"

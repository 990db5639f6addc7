#include "common/editorfixture.h"

#include "core/editor/colsmode.h"
#include "core/editor/processbuffers.h"
#include "core/text/linelimit.h"
#include "core/widgets/prompt.h"

#include <functional>

// The editor's commands that rebuild lines (box paste, column typing,
// character and tab conversion, reflow) keep every line within the line
// limit: a command that would pass it changes nothing and says so.
class TestTextEditLineLimit : public QObject
{
    Q_OBJECT

private:
    using Command = std::function<void(TextEdit*)>;

    static Command command(const QString& name)
    {
        if (name == "box paste") {
            return [](TextEdit* e) {
                ProcessBuffers::Instance()->BoxBufAppend("xy");
                ProcessBuffers::Instance()->BoxBufAppend("xy");
                e->BoxPaste();
            };
        }
        if (name == "column typing") {
            return [](TextEdit* e) {
                e->SetColsMode(true);
                QTest::keyClick(e, Qt::Key_X);
            };
        }
        if (name == "to half-width kana")
            return [](TextEdit* e) { e->CvtKataHan(); };
        if (name == "tabs to spaces")
            return [](TextEdit* e) { e->TabToSpc(); };
        if (name == "reflow")
            return [](TextEdit* e) { e->ByReturnAuto(40, true); };
        return {};
    }

private slots:
    void commandsKeepTheLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("result");  // empty: refused

        QTest::newRow("box paste within") << "box paste" << "a|b\ncd" << 4 << "a|xyb\ncxyd";
        QTest::newRow("box paste over") << "box paste" << "a|b\ncd" << 3 << "";
        QTest::newRow("column typing within") << "column typing" << "a|bc\nxyz" << 4 << "ax|bc\nxxyz";
        QTest::newRow("column typing over") << "column typing" << "a|bc\nxyz" << 3 << "";
        QTest::newRow("half-width kana within") << "to half-width kana" << "[ガガ]" << 4 << QString::fromUtf8("ｶﾞｶﾞ|");
        QTest::newRow("half-width kana over") << "to half-width kana" << "[ガガ]" << 3 << "";
        QTest::newRow("tabs within") << "tabs to spaces" << "a\tb|" << 5 << "|a   b";
        QTest::newRow("tabs over") << "tabs to spaces" << "a\tb|" << 4 << "";
        QTest::newRow("reflow within") << "reflow" << "|ab\ncd" << 4 << "|abcd";
        QTest::newRow("reflow over") << "reflow" << "|ab\ncd" << 3 << "";
    }
    void commandsKeepTheLimit()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(int, limit);
        QFETCH(QString, result);
        const LineLimit::Override limited(limit);
        EditorHarness e([](Settings* s) {
            s->tabcolm = 4;
            // Reflow joins the lines of a paragraph, and adds nothing else.
            s->grp_linemerge = true;
            s->chk_blocktop = false;
            s->grp_kinsoku = false;
            s->chk_format = false;
            s->chk_alphabet = false;
            s->chk_alphaspc = false;
        });
        setMarkedText(e.get(), start);
        e->document()->setModified(false);
        QStringList told;
        Prompt::setMessageResponder([&told](const Prompt::Message& m) {
            told << m.text;
            return QMessageBox::Ok;
        });
        command(name)(e.get());
        Prompt::setMessageResponder(nullptr);
        if (result.isEmpty()) {
            QCOMPARE(e->toPlainText(), QString(start).remove('|').remove('[').remove(']'));
            QVERIFY(!e->document()->isModified());
            QCOMPARE(told, QStringList{LineLimit::editRefusal()});
        } else {
            QCOMPARE(e->toPlainText(), QString(result).remove('|'));
            QVERIFY(told.isEmpty());
        }
    }
};

QTEST_MAIN(TestTextEditLineLimit)
#include "tst_texteditlinelimit.moc"

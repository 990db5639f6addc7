// The print settings dialog: what it shows, what it stores on OK and what
// Cancel leaves alone.

#include "common/testenv.h"
#include "core/settings/settings.h"
#include "print/printpropertydialog.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The tests work on the one shared Settings object. They change it before they build the dialog,
// because the controls are filled from it, and call store() to write the controls back. The popup
// test leaves that to Popup().
class TestPrintPropertyDialog : public QObject
{
    Q_OBJECT

    TestAppDir appDir;

    // Searches the whole widget tree by object name and type. A missing name or a wrong type ends
    // the run through qFatal(), so callers may use the result without a null check.
    template <typename T>
    static T* child(QDialog& d, const char* name)
    {
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }

private slots:
    // QtTest calls this before each test function and each data row, so changes to the shared
    // settings are loaded over before the next one.
    void init() { Settings::Instance()->Load(); }

    void showsTheSettings()
    {
        Settings& s = *Settings::Instance();
        s.print_head_left = QStringLiteral("<b>&name;</b>");
        s.print_foot_right = QStringLiteral("右");
        s.print_top_margin = 7;
        s.print_lineno = true;
        s.print_header = false;
        // 60 is more than the size box accepts. It shows 48, and store() then writes 48 back, so
        // opening the dialog and pressing OK alters an oversized font.
        s.font_print.setPointSize(60);
        printPropertyDialog d(nullptr, s);
        QCOMPARE(d.windowTitle(), QStringLiteral("印刷時のプロパティ"));
        QCOMPARE(child<QLineEdit>(d, "le_head_left")->text(), s.print_head_left);
        QCOMPARE(child<QLineEdit>(d, "le_foot_right")->text(), QStringLiteral("右"));
        QCOMPARE(child<QSpinBox>(d, "topmargin")->value(), 7);
        QCOMPARE(child<QSpinBox>(d, "pfontsize")->value(), 48);
        // The line number switch is a checkable group box, in spite of its chk_ name.
        QVERIFY(child<QGroupBox>(d, "chk_lineno")->isChecked());
        QVERIFY(!child<QGroupBox>(d, "gb_header")->isChecked());
        // An unchecked header disables its texts, which are still stored.
        QVERIFY(!child<QLineEdit>(d, "le_head_left")->isEnabled());
        QVERIFY(!child<QCheckBox>(d, "chk_headline")->isEnabled());
        QVERIFY(child<QLabel>(d, "label_5")->toolTip().contains(QStringLiteral("&allpage;   全ページ数")));
        d.store(s);
        QCOMPARE(s.font_print.pointSize(), 48);
        // Markup and the &name; placeholder must come back exactly as typed, even from a disabled
        // field.
        QCOMPARE(s.print_head_left, QStringLiteral("<b>&name;</b>"));
        QVERIFY(!s.print_header);
    }

    void storesTheControls()
    {
        Settings& s = *Settings::Instance();
        printPropertyDialog d(nullptr, s);
        child<QLineEdit>(d, "le_head_center")->setText(QStringLiteral("中央"));
        child<QSpinBox>(d, "leftmargin")->setValue(99);
        // The box limits 150 to its maximum of 99, which is the value found in the settings below,
        // while the 99 of the left margin passes unchanged.
        child<QSpinBox>(d, "bottommargin")->setValue(150);
        child<QSpinBox>(d, "pfontsize")->setValue(11);
        child<QCheckBox>(d, "chk_columnlayout")->setChecked(false);
        child<QGroupBox>(d, "gb_footer")->setChecked(false);
        child<QCheckBox>(d, "chk_linenozero")->setChecked(true);
        d.store(s);
        QCOMPARE(s.print_head_center, QStringLiteral("中央"));
        QCOMPARE(s.print_left_margin, 99);
        QCOMPARE(s.print_bottom_margin, 99);
        QCOMPARE(s.font_print.pointSize(), 11);
        QVERIFY(!s.print_columnlayout);
        QVERIFY(!s.print_footer);
        QVERIFY(s.print_linenozero);
    }

    // The dialog edits only the point size here, so storing it must not replace the font by a
    // plain one.
    void boldPrintFontStaysBold()
    {
        Settings& s = *Settings::Instance();
        s.font_print.setBold(true);
        printPropertyDialog d(nullptr, s);
        child<QSpinBox>(d, "pfontsize")->setValue(12);
        d.store(s);
        QVERIFY(s.font_print.bold());
        QCOMPARE(s.font_print.pointSize(), 12);
    }

    void popup_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("OK stores") << int(QDialog::Accepted) << true;
        QTest::newRow("Cancel leaves the record") << int(QDialog::Rejected) << false;
    }

    void popup()
    {
        QFETCH(int, answer);
        QFETCH(bool, stored);
        Settings& s = *Settings::Instance();
        s.print_foot_left = QStringLiteral("前");
        // The responder answers in place of a user. It edits the field in both rows, so the Cancel
        // row shows that an edit really made in the dialog is dropped.
        Prompt::setDialogResponder([answer](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("le_foot_left"))->setText(QStringLiteral("後"));
            return answer;
        });
        QCOMPARE(printPropertyDialog::Popup(nullptr), stored);
        // Takes the responder out again, since it is not tied to this test and would answer later
        // dialogs too.
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(s.print_foot_left, stored ? QStringLiteral("後") : QStringLiteral("前"));
    }
};

QTEST_MAIN(TestPrintPropertyDialog)
#include "tst_printpropertydialog.moc"

/*
 * Runs the colour options dialog without a user: a replaced chooser returns a fixed colour, and a
 * responder clicks the dialog's buttons and returns its result. Each test then reads the shared
 * settings to see what was stored. Settings and hooks outlive a test, so init restores the
 * defaults and cleanup removes the hooks.
 */
#include "compare/comparesettings.h"
#include "compare/optiondialog.h"
#include "common/testenv.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestCompareOptionDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { CompareSettings::Instance()->SetDefaults(); }
    void cleanup()
    {
        OptionDialog::SetColorChooser(nullptr);
        Prompt::setDialogResponder(nullptr);
    }

    void okStoresTheChosenColour()
    {
        OptionDialog::SetColorChooser([](const QColor&, QWidget*) { return QColor("#ff0000"); });
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("pb_c21")->click();
            const QLabel* preview = dialog->findChild<QLabel*>("lbl_diffdelete");
            // The preview can only be checked while the dialog exists. If it lacks the new colour
            // the dialog is rejected, and the check on Popup below fails.
            return preview->styleSheet().contains("#ff0000") ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QVERIFY(OptionDialog::Popup(nullptr));
        const CompareSettings* s = CompareSettings::Instance();
        QCOMPARE(s->color_diffdeletecolor, QColor("#ff0000"));
        // The other two colours still have their defaults, so the button changed its own colour
        // only.
        QCOMPARE(s->color_diffbackcolor, QColor("#413c50"));
        QCOMPARE(s->color_diffinsertcolor, QColor("#225938"));
    }

    void cancelKeepsTheRecord()
    {
        OptionDialog::SetColorChooser([](const QColor&, QWidget*) { return QColor("#00ff00"); });
        Prompt::setDialogResponder([](QDialog* dialog) {
            for (const char* name : {"pb_c20", "pb_c21", "pb_c22"})
                dialog->findChild<QPushButton*>(name)->click();
            return int(QDialog::Rejected);
        });
        QVERIFY(!OptionDialog::Popup(nullptr));
        QCOMPARE(CompareSettings::Instance()->color_diffbackcolor, QColor("#413c50"));
    }

    void cancelledColourChoiceKeepsTheColour()
    {
        // An invalid QColor is what Qt's colour dialog returns when cancelled. The options dialog
        // itself is still accepted here, so the old colour must survive an OK.
        OptionDialog::SetColorChooser([](const QColor&, QWidget*) { return QColor(); });
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("pb_c20")->click();
            return int(QDialog::Accepted);
        });
        QVERIFY(OptionDialog::Popup(nullptr));
        QCOMPARE(CompareSettings::Instance()->color_diffbackcolor, QColor("#413c50"));
    }
};

QTEST_MAIN(TestCompareOptionDialog)
#include "tst_compareoptiondialog.moc"

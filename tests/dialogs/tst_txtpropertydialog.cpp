/*
 * Drives a modal text format dialog without a user at the screen. A responder installed through
 * Prompt finds the widgets by object name, sets the combo boxes and leaves the dialog; Popup then
 * returns an optional choice, which is compared with the table row. The responder is shared state,
 * so it must be installed before Popup runs and is taken out after each test. One test builds the
 * dialog directly and checks its fixed texts.
 */
#include "dialogs/txtpropertydialog.h"

#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// How the user leaves the dialog after choosing.
enum Exit { Ok, Reload, Cancel };

// Answers the property dialog: picks the items (-1 leaves a box alone)
// and leaves it the given way.
void answer(int codesetItem, int lineBreakItem, Exit exit, QStringList* shown = nullptr)
{
    // The lambda runs after answer() has returned, so it captures by value. The shown pointer is
    // copied too, and the list it points to must outlive the dialog.
    Prompt::setDialogResponder([=](QDialog* dialog) {
        auto* codes = dialog->findChild<QComboBox*>("cb_codeset");
        auto* breaks = dialog->findChild<QComboBox*>("cb_crlf");
        // Read before an index is set, so these are the texts the dialog opened with and not the
        // picks.
        if (shown)
            *shown = QStringList{codes->currentText(), breaks->currentText()};
        if (codesetItem >= 0)
            codes->setCurrentIndex(codesetItem);
        if (lineBreakItem >= 0)
            breaks->setCurrentIndex(lineBreakItem);
        switch (exit) {
        case Ok:
            dialog->accept();
            break;
        case Reload:
            dialog->findChild<QPushButton*>("pushButton")->click();
            break;
        case Cancel:
            dialog->reject();
            break;
        }
        // accept() has left 1 here and reject() 0; after Reload it is whatever the button's own
        // handling set.
        return dialog->result();
    });
}

}  // namespace

class TestTxtPropertyDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Settings::Instance()->Load();
    }
    // QtTest calls this after each data row as well, so no row inherits the answer of the one
    // before.
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    void form()
    {
        txtPropertyDialog dialog(TextFormat{Codeset::Utf8, LineBreak::CRLF});
        QCOMPARE(dialog.objectName(), QStringLiteral("txtPropertyDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Property"));
        auto* codes = dialog.findChild<QComboBox*>("cb_codeset");
        // The popup rows pick items by index, 1 for EUC-JP and 8 for UTF-16LE Bom, so a change to
        // the item order has to be carried over to them.
        QCOMPARE(codes->count(), 13);
        QCOMPARE(codes->itemText(0), QStringLiteral("Shift-JIS"));
        QCOMPARE(codes->itemText(12), QStringLiteral("UTF-32LE Bom"));
        auto* breaks = dialog.findChild<QComboBox*>("cb_crlf");
        QCOMPARE(breaks->count(), 3);
        QCOMPARE(dialog.findChild<QPushButton*>("pushButton")->text(), QStringLiteral("再読み込み"));
    }

    void popup_data()
    {
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<int>("codesetItem");
        QTest::addColumn<int>("lineBreakItem");
        // Holds an Exit as int, so the enum needs no meta-type; popup() casts it back.
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<TextFormat>("want");
        QTest::addColumn<bool>("wantReload");

        const TextFormat utf8Crlf{Codeset::Utf8, LineBreak::CRLF};
        QTest::newRow("ok unchanged") << utf8Crlf << -1 << -1 << int(Ok) << true << utf8Crlf << false;
        QTest::newRow("reload in EUC-JP")
            << utf8Crlf << 1 << -1 << int(Reload) << true << TextFormat{Codeset::EucJp, LineBreak::CRLF} << true;
        QTest::newRow("UTF-16LE Bom and LF") << TextFormat{Codeset::ShiftJis, LineBreak::CRLF} << 8 << 1 << int(Ok)
                                             << true << TextFormat{Codeset::Utf16LeBom, LineBreak::LF} << false;
        // Both boxes are moved to item 0 first, to show that picks are dropped on cancel. Popup
        // gives no choice here, so the last two columns are not compared.
        QTest::newRow("cancel") << utf8Crlf << 0 << 0 << int(Cancel) << false << utf8Crlf << false;
        // "Default" is not offered; OK without a pick keeps it.
        QTest::newRow("default codeset kept") << TextFormat{Codeset::Default, LineBreak::LF} << -1 << -1 << int(Ok)
                                              << true << TextFormat{Codeset::Default, LineBreak::LF} << false;
    }

    void popup()
    {
        QFETCH(TextFormat, format);
        QFETCH(int, codesetItem);
        QFETCH(int, lineBreakItem);
        QFETCH(int, exit);
        QFETCH(bool, accepted);
        QFETCH(TextFormat, want);
        QFETCH(bool, wantReload);

        answer(codesetItem, lineBreakItem, Exit(exit));
        const std::optional<txtPropertyDialog::Choice> choice = txtPropertyDialog::Popup(format);
        QCOMPARE(bool(choice), accepted);
        if (choice) {
            QCOMPARE(choice->format, want);
            QCOMPARE(choice->reload, wantReload);
        }
    }

    void showsTheDocumentsValues()
    {
        QStringList shown;
        answer(-1, -1, Cancel, &shown);
        txtPropertyDialog::Popup(TextFormat{Codeset::Utf8, LineBreak::CRLF});
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(shown, (QStringList{"UTF-8", "CRLF"}));
    }

private:
    // Built with the test object, so it exists before initTestCase() loads the settings and lives
    // past the last test.
    TestAppDir appDir;
};

QTEST_MAIN(TestTxtPropertyDialog)
#include "tst_txtpropertydialog.moc"

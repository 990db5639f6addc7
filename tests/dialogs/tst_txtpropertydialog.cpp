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
    Prompt::setDialogResponder([=](QDialog* dialog) {
        auto* codes = dialog->findChild<QComboBox*>("cb_codeset");
        auto* breaks = dialog->findChild<QComboBox*>("cb_crlf");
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
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    void form()
    {
        txtPropertyDialog dialog(4, 2);
        QCOMPARE(dialog.objectName(), QStringLiteral("txtPropertyDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Property"));
        auto* codes = dialog.findChild<QComboBox*>("cb_codeset");
        QCOMPARE(codes->count(), 13);
        QCOMPARE(codes->itemText(0), QStringLiteral("Shift-JIS"));
        QCOMPARE(codes->itemText(12), QStringLiteral("UTF-32LE Bom"));
        auto* breaks = dialog.findChild<QComboBox*>("cb_crlf");
        QCOMPARE(breaks->count(), 3);
        QCOMPARE(dialog.findChild<QPushButton*>("pushButton")->text(), QStringLiteral("再読み込み"));
    }

    void popup_data()
    {
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("lineBreak");
        QTest::addColumn<int>("codesetItem");
        QTest::addColumn<int>("lineBreakItem");
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("wantCodeset");
        QTest::addColumn<int>("wantLineBreak");
        QTest::addColumn<bool>("wantReload");

        QTest::newRow("ok unchanged") << 4 << 2 << -1 << -1 << int(Ok) << true << 4 << 2 << false;
        QTest::newRow("reload in EUC-JP") << 4 << 2 << 1 << -1 << int(Reload) << true << 2 << 2 << true;
        QTest::newRow("UTF-16LE Bom and LF") << 1 << 2 << 8 << 1 << int(Ok) << true << 9 << 1 << false;
        QTest::newRow("cancel keeps all") << 4 << 2 << 0 << 0 << int(Cancel) << false << 4 << 2 << false;
        // "Default" is not offered; OK without a pick keeps it.
        QTest::newRow("default codeset kept") << 0 << 1 << -1 << -1 << int(Ok) << true << 0 << 1 << false;
        // Values outside the tables never come back: the defaults of new
        // documents stand in (Shift-JIS, CRLF).
        QTest::newRow("line break out of range") << 4 << 7 << -1 << -1 << int(Ok) << true << 4 << 2 << false;
        QTest::newRow("negative line break") << 4 << -1 << -1 << -1 << int(Ok) << true << 4 << 2 << false;
        QTest::newRow("codeset out of range") << 20 << 0 << -1 << -1 << int(Ok) << true << 1 << 0 << false;
    }

    void popup()
    {
        QFETCH(int, codeset);
        QFETCH(int, lineBreak);
        QFETCH(int, codesetItem);
        QFETCH(int, lineBreakItem);
        QFETCH(int, exit);
        QFETCH(bool, accepted);
        QFETCH(int, wantCodeset);
        QFETCH(int, wantLineBreak);
        QFETCH(bool, wantReload);

        Settings::Instance()->newfile_codeset = 1;
        Settings::Instance()->newfile_lb = 2;
        answer(codesetItem, lineBreakItem, Exit(exit));
        bool reload = false;
        QCOMPARE(txtPropertyDialog::Popup(codeset, lineBreak, reload), accepted);
        QCOMPARE(codeset, wantCodeset);
        QCOMPARE(lineBreak, wantLineBreak);
        QCOMPARE(reload, wantReload);
    }

    void showsTheDocumentsValues()
    {
        QStringList shown;
        answer(-1, -1, Cancel, &shown);
        int codeset = 4;
        int lineBreak = 2;
        bool reload = false;
        txtPropertyDialog::Popup(codeset, lineBreak, reload);
        QCOMPARE(shown, (QStringList{"UTF-8", "CRLF"}));
    }

private:
    TestAppDir appDir;
};

QTEST_MAIN(TestTxtPropertyDialog)
#include "tst_txtpropertydialog.moc"

// The sort and uniq option dialogs: the settings' keys in the fields, a
// chosen preset in the fields, and the fields back in the settings and the
// preset list on OK.

#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "tools/linepresets.h"
#include "tools/sortoptiondialog.h"
#include "tools/uniqoptiondialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// The order is start, then length, for each of the three keys, so a recorded list can be compared
// place by place with the settings. Each name must be the object name of a line edit in both
// dialogs, since fieldTexts uses what findChild returns directly.
const QStringList fieldNames{"le_key1", "le_len1", "le_key2", "le_len2", "le_key3", "le_len3"};

QStringList fieldTexts(QDialog* dialog)
{
    QStringList texts;
    for (const QString& name : fieldNames)
        texts << dialog->findChild<QLineEdit*>(name)->text();
    return texts;
}

// Records the fields as the dialog opens, then picks preset (-1: none),
// sets le_len2 to newLength and presses OK.
void answer(QStringList* shown, int preset, const QString& newLength)
{
    // The lambda copies preset and newLength because it runs after this function has returned.
    // Only the pointer in shown is copied, so the caller's list must live until Popup is done.
    Prompt::setDialogResponder([=](QDialog* dialog) {
        *shown = fieldTexts(dialog);
        if (preset >= 0) {
            auto* names = dialog->findChild<QComboBox*>("cb_name");
            // QComboBox signals a change only when the index differs. Going through -1 makes
            // choosing preset 0 a real change even if it was already current.
            names->setCurrentIndex(-1);
            names->setCurrentIndex(preset);
        }
        // This comes after the preset is chosen; the other way round, the preset would overwrite
        // the new length.
        dialog->findChild<QLineEdit*>("le_len2")->setText(newLength);
        dialog->findChild<QComboBox*>("cb_name")->setEditText("mine");
        dialog->accept();
        return dialog->result();
    });
}

}  // namespace

// Each test puts its values in the shared Settings object, installs a responder that plays the
// user, and opens a dialog through Popup. Popup's return value and the settings afterwards are
// then checked. Settings and responder are both global, so a test must set what it relies on and
// leave no responder behind.
class TestLineOptionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Settings::Instance()->Load(); }
    // QtTest runs this after a failed test too. The responders hold pointers or references to
    // locals of their test, so none may be left for the next one.
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    void sortKeysTravelBothWays()
    {
        Settings* s = Settings::Instance();
        // Six different values make a swapped or skipped field show up in the comparison.
        s->sort_sort_key1 = 1, s->sort_sort_len1 = 2, s->sort_sort_key2 = 3, s->sort_sort_len2 = 4;
        s->sort_sort_key3 = 5, s->sort_sort_len3 = 6;
        s->sort_history.clear();
        QStringList shown;
        answer(&shown, -1, "44");
        QVERIFY(SortOptionDialog::Popup(nullptr));
        QCOMPARE(shown, (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(s->sort_sort_len2, 44);
        QCOMPARE(s->sort_sort_key3, 5);
        QCOMPARE(s->sort_sort_len3, 6);
        // The newest preset stands first. The keys count from 0, so keys[1] is the second key,
        // whose length was changed to 44.
        const LinePresets::SortPreset pushed = LinePresets::DecodeSort(s->sort_history.first());
        QCOMPARE(pushed.name, QString("mine"));
        QCOMPARE(pushed.options.keys[1].length, 44);
        QCOMPARE(pushed.options.keys[2].start, 5);
    }

    void uniqPresetFillsTheFields()
    {
        Settings* s = Settings::Instance();
        LineTools::UniqOptions preset;
        preset.keys = {{{7, 8}, {9, 10}, {11, 12}}};
        s->uniq_history = QStringList{LinePresets::EncodeUniq("first", preset)};
        // Zeros here mean that the 7 and 8 found afterwards can only have come from the preset.
        s->uniq_uniq_key1 = 0, s->uniq_uniq_len1 = 0;
        QStringList shown;
        answer(&shown, 0, "3");
        QVERIFY(UniqOptionDialog::Popup(0, nullptr));
        QCOMPARE(s->uniq_uniq_key1, 7);
        QCOMPARE(s->uniq_uniq_len1, 8);
        QCOMPARE(s->uniq_uniq_key2, 9);
        QCOMPARE(s->uniq_uniq_len2, 3);
        QCOMPARE(s->uniq_uniq_len3, 12);
    }

    // A name begun in the box is completed from the presets; one Return
    // takes the completed name and runs the command.
    void oneReturnRunsTheCommand_data()
    {
        QTest::addColumn<bool>("sort");
        QTest::newRow("sort") << true;
        QTest::newRow("uniq") << false;
    }

    void oneReturnRunsTheCommand()
    {
        QFETCH(bool, sort);
        Settings* s = Settings::Instance();
        LineTools::SortOptions sortPreset;
        sortPreset.keys = {{{3, 4}, {0, 0}, {0, 0}}};
        LineTools::UniqOptions uniqPreset;
        uniqPreset.keys = {{{3, 4}, {0, 0}, {0, 0}}};
        s->sort_history = QStringList{LinePresets::EncodeSort("lineall", sortPreset)};
        s->uniq_history = QStringList{LinePresets::EncodeUniq("lineall", uniqPreset)};
        // A name other than the preset's, so that "lineall" can only arrive by completion.
        s->sort_sort_name = s->uniq_uniq_name = "other";
        int returns = 0;
        Prompt::setDialogResponder([&](QDialog* dialog) {
            dialog->show();
            dialog->activateWindow();
            auto* names = dialog->findChild<QComboBox*>("cb_name");
            names->setFocus();
            names->lineEdit()->clear();
            QTest::keyClicks(names, "lin");
            // Completed in place, the rest selected.
            if (names->lineEdit()->text() != "lineall" || names->lineEdit()->selectedText() != "eall")
                return int(QDialog::Rejected);
            // The bound of three ends the loop if Return never closes the dialog, so the test
            // fails instead of hanging.
            while (dialog->isVisible() && returns < 3) {
                QTest::keyClick(names, Qt::Key_Return);
                ++returns;
            }
            return dialog->result();
        });
        QVERIFY(sort ? SortOptionDialog::Popup(nullptr) : UniqOptionDialog::Popup(0, nullptr));
        QCOMPARE(returns, 1);
        QCOMPARE(sort ? s->sort_sort_name : s->uniq_uniq_name, QString("lineall"));
    }

private:
    TestAppDir appDir;
};

QTEST_MAIN(TestLineOptionDialogs)
#include "tst_lineoptiondialogs.moc"

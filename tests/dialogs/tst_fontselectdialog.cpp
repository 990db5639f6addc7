/*
 * Tests the font dialog on its own and as opened by the main window. The dialog takes its start
 * state from the Settings singleton, reports a font through FontChanged when a control changes,
 * and keeps five numbered memos in fontmemo.ini. When MainWin owns the dialog, a change also
 * reaches tavrin.ini, which the tests read back with QSettings. Both files and the settings are
 * shared by the tests, so init() puts them back before each one.
 */
#include "dialogs/fontselectdialog.h"

#include "common/mainwinfixture.h"
#include "common/fifoguard.h"
#include "common/showntext.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/widgets/userassistwindow.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// Records the fonts a dialog reports.
struct FontSpy {
    // The lambda holds the address of this spy and the connection has no context object, so it
    // lasts as long as the dialog. A spy must therefore not be copied, nor be gone while its
    // dialog can still emit.
    explicit FontSpy(FontSelectDialog* dialog)
    {
        QObject::connect(dialog, &FontSelectDialog::FontChanged, [this](QFont& font) { fonts.append(font); });
    }
    int count() const { return fonts.size(); }
    QList<QFont> fonts;
};

class TestFontSelectDialog : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    QString memoFile() const { return appDir.path() + "fontmemo.ini"; }

    // A family the font list offers whatever the filter.
    static QString anyListedFamily(const QFontComboBox* box, const QString& not_)
    {
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemText(i) != not_)
                return box->itemText(i);
        }
        return QString();
    }

private slots:
    // The files go first, so that Load() finds no values stored by an earlier test. The switches
    // are then set by hand, because the tests rely on their exact start: tab on, cr off, line
    // numbers on, all fonts listed.
    void init()
    {
        QFile::remove(memoFile());
        QFile::remove(appDir.path() + "tavrin.ini");
        Settings* s = Settings::Instance();
        s->Load();
        s->tab = true;
        s->cr = false;
        s->zenspc = true;
        s->cursorback = false;
        s->chk_linenumber = true;
        s->monospacedFont = false;
    }

    void openingChangesNothing()
    {
        FontSelectDialog dialog;
        // Connected after the constructor, so the count covers showing the dialog and the events
        // that follow.
        FontSpy changed(&dialog);
        dialog.show();
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        // One switch is on and another off in the settings, so boxes that merely kept a common
        // default would fail one of the two checks.
        QVERIFY(dialog.findChild<QCheckBox*>("chk_tab")->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>("chk_cr")->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>("chk_monospace")->isChecked());
        QCOMPARE(dialog.findChild<QFontComboBox*>("font3")->fontFilters(), QFontComboBox::AllFonts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Font Select"));
        QVERIFY(!QFile::exists(appDir.path() + "tavrin.ini"));
    }

    void switchAppliesWholeStateAndKeepsWeight()
    {
        Settings* s = Settings::Instance();
        s->font_text.setWeight(QFont::Bold);
        s->font_text.setPointSize(15);
        FontSelectDialog dialog;
        FontSpy changed(&dialog);
        dialog.findChild<QCheckBox*>("chk_cr")->click();
        dialog.findChild<QCheckBox*>("chk_linenumber")->click();
        // Two clicks give two reports. The clicks turn cr on and the line numbers off, while tab,
        // which was not touched, is still on afterwards.
        QCOMPARE(changed.count(), 2);
        QVERIFY(s->cr);
        QVERIFY(!s->chk_linenumber);
        QVERIFY(s->tab);
        // The last report is a full font: size and weight come from the stored font, and the
        // family is the one the box shows.
        const QFont font = changed.fonts.last();
        QCOMPARE(font.pointSize(), 15);
        QCOMPARE(font.weight(), int(QFont::Bold));
        QCOMPARE(font.family(), dialog.findChild<QFontComboBox*>("font3")->currentText());
    }

    void sizeChangeCarriesTheSize()
    {
        FontSelectDialog dialog;
        FontSpy changed(&dialog);
        dialog.findChild<QSpinBox*>("fontsize3")->setValue(20);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.fonts.last().pointSize(), 20);
    }

    void monospaceFilterNeverReportsAnEmptyFamily()
    {
        FontSelectDialog dialog;
        FontSpy changed(&dialog);
        auto* box = dialog.findChild<QFontComboBox*>("font3");
        dialog.findChild<QCheckBox*>("chk_monospace")->click();
        QCOMPARE(box->fontFilters(), QFontComboBox::MonospacedFonts);
        // The number of reports is left open, since refilling the list may or may not change the
        // family. What counts is that no report carries an empty name while the box is between two
        // lists.
        for (const QFont& font : changed.fonts)
            QVERIFY(!font.family().isEmpty());
        // The click changes the list in the dialog but does not write the switch to the settings
        // at that moment.
        QVERIFY(!Settings::Instance()->monospacedFont);
    }

    void setWithoutMemoDoesNothing()
    {
        FontSelectDialog dialog;
        FontSpy changed(&dialog);
        const QString before = dialog.findChild<QFontComboBox*>("font3")->currentText();
        // Memo 2 was never stored, so its button has nothing to apply: no report, and the family
        // stays.
        dialog.findChild<QPushButton*>("btnSet2")->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(dialog.findChild<QFontComboBox*>("font3")->currentText(), before);
    }

    // A memo name of the memo file is shown as it stands.
    void memoNameShowsAsItStands_data() { addOutsideNameRows(); }

    void memoNameShowsAsItStands()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        {
            // QSettings writes its file when destroyed, so this block has to end before the dialog
            // reads the memo.
            QSettings ini(memoFile(), QSettings::IniFormat);
            ini.setValue("Memo/name1", name);
        }
        {
            FontSelectDialog dialog;
            auto* label = dialog.findChild<QLabel*>("lblMemo1");
            dialog.show();
            // grab() paints the dialog at once. If the label took the name for markup and fetched
            // a file for it, that would have happened before fifoRead() is asked.
            dialog.grab();
            QCOMPARE(shownText(label), name);
        }
        QVERIFY2(!folder.fifoRead(), "the memo read the file its name points at");
    }

    // A FIFO in place of the memo file leaves the memos unset.
    void fifoMemoFileIsNotRead()
    {
        // The FIFO offers the name Sans, so the text for an unset memo shows that the dialog did
        // without it.
        FifoGuard fifo(memoFile(), "[Memo]\nname1=Sans\n");
        QVERIFY(fifo.made());
        QString shown;
        {
            FontSelectDialog dialog;
            shown = dialog.findChild<QLabel*>("lblMemo1")->text();
        }
        QVERIFY(!fifo.finish());
        QCOMPARE(shown, QStringLiteral("未設定"));
    }

    void memoIsStoredAndReadBack()
    {
        QString family;
        {
            FontSelectDialog dialog;
            dialog.findChild<QSpinBox*>("fontsize3")->setValue(17);
            family = dialog.findChild<QFontComboBox*>("font3")->currentText();
            dialog.findChild<QPushButton*>("btnMemo3")->click();
            QCOMPARE(dialog.findChild<QLabel*>("lblMemo3")->text(), family);
        }
        FontSelectDialog again;
        QCOMPARE(again.findChild<QLabel*>("lblMemo3")->text(), family);
        QCOMPARE(again.MemoName(3), family);
        QCOMPARE(again.MemoPoint(3), 17);
        QCOMPARE(again.findChild<QLabel*>("lblMemo1")->text(), QStringLiteral("未設定"));
        // The point size is kept but not applied by "セット".
        auto* box = again.findChild<QFontComboBox*>("font3");
        const QString other = anyListedFamily(box, family);
        // Moves the box away from the stored family first; otherwise the check after the button
        // would hold without the button doing anything.
        box->setCurrentText(other);
        again.findChild<QPushButton*>("btnSet3")->click();
        QCOMPARE(box->currentText(), family);
        QCOMPARE(again.findChild<QSpinBox*>("fontsize3")->value(), Settings::Instance()->font_text.pointSize());
    }

    // Two windows' font dialogs: the one closed last used to write its
    // five memos over the other's.
    void twoDialogsKeepEachOthersMemos()
    {
        // Both dialogs are built before either stores a memo, so the second one starts without
        // knowing memo 1. They are on the heap so that the test sets the order in which they go:
        // the second last, when a stale copy could overwrite the 11 in point1.
        auto* first = new FontSelectDialog;
        auto* second = new FontSelectDialog;
        first->findChild<QSpinBox*>("fontsize3")->setValue(11);
        first->findChild<QPushButton*>("btnMemo1")->click();
        second->findChild<QSpinBox*>("fontsize3")->setValue(22);
        second->findChild<QPushButton*>("btnMemo2")->click();
        delete first;
        delete second;
        QSettings ini(memoFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("Memo/point1").toInt(), 11);
        QCOMPARE(ini.value("Memo/point2").toInt(), 22);
    }

    // The default editor font is dual-width, which the toolkit calls
    // proportional: the monospaced list used to leave it out and show
    // another family, which the next switch carried to the window.
    void storedDualWidthFamilyStaysOnAccept_data()
    {
        QTest::addColumn<bool>("monospacedOnly");
        QTest::newRow("monospaced list") << true;
        QTest::newRow("all fonts") << false;
    }
    void storedDualWidthFamilyStaysOnAccept()
    {
        QFETCH(bool, monospacedOnly);
        const QString ricty = QStringLiteral("Ricty Diminished");
        if (!QFontDatabase().families().contains(ricty))
            QSKIP("Ricty Diminished is not installed (scripts/install-deps.sh installs it)");
        Settings* s = Settings::Instance();
        // Settings are filled before the window is made, because the window and its dialog take
        // their start values from them.
        s->monospacedFont = monospacedOnly;
        s->font_text.setFamily(ricty);
        MainWin win;
        win.onFontSelect();
        auto* dialog = win.findChild<FontSelectDialog*>();
        QVERIFY(dialog);
        // A switch applies the whole state, the family included.
        dialog->findChild<QCheckBox*>("chk_cr")->click();
        dialog->findChild<QCheckBox*>("chk_cr")->click();
        dialog->findChild<QPushButton*>("btnOK")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(s->font_text.family(), ricty);
        QSettings ini(appDir.path() + "tavrin.ini", QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("font/text_family").toString(), ricty);
        // Shown as an entry of the list, not only by its name.
        auto* box = dialog->findChild<QFontComboBox*>("font3");
        QCOMPARE(box->currentText(), ricty);
        QCOMPARE(box->currentIndex(), box->findText(ricty));
        // Needed beside the comparison above, which would also hold with -1 on both sides.
        QVERIFY(box->currentIndex() >= 0);
    }

    // A family the list does not hold (not installed) is shown by its name
    // and kept, until the user picks another one.
    void unlistedFamilyIsShownAndKept()
    {
        Settings* s = Settings::Instance();
        s->monospacedFont = true;
        s->font_text.setFamily(QStringLiteral("No Such Font Family"));
        FontSelectDialog dialog;
        FontSpy changed(&dialog);
        auto* box = dialog.findChild<QFontComboBox*>("font3");
        QCOMPARE(box->currentText(), QStringLiteral("No Such Font Family"));
        // The size change reports a whole font, which must carry the family that is not in the
        // list.
        dialog.findChild<QSpinBox*>("fontsize3")->setValue(16);
        QCOMPARE(changed.fonts.last().family(), QStringLiteral("No Such Font Family"));
        // Switching the filter keeps it too, and applies nothing.
        dialog.findChild<QCheckBox*>("chk_monospace")->click();
        QCOMPARE(box->currentText(), QStringLiteral("No Such Font Family"));
        QCOMPARE(changed.count(), 1);
        const QString other = anyListedFamily(box, QString());
        // Picking a real entry is what ends the hold on the missing name, and it is reported like
        // a choice of the user.
        box->setCurrentIndex(box->findText(other));
        QCOMPARE(changed.fonts.last().family(), other);
    }

    // The window stores the font with its weight and the line-number switch.
    void windowStoresFontKeys()
    {
        Settings* s = Settings::Instance();
        s->font_text.setWeight(QFont::Bold);
        MainWin win;
        win.onFontSelect();
        auto* dialog = win.findChild<FontSelectDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        dialog->findChild<QCheckBox*>("chk_linenumber")->click();
        // Read while the dialog is still open: the window stores a change when it is made and does
        // not wait for OK.
        QSettings ini(appDir.path() + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("chk_linenumber").toBool(), false);
        QCOMPARE(ini.value("font/text_bold").toBool(), true);
        QCOMPARE(ini.value("font/text_family").toString(), dialog->findChild<QFontComboBox*>("font3")->currentText());
        // A second font command replaces the dialog.
        QPointer<FontSelectDialog> old = dialog;
        win.onFontSelect();
        QVERIFY(!old);
        QCOMPARE(win.findChildren<FontSelectDialog*>().size(), 1);
    }
    // The help windows are windows of their own: hiding the dialog would
    // leave them on the screen.
    void helpWindowsCloseWithTheDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("OK") << "ok";
        QTest::newRow("close button") << "close";
    }

    void helpWindowsCloseWithTheDialog()
    {
        QFETCH(QString, how);
        // The shipped help text is copied into the test's application folder, so that the help
        // button has a page to show.
        QFile help(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/help/fontselect.help"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        appDir.write("help/fontselect.help", help.readAll());
        FontSelectDialog dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Counts the visible help windows among the dialog's descendants. They are top-level
        // windows but must stay children of the dialog, or findChildren would miss them.
        const auto shownHelp = [&dialog] {
            int shown = 0;
            for (const UserAssistWindow* window : dialog.findChildren<UserAssistWindow*>())
                shown += window->isVisible() ? 1 : 0;
            return shown;
        };
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnHelp"), Qt::LeftButton);
        // The window may appear after some turns of the event loop, so the check is repeated until
        // it holds or times out. The check after closing is made once, so the windows must be gone
        // at that point.
        QTRY_VERIFY(shownHelp() > 0);

        if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == "ok")
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        else
            QVERIFY(dialog.close());
        QVERIFY(dialog.isHidden());
        QCOMPARE(shownHelp(), 0);

        // Shown again, the dialog opens its help again with the button.
        dialog.show();
        // Closing hides the dialog without destroying it, so a help window closed along with it
        // must not keep the button from opening help again.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnHelp"), Qt::LeftButton);
        QTRY_VERIFY(shownHelp() > 0);
    }
};

QTEST_MAIN(TestFontSelectDialog)
#include "tst_fontselectdialog.moc"

/*
 * Lets the user pick the editor font and a few display switches, with the changes taking effect at
 * once instead of on OK. The change slots of the switches, the family and the size end in
 * ApplyChange, which stores the switches in the shared Settings and sends the font out through
 * FontChanged. Families can be kept in numbered memos, which SetMemo writes to an ini file
 * straight away and LoadMemos reads back when the dialog is built. The help window is created on
 * demand and goes away with the dialog.
 */
#include "dialogs/fontselectdialog.h"

#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/userassist.h"
#include "dialogs/fontlist.h"
#include "platform/programfolder.h"
#include "ui_fontselectdialog.h"
#include "platform/debuglog.h"

#include <QDebug>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>

namespace {

// The label text that UseMemo takes as a memo not yet set, so it has to equal the text an unset
// label shows.
const char* const NoMemo = "未設定";

// n counts from 1, so the first memo is stored under "Memo/name1", that is, as name1 in the group
// "Memo".
QString memoNameKey(int n)
{
    return QStringLiteral("Memo/name%1").arg(n);
}

QString memoPointKey(int n)
{
    return QStringLiteral("Memo/point%1").arg(n);
}

}  // namespace

FontSelectDialog::FontSelectDialog(QWidget* parent) : QDialog(parent), ui(new Ui::FontSelectDialog)
{
    Settings* s = Settings::Instance();
    setFont(s->font_inp);
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->btnOK);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    {
        // Loading the controls applies nothing.
        const QSignalBlocker blockDialog(this);
        // setupUi has already connected the slots by name. Blocking the dialog holds back
        // FontChanged only; without these two blockers, filling the family or the size would run
        // ApplyChange and write half-loaded switches into the settings.
        const QSignalBlocker blockFonts(ui->font3);
        const QSignalBlocker blockSize(ui->fontsize3);
        ui->chk_tab->setChecked(s->tab);
        ui->chk_cr->setChecked(s->cr);
        ui->chk_zenspc->setChecked(s->zenspc);
        ui->chk_linenumber->setChecked(s->chk_linenumber);
        ui->chk_cursorback->setChecked(s->cursorback);
        ui->font3->setFont(s->font_inp);
        ui->chk_monospace->setChecked(s->monospacedFont);
        FontList::setMonospacedOnly(ui->font3, s->monospacedFont);
        // The stored family, listed or not: a change of a switch or of the
        // size must not carry another family to the window.
        FontList::showFamily(ui->font3, s->font_text.family());
        ui->fontsize3->setValue(s->font_text.pointSize());
        ui->font3->setFocus();
    }
    // The memos show names from the memo file.
    for (QLabel* label : {ui->lblMemo1, ui->lblMemo2, ui->lblMemo3, ui->lblMemo4, ui->lblMemo5})
        PlainText::keep(label);
    LoadMemos();
}

// Closes the help window while this object is still whole; left to the parent's deletion of its
// children, it would go only after this destructor had finished.
FontSelectDialog::~FontSelectDialog()
{
    // The memos were written when they were set.
    onAssistClose();
}

// The name is joined without a separator, so the program folder has to end with one.
QString FontSelectDialog::MemoFile() const
{
    return Platform::programFolder() + QStringLiteral("fontmemo.ini");
}

// Fills the memo fields and labels from the file. When the file may not be read, or a memo has no
// name in it, the label keeps the text the form gave it.
void FontSelectDialog::LoadMemos()
{
    if (!IniFile::mayRead(MemoFile()))
        return;
    // No codec: the file keeps the escaped spelling it always had.
    QSettings ini(MemoFile(), QSettings::IniFormat);
    QLabel* labels[MemoCount] = {ui->lblMemo1, ui->lblMemo2, ui->lblMemo3, ui->lblMemo4, ui->lblMemo5};
    for (int n = 1; n <= MemoCount; ++n) {
        // Keys count from 1 and the arrays from 0: memo 5 is read from "Memo/name5" into slot 4.
        m_memoNames[n - 1] = ini.value(memoNameKey(n)).toString();
        m_memoPoints[n - 1] = ini.value(memoPointKey(n), 0).toInt();
        if (!m_memoNames[n - 1].isEmpty())
            labels[n - 1]->setText(m_memoNames[n - 1]);
    }
}

// Takes the family and size now shown into memo n, which must lie between 1 and MemoCount, as the
// index is not checked.
void FontSelectDialog::SetMemo(int n)
{
    QLabel* labels[MemoCount] = {ui->lblMemo1, ui->lblMemo2, ui->lblMemo3, ui->lblMemo4, ui->lblMemo5};
    labels[n - 1]->setText(ui->font3->currentText());
    m_memoNames[n - 1] = labels[n - 1]->text();
    m_memoPoints[n - 1] = ui->fontsize3->value();
    // Only this memo is written, into the file as it is now: another
    // window's font dialog keeps the memos it set.
    IniFile::WriteOptions options;
    options.utf8 = false;
    const QString name = m_memoNames[n - 1];
    const int point = m_memoPoints[n - 1];
    // The lambda captures by reference, so it may run only during this call. Both values of the
    // memo go into the same write.
    const IniWriteResult result = IniFile::write(MemoFile(), options, [&](QSettings& ini) {
        ini.setValue(memoNameKey(n), name);
        ini.setValue(memoPointKey(n), point);
    });
    // An empty text means there is nothing to tell. A failed write goes to the log only, and the
    // memo stays set in this dialog.
    const QString told = IniWriteNotice::text(result);
    if (!told.isEmpty())
        qCWarning(tavrinLog).noquote() << told;
}

// Puts the family of memo n into the font box, reading it from the label, which shows the same
// name as the stored memo.
void FontSelectDialog::UseMemo(int n)
{
    QLabel* labels[MemoCount] = {ui->lblMemo1, ui->lblMemo2, ui->lblMemo3, ui->lblMemo4, ui->lblMemo5};
    const QString family = labels[n - 1]->text();
    if (family == QString::fromUtf8(NoMemo))
        return;
    // Signals are not blocked here: the changed text reaches on_font3_currentTextChanged, which
    // applies it. When the box already shows this family, no signal comes and nothing is applied.
    ui->font3->setCurrentText(family);
}

QFont FontSelectDialog::ChosenFont() const
{
    // Weight, style and the rest stay those of the editor font: picking a
    // family must not make a bold font plain.
    QFont font = Settings::Instance()->font_text;
    // With a bold 10 point editor font, picking another family and size 12 gives that family in
    // bold at 12 points.
    font.setFamily(ui->font3->currentText());
    font.setPointSize(ui->fontsize3->value());
    return font;
}

// The switches are stored before the signal goes out, so a directly connected receiver already
// finds the new values in the settings. The font itself is not stored here; it travels in the
// signal.
void FontSelectDialog::ApplyChange()
{
    Settings* s = Settings::Instance();
    s->tab = ui->chk_tab->isChecked();
    s->cr = ui->chk_cr->isChecked();
    s->zenspc = ui->chk_zenspc->isChecked();
    s->cursorback = ui->chk_cursorback->isChecked();
    s->chk_linenumber = ui->chk_linenumber->isChecked();
    QFont font = ChosenFont();
    emit FontChanged(font);
}

// This slot and the four like it hang on clicked, which setChecked does not emit, so loading the
// switches in the constructor does not apply them.
void FontSelectDialog::on_chk_tab_clicked(bool)
{
    ApplyChange();
}

void FontSelectDialog::on_chk_cr_clicked(bool)
{
    ApplyChange();
}

void FontSelectDialog::on_chk_zenspc_clicked(bool)
{
    ApplyChange();
}

void FontSelectDialog::on_chk_cursorback_clicked(bool)
{
    ApplyChange();
}

void FontSelectDialog::on_chk_linenumber_clicked(bool)
{
    ApplyChange();
}

void FontSelectDialog::on_chk_monospace_clicked(bool checked)
{
    // The list changes, the family shown does not: nothing to apply.
    FontList::setMonospacedOnly(ui->font3, checked);
}

// Nothing is left to store, as the changes were applied when they were made.
void FontSelectDialog::on_btnOK_clicked()
{
    accept();
}

// Hiding covers OK and cancelling alike, so the help window does not outlive the visible dialog.
// The destructor's later call then finds no window and returns.
void FontSelectDialog::hideEvent(QHideEvent* event)
{
    onAssistClose();
    QDialog::hideEvent(event);
}

// Runs for a pick from the list, for typed text and for UseMemo. Refilling the list does not get
// here, because FontList blocks the box's signals meanwhile.
void FontSelectDialog::on_font3_currentTextChanged(const QString&)
{
    ApplyChange();
}

void FontSelectDialog::on_fontsize3_valueChanged(int)
{
    ApplyChange();
}

// These slots are connected through their names, so renaming a button in the form without its slot
// cuts the connection. The numbers count from 1, as SetMemo and UseMemo expect.
void FontSelectDialog::on_btnMemo1_clicked() { SetMemo(1); }
void FontSelectDialog::on_btnMemo2_clicked() { SetMemo(2); }
void FontSelectDialog::on_btnMemo3_clicked() { SetMemo(3); }
void FontSelectDialog::on_btnMemo4_clicked() { SetMemo(4); }
void FontSelectDialog::on_btnMemo5_clicked() { SetMemo(5); }
void FontSelectDialog::on_btnSet1_clicked() { UseMemo(1); }
void FontSelectDialog::on_btnSet2_clicked() { UseMemo(2); }
void FontSelectDialog::on_btnSet3_clicked() { UseMemo(3); }
void FontSelectDialog::on_btnSet4_clicked() { UseMemo(4); }
void FontSelectDialog::on_btnSet5_clicked() { UseMemo(5); }

// Works as a switch: the first press opens the help window, the next one closes it. m_assist is
// non-null just while the window exists.
void FontSelectDialog::on_btnHelp_clicked()
{
    if (m_assist) {
        onAssistClose();
        return;
    }
    m_assist = new UserAssist(Platform::programFolder() + QStringLiteral("help/fontselect.help"), this);
    connect(m_assist, &UserAssist::UserAssistClose, this, &FontSelectDialog::onAssistClose);
}

// Reached from the window's own close signal, the help button, hideEvent and the destructor, so it
// must cope with there being no window.
void FontSelectDialog::onAssistClose()
{
    if (!m_assist)
        return;
    // Disconnected first, so that a close signal sent during AllClose cannot enter this method
    // again and delete the window twice.
    disconnect(m_assist, &UserAssist::UserAssistClose, this, &FontSelectDialog::onAssistClose);
    m_assist->AllClose();
    delete m_assist;
    // Lets the next press of the help button create a new window and makes a repeated call return
    // early.
    m_assist = nullptr;
}

/*
 * Fills the option pages from the settings record when the dialog is built and writes them back
 * when it is accepted. The constructor loads the command-key file, the working colours, the fonts,
 * the histories and the preview flags, blocking signals where showing a stored value would run a
 * slot. It ends with the key table, which needs the loaded key file and a sorted list. Popup
 * drives the whole life of a dialog: build, run modally, then StoreColors, StoreOptions and
 * SaveKeyFile in that order. After a cancel none of these three steps runs.
 */
#include "dialogs/optiondialog.h"

#include "core/settings/cmdconfig.h"
#include "core/settings/settings.h"
#include "core/text/textformat.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "dialogs/fontlist.h"
#include "ui_optiondialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Weight of a font shown as bold, and the weights stored for the switch.
bool isBold(const QFont& font)
{
    // The limit lies between the two weights StoreOptions writes: 50 reads back as not bold and 75
    // as bold. A font that arrives with weight 63 shows as bold too, while 57 does not.
    return font.weight() > 57;
}

// Turns each backslash into a slash on every platform, unlike QDir::fromNativeSeparators, which
// converts on Windows only: "C:\tools\a.exe" becomes "C:/tools/a.exe".
QString slashes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

}  // namespace

// keyList stays the caller's and has to outlive the dialog. Building the dialog already appends
// the key records and sorts the list, and the key page edits the records in place.
optionDialog::optionDialog(QList<CmdKeyRecord>* keyList, QWidget* parent)
    : QDialog(parent), m_keyList(keyList), ui(new Ui::optionDialog)
{
    Settings* s = Settings::Instance();
    // Set before setupUi so that the controls are created under this font; FitSizeLabels later
    // measures the label texts with it.
    setFont(s->font_inp);
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("optionDialog"));
    // Comes after setupUi, which applies the size from the form and would otherwise replace the
    // stored one.
    resize(s->optionDlgSize);

    ui->textEditWidget->SetDialog(this);
    ui->textEditWidget->FitToRows();
    FitSizeLabels();

    // Loaded before SetupCmdKeyPage, which reads the names and keys from it. Load errors are only
    // listed in the message box of the dialog; construction goes on with what was read.
    m_cmdcfg = std::make_unique<CmdConfig>();
    const QStringList errors = m_cmdcfg->Load();
    if (!errors.isEmpty())
        ui->txtEdit->append(errors.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    LoadColors();

    // Fonts. Loading the lists applies nothing.
    {
        // setupUi has already connected the on_ slots by name, so without the blockers filling
        // font3 would run on_font3_currentTextChanged. Both blockers end with this scope.
        const QSignalBlocker block1(ui->font1);
        const QSignalBlocker block3(ui->font3);
        // The stored families are shown whether listed or not, so that OK
        // stores them unless the user picks others.
        FontList::showFamily(ui->font1, s->font_inp.family());
        ui->fontsize1->setValue(s->font_inp.pointSize());
        ui->ckbox1->setChecked(isBold(s->font_inp));
        ui->chk_monospace->setChecked(s->monospacedFont);
        FontList::setMonospacedOnly(ui->font3, s->monospacedFont);
        FontList::showFamily(ui->font3, s->font_text.family());
        ui->fontsize3->setValue(s->font_text.pointSize());
        ui->ckbox3->setChecked(isBold(s->font_text));
    }

    UpdateColorLabels();

    m_font = s->font_text;
    // The flags come straight from the settings because the setChecked calls below do not set
    // them: setChecked emits toggled, not clicked, and the preview slots listen to clicked.
    m_preview.tabSize = s->tabcolm;
    m_preview.showTab = s->tab;
    m_preview.showCr = s->cr;
    m_preview.showZenspc = s->zenspc;
    m_preview.showCursorLine = s->cursorback;
    m_preview.showLineNumber = s->chk_linenumber;

    {
        // The preview flags are set above; the controls only show them.
        const QSignalBlocker block(ui->tabcolm);
        ui->tabcolm->setValue(s->tabcolm);
    }
    ui->chk_tab->setChecked(s->tab);
    ui->chk_cr->setChecked(s->cr);
    ui->chk_zenspc->setChecked(s->zenspc);
    ui->chk_cursorback->setChecked(s->cursorback);
    ui->chk_unicode->setChecked(s->chk_unicode);
    ui->chk_linenumber->setChecked(s->chk_linenumber);
    ui->chk_scrollcenter->setChecked(s->chk_scrollcenter);
    ui->chk_filehistory->setChecked(s->chk_filehistory);
    ui->maxfhist->setValue(s->maxfhist);
    ui->maxbackfile->setValue(s->backfilemax);
    // The limit of files opened for editing: the range holds the stored
    // value, so OK without an edit never lowers it.
    if (s->maxFileSize > ui->maxFileSize->maximum())
        ui->maxFileSize->setMaximum(s->maxFileSize);
    ui->maxFileSize->setValue(s->maxFileSize);
    ui->maxHighlightFileSize->setValue(s->maxHighlightFileSize);
    ui->chk_winmerge->setChecked(s->winmergeOn);
    ui->le_winmerge->setText(s->winmerge);
    ui->le_backpath->setText(s->backuppath);
    ui->chk_backno->setChecked(s->backno);
    ui->chk_lfformat->setChecked(s->chk_lfformat);
    ui->chk_column->setChecked(s->chk_column);
    ui->chk_blockTop->setChecked(s->chk_blocktop);
    ui->chk_format->setChecked(s->chk_format);
    // Every pattern field shows the input font, as the find bars and the
    // input dialogs do: a pattern reads the same wherever it is typed.
    for (QLineEdit* field : {ui->lineTopChar, ui->lineEndChar, ui->kinsokutop, ui->kinsokuchar})
        field->setFont(s->font_inp);
    ui->lineTopChar->setText(s->lineTopChar);
    ui->grp_linemerge->setChecked(s->grp_linemerge);
    ui->lineEndChar->setText(s->lineEndChar);
    ui->grp_kinsoku->setChecked(s->grp_kinsoku);
    ui->kinsokuchar->setText(s->kinsokuchar);
    ui->kinsokutop->setText(s->kinsokutop);
    ui->chk_alphabet->setChecked(s->chk_alphabet);
    ui->chk_alphaspc->setChecked(s->chk_alphaspc);
    ui->byretcolum->setValue(s->byretcolum);
    ui->codechksize->setValue(s->codechksize);

    ui->tableWidget->setColumnCount(1);
    ui->tableWidget->setCornerButtonEnabled(false);
    ui->tableWidget->setShowGrid(true);
    // The column has to exist first, since a header item for a missing column is dropped. The
    // table takes ownership of the item.
    ui->tableWidget->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("内  容")));
    ui->tableWidget->setColumnWidth(0, ui->tableWidget->width() - 12);

    LoadPatternHistory();
    // The order of the items defines the history kinds: the item index is used as m_histKind and
    // stored as grphistory, so 0 is sort and 3 is file open. Reordering them would change the
    // meaning of stored values.
    ui->cbo_histname->addItems({QStringLiteral("ソートオプション"), QStringLiteral("UNIQオプション"),
        QStringLiteral("正規表現一括置換パターン"), QStringLiteral("ファイルオープン")});
    // Working copies: history edits change these lists, and the settings get them back only in
    // StoreOptions.
    m_sortHistory = s->sort_history;
    m_uniqHistory = s->uniq_history;
    m_fileHistory = s->FileHistory;
    // A stored kind outside the four items is pulled to the nearest end, so 7 becomes 3 and -1
    // becomes 0.
    const int kind = qBound(0, s->grphistory, 3);
    {
        // The table is filled by hand for the stored kind, so selecting the item must not start a
        // change of history through the slot as well.
        const QSignalBlocker block(ui->cbo_histname);
        ShowHistory(kind);
        m_histKind = kind;
        ui->cbo_histname->setCurrentIndex(kind);
    }

    // "Default" is no code for a new file: the list starts at index 1.
    for (auto it = Codesets::begin() + 1; it != Codesets::end(); ++it)
        ui->cb_codeset->addItem(Codesets::name(*it));
    for (int i = 0; i < LineBreakCount; ++i)
        ui->cb_crlf->addItem(LineBreaks::name(*LineBreaks::fromIndex(i)));
    // Item n holds code n + 1: a stored 3 selects item 2. A stored 0 gives -1, which leaves the
    // list without a selection. The line breaks below need no such shift.
    ui->cb_codeset->setCurrentIndex(s->newfile_codeset - 1);
    ui->cb_crlf->setCurrentIndex(s->newfile_lb);

    ui->le_exec1->setText(s->exec_prog1);
    ui->le_para1->setText(s->exec_para1);
    ui->le_exec2->setText(s->exec_prog2);
    ui->le_para2->setText(s->exec_para2);
    ui->le_exec3->setText(s->exec_prog3);
    ui->le_para3->setText(s->exec_para3);
    ui->le_curpath1->setText(s->exec_curpath1);
    ui->le_curpath2->setText(s->exec_curpath2);
    ui->le_curpath3->setText(s->exec_curpath3);
    ui->chk_fsave1->setChecked(s->exec_save1);
    ui->chk_fsave2->setChecked(s->exec_save2);
    ui->chk_fsave3->setChecked(s->exec_save3);
    ui->chk_gyomoji->setChecked(s->gyomoji);

    ui->tabWidget->setCurrentIndex(s->optabidx);
    ui->cursorPix->setValue(s->cursorPix);

    SetupCmdKeyPage();
    // The records come out of a QHash, whose order is arbitrary. Sorting has to precede
    // FilterCmdKeys, which remembers positions in this list.
    std::sort(m_keyList->begin(), m_keyList->end(), [](const CmdKeyRecord& a, const CmdKeyRecord& b) {
        return a.command.compare(b.command, Qt::CaseInsensitive) < 0;
    });
    FilterCmdKeys();
}

// Defined here, where the Ui class and CmdConfig are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
optionDialog::~optionDialog() = default;

void optionDialog::FitSizeLabels()
{
    const QList<QLabel*> labels{ui->label_100, ui->label_103, ui->label_102, ui->label_101};
    // Two passes, since the common width is known only after the last label: minimum widths of 80
    // with texts of 70 and 95 give 95 for all four.
    int width = 0;
    for (const QLabel* label : labels)
        width = qMax(width, qMax(label->minimumWidth(), label->sizeHint().width()));
    for (QLabel* label : labels)
        label->setFixedWidth(width);
}

QString optionDialog::CleanBackupFolder(const QString& text)
{
    QString folder = slashes(text);
    // Runs of slashes go too: "//srv/bak/" becomes "srv/bak". A text of slashes alone is emptied
    // by this loop, and the next one then finds nothing to cut. Slashes inside the name stay as
    // they are.
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void optionDialog::StoreOptions()
{
    Settings* s = Settings::Instance();

    // The table may hold edits of the history on show, so it is taken over before the lists are
    // copied to the settings.
    StoreHistoryTable(m_histKind);
    s->grphistory = m_histKind;
    s->sort_history = m_sortHistory;
    s->uniq_history = m_uniqHistory;
    s->FileHistory = m_fileHistory;
    SavePatternHistory();

    s->monospacedFont = ui->chk_monospace->isChecked();

    // Starting from the stored font keeps the attributes the page has no control for, such as
    // italic.
    QFont font = s->font_inp;
    font.setFamily(ui->font1->currentText());
    font.setPointSize(ui->fontsize1->value());
    // The switch knows two states only, so a stored weight of 63, shown as bold, is written back
    // as 75.
    font.setWeight(ui->ckbox1->isChecked() ? 75 : 50);
    s->font_inp = font;
    font = s->font_text;
    font.setFamily(ui->font3->currentText());
    font.setPointSize(ui->fontsize3->value());
    font.setWeight(ui->ckbox3->isChecked() ? 75 : 50);
    s->font_text = font;

    s->tabcolm = ui->tabcolm->value();
    s->tab = ui->chk_tab->isChecked();
    s->cr = ui->chk_cr->isChecked();
    s->zenspc = ui->chk_zenspc->isChecked();
    s->cursorback = ui->chk_cursorback->isChecked();
    s->chk_linenumber = ui->chk_linenumber->isChecked();
    s->chk_unicode = ui->chk_unicode->isChecked();
    s->chk_scrollcenter = ui->chk_scrollcenter->isChecked();
    s->chk_filehistory = ui->chk_filehistory->isChecked();
    s->maxfhist = ui->maxfhist->value();
    s->backfilemax = ui->maxbackfile->value();
    s->maxHighlightFileSize = ui->maxHighlightFileSize->value();
    s->maxFileSize = ui->maxFileSize->value();
    s->winmergeOn = ui->chk_winmerge->isChecked();
    s->winmerge = slashes(ui->le_winmerge->text());
    s->backuppath = CleanBackupFolder(ui->le_backpath->text());
    s->backno = ui->chk_backno->isChecked();
    s->chk_lfformat = ui->chk_lfformat->isChecked();
    // Not read from a control here; only its backslashes are converted.
    s->defaultpath = slashes(s->defaultpath);

    // "Default" (0) is offered by no item: it stays when none is chosen.
    if (ui->cb_codeset->currentIndex() >= 0)
        s->newfile_codeset = ui->cb_codeset->currentIndex() + 1;
    if (ui->cb_crlf->currentIndex() >= 0)
        s->newfile_lb = ui->cb_crlf->currentIndex();

    s->chk_format = ui->chk_format->isChecked();
    s->grp_linemerge = ui->grp_linemerge->isChecked();
    s->lineTopChar = ui->lineTopChar->text();
    s->lineEndChar = ui->lineEndChar->text();
    s->grp_kinsoku = ui->grp_kinsoku->isChecked();
    s->kinsokuchar = ui->kinsokuchar->text();
    s->kinsokutop = ui->kinsokutop->text();
    s->chk_alphabet = ui->chk_alphabet->isChecked();
    s->chk_alphaspc = ui->chk_alphaspc->isChecked();
    s->chk_column = ui->chk_column->isChecked();
    s->chk_blocktop = ui->chk_blockTop->isChecked();
    s->byretcolum = ui->byretcolum->value();
    s->codechksize = ui->codechksize->value();

    s->optabidx = ui->tabWidget->currentIndex();
    s->cursorPix = ui->cursorPix->value();

    // Program and folder paths are converted, but the parameters are stored as typed, because a
    // backslash there can be part of an argument.
    s->exec_prog1 = slashes(ui->le_exec1->text());
    s->exec_para1 = ui->le_para1->text();
    s->exec_prog2 = slashes(ui->le_exec2->text());
    s->exec_para2 = ui->le_para2->text();
    s->exec_prog3 = slashes(ui->le_exec3->text());
    s->exec_para3 = ui->le_para3->text();
    s->exec_curpath1 = slashes(ui->le_curpath1->text());
    s->exec_curpath2 = slashes(ui->le_curpath2->text());
    s->exec_curpath3 = slashes(ui->le_curpath3->text());
    s->exec_save1 = ui->chk_fsave1->isChecked();
    s->exec_save2 = ui->chk_fsave2->isChecked();
    s->exec_save3 = ui->chk_fsave3->isChecked();
    s->gyomoji = ui->chk_gyomoji->isChecked();
}

bool optionDialog::Popup(QList<CmdKeyRecord>* keyList, bool* keysChanged, QWidget* parent)
{
    // The modal loop can outlive the dialog, for instance when its parent is destroyed meanwhile.
    // The QPointer then turns null, which is why it is tested after exec returns; deleting null at
    // the end does nothing.
    QPointer<optionDialog> dialog = new optionDialog(keyList, parent);
    const bool accepted = Prompt::exec(dialog) == QDialog::Accepted && dialog;
    if (accepted) {
        dialog->StoreColors();
        dialog->StoreOptions();
        dialog->SaveKeyFile();
        // Written on acceptance only. After a cancel the caller's variable keeps its value, so it
        // should be initialised before the call.
        if (keysChanged)
            *keysChanged = dialog->KeysChanged();
    }
    delete dialog;
    return accepted;
}

// The other page actions of the options dialog: the history editor, the
// help buttons, the program and folder choosers and the editor-font list.

#include "dialogs/optiondialog.h"

#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/opennotice.h"
#include "core/widgets/prompt.h"
#include "dialogs/fontlist.h"
#include "platform/desktopopen.h"
#include "platform/programfolder.h"
#include "ui_optiondialog.h"
#include "platform/debuglog.h"

#include <QDebug>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSettings>
#include <QUrl>

namespace {

const int HistoryRowHeight = 21;

// The file name is joined straight to the folder, so programFolder() has to end in a slash;
// OpenHelp() builds its path the same way.
QString patternFile()
{
    return Platform::programFolder() + QStringLiteral("pattern.ini");
}

}  // namespace

// ---- Histories ----

QStringList* optionDialog::HistoryList(int kind)
{
    // The pointer leads to the member itself, so a write through it changes that history at once.
    // A number outside 0 to 3, such as the -1 a combo box reports with nothing selected, gives
    // null, which the callers test for.
    switch (kind) {
    case 0:
        return &m_sortHistory;
    case 1:
        return &m_uniqHistory;
    case 2:
        return &m_patternHistory;
    case 3:
        return &m_fileHistory;
    default:
        return nullptr;
    }
}

// Rebuilds the list from the table, top to bottom, so the row order on screen becomes the stored
// order. A row without an item becomes an empty string and keeps its place. With an unknown kind
// only m_histWork changes.
void optionDialog::StoreHistoryTable(int kind)
{
    m_histWork.clear();
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const QTableWidgetItem* item = ui->tableWidget->item(row, 0);
        m_histWork.append(item ? item->text() : QString());
    }
    if (QStringList* list = HistoryList(kind))
        *list = m_histWork;
}

void optionDialog::AddHistoryRow(int row, const QString& text)
{
    ui->tableWidget->insertRow(row);
    ui->tableWidget->setItem(row, 0, new QTableWidgetItem(text));
    ui->tableWidget->setRowHeight(row, HistoryRowHeight);
}

void optionDialog::ShowHistory(int kind)
{
    // With an unknown kind m_histWork is left alone, so the rows it last held are shown again.
    if (const QStringList* list = HistoryList(kind))
        m_histWork = *list;
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    for (const QString& entry : qAsConst(m_histWork))
        AddHistoryRow(ui->tableWidget->rowCount(), entry);
}

void optionDialog::on_cbo_histname_currentIndexChanged(int index)
{
    // The signal brings only the new index while the table still holds the old history's rows.
    // They must be stored under m_histKind before it changes; otherwise they would overwrite the
    // history just chosen.
    StoreHistoryTable(m_histKind);
    m_histKind = index;
    ShowHistory(index);
}

void optionDialog::on_push_histDel_clicked()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0)
        return;
    // Only the table changes; the history follows when StoreHistoryTable() next runs for this
    // kind. The row below slides into the same index and is made current, so repeated clicks
    // delete downwards.
    ui->tableWidget->removeRow(row);
    if (row < ui->tableWidget->rowCount())
        ui->tableWidget->setCurrentCell(row, 0);
}

void optionDialog::on_push_histDown_clicked()
{
    const int row = ui->tableWidget->currentRow();
    const int count = ui->tableWidget->rowCount();
    if (row < 0 || row >= count - 1)
        return;
    // The text is copied first because removeRow() deletes the item.
    const QTableWidgetItem* item = ui->tableWidget->item(row, 0);
    const QString text = item ? item->text() : QString();
    ui->tableWidget->removeRow(row);
    // The removal has already moved the next entry up to row, so row + 1 lands just below it: A,
    // B, C with row 0 becomes B, C and then B, A, C.
    AddHistoryRow(row + 1, text);
    ui->tableWidget->setCurrentCell(row + 1, 0);
}

void optionDialog::on_push_histUp_clicked()
{
    const int row = ui->tableWidget->currentRow();
    if (row <= 0 || ui->tableWidget->rowCount() < 2)
        return;
    // Moves the neighbour above down instead of the current row up. With A, B, C and row 2, B is
    // taken out and put back at 2, giving A, C, B, and C is current at row 1.
    const QTableWidgetItem* item = ui->tableWidget->item(row - 1, 0);
    const QString text = item ? item->text() : QString();
    ui->tableWidget->removeRow(row - 1);
    AddHistoryRow(row, text);
    ui->tableWidget->setCurrentCell(row - 1, 0);
}

void optionDialog::on_push_histAllDel_clicked()
{
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    m_histWork.clear();
    // Unlike the deletion of one row, this empties the stored history at once, without waiting for
    // StoreHistoryTable().
    if (QStringList* list = HistoryList(m_histKind))
        list->clear();
}

void optionDialog::LoadPatternHistory()
{
    if (!IniFile::mayRead(patternFile()))
        return;
    // No codec: the regular-expression replace dialog writes the file so.
    QSettings ini(patternFile(), QSettings::IniFormat);
    m_patternHistory = ini.value(QStringLiteral("Pattern/history")).toStringList();
    // The copy as read is what SavePatternHistory() compares with to tell whether the list was
    // edited here.
    m_patternHistoryLoaded = m_patternHistory;
}

void optionDialog::SavePatternHistory()
{
    // Written when edited here, so that presets another window saved while
    // the dialog was open are not replaced by this copy; a missing file is
    // made, holding the key.
    if (m_patternHistory == m_patternHistoryLoaded && QFileInfo::exists(patternFile()))
        return;
    IniFile::WriteOptions options;
    // Has to match LoadPatternHistory(), which reads the file without a codec.
    options.utf8 = false;
    const QStringList patterns = m_patternHistory;
    const IniWriteResult result = IniFile::write(patternFile(), options,
        [&patterns](QSettings& ini) { ini.setValue(QStringLiteral("Pattern/history"), patterns); });
    IniWriteNotice::show(this, QStringLiteral("tavrin"), result);
}

// ---- Help buttons ----

void optionDialog::OpenHelp(int page)
{
    // Page 3, for example, opens tavrin_option3.html.
    const QString path = Platform::programFolder() + QStringLiteral("doc/tavrin/tavrin_option%1.html").arg(page);
    if (!QFileInfo(path).isFile()) {
        Prompt::warning(this, QStringLiteral("tavrin"), QStringLiteral("ヘルプファイルが見つかりません。\n%1").arg(path));
        return;
    }
    OpenNotice::show(
        this, QStringLiteral("tavrin"), Platform::openWithDesktop({QUrl::fromLocalFile(path), QStringLiteral("ヘルプ")}));
}

void optionDialog::on_btnHelp_1_clicked() { OpenHelp(1); }
void optionDialog::on_btnHelp_2_clicked() { OpenHelp(2); }
void optionDialog::on_btnHelp_3_clicked() { OpenHelp(3); }
void optionDialog::on_btnHelp_4_clicked() { OpenHelp(4); }
void optionDialog::on_btnHelp_5_clicked() { OpenHelp(5); }
void optionDialog::on_btnHelp_6_clicked() { OpenHelp(6); }

// ---- Programs and folders ----

void optionDialog::ChooseProgram(QLineEdit* edit)
{
    // Programs here have no suffix; every file is offered.
    const QString path = Prompt::openFileName(
        this, QStringLiteral("プログラムを選択してください"), edit->text(), tr("All Files (*)"));
    // An empty result leaves the field as it was.
    if (!path.isEmpty())
        edit->setText(path);
}

void optionDialog::ChooseFolder(QLineEdit* edit)
{
    const QString path = Prompt::existingFolder(this, QStringLiteral("フォルダを選択してください"), edit->text());
    if (!path.isEmpty())
        edit->setText(path);
}

void optionDialog::on_pb_exec1_clicked() { ChooseProgram(ui->le_exec1); }
void optionDialog::on_pb_exec2_clicked() { ChooseProgram(ui->le_exec2); }
void optionDialog::on_pb_exec3_clicked() { ChooseProgram(ui->le_exec3); }
void optionDialog::on_pb_winMergePath_clicked() { ChooseProgram(ui->le_winmerge); }
void optionDialog::on_pb_curpath1_clicked() { ChooseFolder(ui->le_curpath1); }
void optionDialog::on_pb_curpath2_clicked() { ChooseFolder(ui->le_curpath2); }
void optionDialog::on_pb_curpath3_clicked() { ChooseFolder(ui->le_curpath3); }

// ---- Editor font ----

void optionDialog::on_font3_currentTextChanged(const QString& family)
{
    // Starts from the stored text font each time, so its size and style stay and only the family
    // differs. The settings object is not written here; listeners get the candidate through
    // FontChanged.
    m_font = Settings::Instance()->font_text;
    m_font.setFamily(family);
    emit FontChanged(m_font);
    // QFontInfo describes the font actually matched, which may differ from the family asked for.
    qCDebug(tavrinLog) << "descent=" << QFontMetrics(m_font).descent() << "fixed=" << QFontInfo(m_font).fixedPitch();
}

void optionDialog::on_chk_monospace_clicked(bool checked)
{
    FontList::setMonospacedOnly(ui->font3, checked);
}

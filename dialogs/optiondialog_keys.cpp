// The command-key page of the options dialog: the key table filtered by
// three texts, a key edited in the key-capture dialog, "tavrin.key" written
// on OK.

#include "dialogs/optiondialog.h"

#include "core/settings/cmdconfig.h"
#include "core/settings/inifile.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/prompt.h"
#include "dialogs/cmdkeydialog.h"
#include "platform/programfolder.h"
#include "ui_optiondialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItem>

namespace {

// The user-script commands keep their keys in "userscript.ini": never
// shown here, never written to "tavrin.key".
bool isUserScript(const CmdKeyRecord& record)
{
    // A case-sensitive match anywhere in the name, so "userScriptAct3" counts as well.
    return record.command.contains(QLatin1String("userScriptAct"));
}

}  // namespace

void optionDialog::SetupCmdKeyPage()
{
    QTableView* table = ui->tblCmdKeys;
    table->setShowGrid(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model works on the caller's list, which is filled only below. No rows are chosen here:
    // FilterCmdKeys does that once the list is sorted.
    m_keyModel = new CmdKeyTableModel(m_keyList, this);
    table->setModel(m_keyModel);
    table->setColumnWidth(0, 130);
    table->setColumnWidth(1, 330);
    table->setColumnWidth(2, 200);

    const QHash<QString, QString> names = m_cmdcfg->ShortNames();
    const QHash<QString, QString> keys = m_cmdcfg->Shortcuts();
    // The short names decide which commands are listed. A command without a shortcut gets an empty
    // one from value(), while a shortcut whose command has no short name adds no record.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        m_keyList->append(CmdKeyRecord{it.key(), it.value(), keys.value(it.key())});
    }
}

void optionDialog::FilterCmdKeys()
{
    const QString filter1 = ui->le_filter1->text();
    const QString filter2 = ui->le_filter2->text();
    const QString filter3 = ui->le_filter3->text();
    QTableView* table = ui->tblCmdKeys;

    // Painting and the table's signals are held back while the rows are rebuilt, so no half-filled
    // state is drawn or reported.
    table->setUpdatesEnabled(false);
    table->blockSignals(true);
    m_keyModel->rowIndex().clear();
    m_keyModel->removeAllRows();
    table->blockSignals(false);

    // All three filters have to match, ignoring case, and an empty filter accepts everything:
    // "save" in the first and "ctrl" in the third leave the save commands with a Ctrl key.
    const auto accepts = [](const QString& filter, const QString& value) {
        return filter.isEmpty() || value.contains(filter, Qt::CaseInsensitive);
    };
    int shown = 0;
    for (int i = 0; i < m_keyList->size(); ++i) {
        const CmdKeyRecord& record = m_keyList->at(i);
        if (isUserScript(record))
            continue;
        if (accepts(filter1, record.command) && accepts(filter2, record.shortName)
            && accepts(filter3, record.shortcut)) {
            // Maps table rows to list positions: if records 0, 4 and 7 pass, row 1 stands for
            // record 4. Sorting or removing records later would make these positions wrong.
            m_keyModel->rowIndex().append(i);
            ++shown;
        }
    }
    m_keyModel->setFilteredRowCount(shown);
    table->setUpdatesEnabled(true);
    // Each filtering moves the selection back to the top row, also after a key was edited.
    const QModelIndex first = m_keyModel->index(0, 0);
    table->setCurrentIndex(first);
    table->scrollTo(first, QAbstractItemView::EnsureVisible);
    table->viewport()->update();
}

void optionDialog::on_le_filter1_textChanged(const QString&)
{
    FilterCmdKeys();
}

void optionDialog::on_le_filter2_textChanged(const QString&)
{
    FilterCmdKeys();
}

void optionDialog::on_le_filter3_textChanged(const QString&)
{
    FilterCmdKeys();
}

void optionDialog::on_tblCmdKeys_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ui->tblCmdKeys->setCurrentIndex(index);
    // The command name is kept rather than the row, since rows count filtered records only; the
    // full list is searched by name below.
    const QString command = m_keyModel->itemAt(index.row(), CmdKeyTableModel::CommandColumn)->text();
    QString shortName = m_keyModel->itemAt(index.row(), CmdKeyTableModel::ShortNameColumn)->text();
    QString key = m_keyModel->itemAt(index.row(), CmdKeyTableModel::ShortcutColumn)->text();
    if (!CmdKeyDialog::Run(command, shortName, key, this))
        return;

    // One pass finds the edited record and looks for other users of the key. Nothing is assigned
    // to the edited record until the pass has ended without an abort.
    int target = -1;
    bool aborted = false;
    for (int i = 0; i < m_keyList->size() && !aborted; ++i) {
        CmdKeyRecord& record = (*m_keyList)[i];
        if (record.command == command)
            target = i;
        // An empty key means no shortcut. Without this test it would equal the empty shortcut of
        // every unassigned command. It stands after the target search, so the record is still
        // found.
        if (key.isEmpty())
            continue;
        if (record.shortcut == key && record.command != command) {
            QApplication::beep();
            const QString used = QStringLiteral("%1 が %2 で使用されています。").arg(key, record.command);
            ui->txtEdit->append(used);
            const QString question = used + QStringLiteral("\n%1のキー定義をクリアしてよろしいですか？").arg(record.command);
            if (Prompt::question(this, QStringLiteral("tavrin"), question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes)
                == QMessageBox::Yes) {
                // Cleared in the list only; the file follows in SaveKeyFile.
                record.shortcut.clear();
                m_keysChanged = true;
                ui->txtEdit->append(QStringLiteral("%1のキー定義をクリアしました。").arg(record.command));
            } else {
                aborted = true;
            }
        }
        if (!aborted && m_cmdcfg->reservedKeys.contains(key)) {
            QApplication::beep();
            ui->txtEdit->append(QStringLiteral("%1 は、システムで予約されています。").arg(key));
            aborted = true;
        }
    }
    if (aborted || target < 0)
        return;
    CmdKeyRecord& edited = (*m_keyList)[target];
    // The short name the user edited in the capture dialog is kept too.
    if (edited.shortcut != key || edited.shortName != shortName)
        m_keysChanged = true;
    // The flag is never reset, so changing a key and then changing it back still counts as a
    // change, although SaveKeyFile then finds nothing to write.
    edited.shortcut = key;
    edited.shortName = shortName;
    // The record may no longer pass the filters: with "F5" in the third one, a key changed to F6
    // makes the row disappear.
    FilterCmdKeys();
}

void optionDialog::SaveKeyFile()
{
    // Only what was edited is written: an entry the loader refused stays
    // as the user wrote it, and OK without edits leaves the file alone.
    const QHash<QString, QString> names = m_cmdcfg->ShortNames();
    // The values as loaded serve as the baseline. A command missing there compares as empty text.
    const QHash<QString, QString> keys = m_cmdcfg->Shortcuts();
    QList<CmdKeyRecord> changed;
    for (const CmdKeyRecord& record : *m_keyList) {
        if (isUserScript(record))
            continue;
        if (record.shortcut != keys.value(record.command) || record.shortName != names.value(record.command))
            changed.append(record);
    }
    if (changed.isEmpty())
        return;
    const IniWriteResult result = IniFile::write(
        Platform::programFolder() + QStringLiteral("tavrin.key"), IniFile::WriteOptions(), [&](QSettings& ini) {
            for (const CmdKeyRecord& record : changed) {
                // Each half is compared on its own, so a new short name does not write the
                // shortcut entry. A cleared shortcut is stored as an empty value; the entry is not
                // removed.
                if (record.shortcut != keys.value(record.command))
                    ini.setValue(QStringLiteral("shortcuts/") + record.command, record.shortcut);
                if (record.shortName != names.value(record.command))
                    ini.setValue(QStringLiteral("shortnames/") + record.command, record.shortName);
            }
        });
    IniWriteNotice::show(this, QStringLiteral("tavrin"), result);
}

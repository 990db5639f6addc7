// The writers of the settings record: each stores the keys of one dialog or
// event, and the session writer also the file history and the user scripts.

#include "core/settings/settings.h"

#include "core/settings/filehistorypath.h"
#include "core/settings/historymerge.h"
#include "core/settings/settingskeys.h"
#include "platform/programfolder.h"

#include <QSettings>

using namespace SettingsKeys;

IniFile::Backup Settings::BackupIniFile(const QString& path) const
{
    return IniFile::rotateBackups(path, backupcnt);
}

IniWriteResult Settings::NormalizeIniFile(const QString& path)
{
    return IniFile::normalize(path);
}

IniFile::WriteOptions Settings::TavrinIniFrame() const
{
    IniFile::WriteOptions options;
    options.rotate = true;
    options.backupCount = backupcnt;
    options.normalize = true;
    return options;
}

SharedKeys::Store Settings::Stored(unsigned writers) const
{
    return [this, writers](const SharedKeys::Setter& set) {
        for (const Key& key : table()) {
            if (key.writers & writers)
                key.write(*this, set);
        }
    };
}

IniWriteResult Settings::WriteKeys(unsigned writer)
{
    appDir = Platform::programFolder();
    return m_shared.write(appDir + QStringLiteral("tavrin.ini"), TavrinIniFrame(), Stored(writer));
}

IniWriteResult Settings::SaveFont()
{
    return WriteKeys(ByFont);
}

IniWriteResult Settings::SaveOptions()
{
    return WriteKeys(ByOptions);
}

IniWriteResult Settings::SavePrint()
{
    return WriteKeys(ByPrint);
}

IniWriteResult Settings::SaveSort()
{
    return WriteKeys(BySort);
}

IniWriteResult Settings::SaveUniq()
{
    return WriteKeys(ByUniq);
}

IniWriteResult Settings::SaveSession(const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames)
{
    // Every file is written even when an earlier one failed; the first
    // failure is reported.
    IniWriteResult result;
    if (keywordHistory)
        result += keywordHistory->SaveMerged();
    result += WriteKeys(BySession);
    result += WriteFileHistory();
    result += WriteUserScripts(shortcuts, shortNames);
    return result;
}

IniWriteResult Settings::WriteFileHistory()
{
    const auto positionKey = [](int i, int width) { return QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')); };
    QStringList written;
    const IniWriteResult result =
        IniFile::write(appDir + QStringLiteral("filehistory.ini"), IniFile::WriteOptions(), [&](QSettings& ini) {
            // The entries other editors stored since this one read the file
            // stay, older than this editor's own.
            HistoryMerge::Request merge;
            merge.mine = FileHistory;
            merge.seen = m_fileHistorySeen;
            merge.onFile = FileHistoryFrom(ini);
            merge.limit = maxfhist;
            merge.order = HistoryMerge::Order::NewestLast;
            merge.identity = fileHistoryPath;
            written = HistoryMerge::merge(merge);
            // Keys are list positions with at least three digits. They are
            // padded to the width of the largest, so that their text order
            // (the order in which QSettings lists them) stays the list order
            // past 999 entries.
            const int width = qMax(3, QString::number(written.size() - 1).size());
            ini.remove(QStringLiteral("FileHistory"));
            ini.beginGroup(QStringLiteral("FileHistory"));
            for (int i = 0; i < written.size(); ++i)
                ini.setValue(positionKey(i, width), written.at(i));
            ini.endGroup();
        });
    if (result.ok())
        m_fileHistorySeen = FileHistory;
    return result;
}

IniWriteResult Settings::WriteUserScripts(
    const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames) const
{
    IniFile::WriteOptions options;
    options.normalize = true;
    return IniFile::write(appDir + QStringLiteral("userscript.ini"), options, [&](QSettings& ini) {
        ini.beginGroup(QStringLiteral("scriptFile"));
        for (int n = 1; n <= ScriptSlots; ++n) {
            const QString& file = scriptFile[n - 1];
            ini.setValue(ScriptSlotKey(n), file == NotDefined ? QString() : file);
        }
        ini.endGroup();

        // The keys the file already holds are brought up to date, and the
        // user-script commands' own keys are kept here, so that a binding
        // added in the user-script dialog is not lost.
        const auto update = [&ini](const QString& group, const QHash<QString, QString>& texts) {
            ini.beginGroup(group);
            for (const QString& command : ini.childKeys())
                ini.setValue(command, texts.value(command));
            for (int n = 1; n <= ScriptSlots; ++n) {
                const QString command = ScriptSlotKey(n);
                if (!texts.value(command).isEmpty())
                    ini.setValue(command, texts.value(command));
            }
            ini.endGroup();
        };
        update(QStringLiteral("shortcuts"), shortcuts);
        update(QStringLiteral("shortnames"), shortNames);
    });
}

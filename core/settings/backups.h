#pragma once

// Backups of saved files. Before a save replaces a file, the file gets its
// backup name as well: F + ".bak" + "." + N (numbered generations, N the
// first free number from 1) or F + ".bak" alone, beside the file or in the
// backup subfolder named by the settings. Old numbered generations are
// pruned to the settings' maximum, newest kept.
//
// The file keeps its own name all the while: the backup is a second name
// of the very file (a hard link), or where no link can reach (a file system
// without hard links, a subfolder on another one) a copy with the file's
// bytes, owner, mode and times. Only then does the save give the file's
// name the new file, in one rename; at no moment is the name empty.

#include "core/settings/stagedrecord.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct BackupSettings {
    bool numbered = true;     // backno
    QString subfolder;        // backuppath; empty: beside the file
    int maxGenerations = 50;  // backfilemax; below 1 counts as 1
    bool slenwick = false;    // bakslenwick: which grep program searches the backups

    using Source = std::function<BackupSettings()>;

    // The values in force: from the installed source, else from the
    // editor's settings record. Both programs share this one rule, so the
    // compare program looks for backups where the editor makes them.
    static BackupSettings current();
    // Installs the source of the values (the compare program's record); an
    // empty function restores the editor's record.
    static void SetSource(Source source);
};

// What became of a backup. The file stays where it was either way.
struct BackupOutcome {
    bool made = false;
    QString path;      // the file that was backed up
    QString backup;    // made: the backup's name; failed: the last name tried
    QString folder;    // the folder of backup, without a trailing "/"
    int error = 0;     // failed: the system's error number
    // made: the backup was there already, the file itself under its backup
    // name (a save cut short left it); nothing of this save's to take back.
    bool madeEarlier = false;
    // Unnumbered: the backup name held an earlier backup, which this one
    // replaces.
    bool replacedEarlier = false;
    // made: the backup's own file (for a hard link, the file's), so that a
    // failed save takes back only what it made (Backups::takeBack).
    std::optional<StagedIdentity> identity;

    // For a failed backup: the message of the editor, " path ↓ name
    // リネーム失敗しました。" with the name of the fallback beside the file;
    // for a name that the system finds too long, that reason.
    QString message() const;
};

class Backups
{
public:
    explicit Backups(const BackupSettings& settings = BackupSettings::current());

    // The folder of the path, followed by "/" and the subfolder when one is
    // set (nothing is created). The snippet commands and the backup search
    // use it.
    QString backupFolder(const QString& path) const;

    // The folder where the backups of path are: the backup folder, unless
    // that does not exist or path begins with "//", in which case backups
    // are made beside the file.
    QString searchFolder(const QString& path) const;

    // The next backup name of path and its folder (without a trailing "/").
    // The subfolder is created when one is set; a path beginning with "//"
    // keeps its backups beside it. Unnumbered, the name is F + ".bak" even
    // when that file exists: the backup replaces it in one step when it is
    // made, so an old backup is never deleted before a new one exists.
    QString nextBackupName(const QString& path, QString* folder = nullptr) const;
    // A backup name of path that holds nothing yet, neither a file nor a
    // link, for a copy that must not replace anything (the edited text kept
    // before a reload): the next backup name, and where that is taken (the
    // unnumbered ".bak"), the first free numbered one.
    QString unusedBackupName(const QString& path) const;

    // How a backup is made: a hard link where one can be made, else a copy
    // (a save that renames a new file onto the name); always a copy (a save
    // that rewrites the file where it is, which a link would follow).
    enum class Way { LinkOrCopy, Copy };

    // The backup names of path (of the numbering in force) in its backup
    // folder or beside it that hold the file itself, lowest number first:
    // second names that a save cut short between making its backup and
    // renaming the new file onto the name left. They are no other names of
    // the file to ask about.
    QStringList backupsThatAreTheFile(const QString& path) const;

    // Makes the backup of path under its next backup name; when that fails
    // (the subfolder cannot be made or written), beside the file. A backup
    // that already is the file itself (backupsThatAreTheFile) is taken as
    // made, unless the way is a copy. An
    // unnumbered backup replaces the old ".bak" in one step, once the new
    // one is whole; a numbered one never replaces a file. The caller
    // decides what a failure means for the save.
    BackupOutcome backup(const QString& path, Way way = Way::LinkOrCopy) const;

    // Takes back the backup of a save that then failed: the file still
    // holds that content under its own name, and a backup made as a hard
    // link would leave the file with a second name (a question at every
    // later save). Removes the backup only while its name still holds what
    // was made, and never one that replaced an earlier ".bak": that stays
    // as the backup, since the earlier one does not come back. True when
    // the backup went.
    static bool takeBack(const BackupOutcome& outcome);

    // Deletes the oldest numbered backups of path in folder (by modification
    // time) so that at most the maximum remain; keep (a backup just made) is
    // always one of them. Only names F + ".bak." + digits count. Returns the
    // deleted files; one that cannot be deleted stays.
    QStringList prune(const QString& path, const QString& folder, const QString& keep = QString()) const;

    // The file-name mask of the backup search: the whole file name + ".bak*",
    // so it finds the plain and the numbered backups of exactly this file.
    static QString searchMask(const QString& path);

    // The sibling grep program of the backup search: "slenwick" when the
    // settings ask for it, else "pelquor".
    QString grepProgram() const;

    const BackupSettings& settings() const { return m_settings; }

private:
    QString nameIn(const QString& folder, const QString& path) const;
    BackupOutcome makeIn(const QString& path, const QString& name, Way way) const;

    BackupSettings m_settings;
};

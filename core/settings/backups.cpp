/*
 * Makes, finds, prunes and takes back the backups of a file. A save goes through backup: it first
 * looks for a backup that already is the file, then nextBackupName picks folder and name, makeIn
 * tries a link or a copy there, and a failure in the subfolder leads to one more try beside the
 * file. The BackupOutcome it returns is what takeBack works from later. An object keeps the
 * settings it was built with, so later changes reach only new objects.
 */
#include "core/settings/backups.h"

#include "core/settings/settings.h"
#include "core/settings/stagedfile.h"
#include "core/text/utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool taken(const QString& name)
{
    // exists() follows a link and is false for a dangling one, so the link itself is asked about
    // too; otherwise such a name would pass for free.
    const QFileInfo info(name);
    return info.exists() || info.isSymLink();
}

// The backup names of path in a folder: F + ".bak." + digits (the number
// captured), or F + ".bak" alone.
QRegularExpression backupNamePattern(const QString& path, bool numbered)
{
    // Escaped because a file name may hold pattern characters such as "+" or "."; with \A and \z
    // the whole name must match. For "a.txt", "a.txt.bak.12" captures 12 and "a.txt.bak.old" does
    // not match.
    const QString base = QRegularExpression::escape(QFileInfo(path).fileName() + QStringLiteral(".bak"));
    return QRegularExpression(QStringLiteral("\\A") + base + (numbered ? QStringLiteral("\\.([0-9]+)\\z") : QStringLiteral("\\z")));
}

// The entries of a folder that may be backups: regular files, never a link
// or a FIFO, which only the user makes.
QFileInfoList backupCandidates(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

namespace {

BackupSettings::Source& installedSource()
{
    static BackupSettings::Source source;
    return source;
}

}  // namespace

void BackupSettings::SetSource(Source source)
{
    installedSource() = std::move(source);
}

BackupSettings BackupSettings::current()
{
    if (const Source& source = installedSource())
        return source();
    const Settings* s = Settings::Instance();
    BackupSettings b;
    b.numbered = s->backno;
    b.subfolder = s->backuppath;
    b.maxGenerations = s->backfilemax;
    b.slenwick = s->bakslenwick;
    return b;
}

QString BackupOutcome::message() const
{
    if (error == ENAMETOOLONG) {
        return QStringLiteral("%1\nのバックアップを作れませんでした。\n"
                              "ファイル名が長すぎて、バックアップの名前 (%2) を付けられません。")
            .arg(path, QFileInfo(backup).fileName());
    }
    return QStringLiteral(" %1\n　　　　　　↓　　　　　\n %2\nリネーム失敗しました。").arg(path, backup);
}

Backups::Backups(const BackupSettings& settings)
    : m_settings(settings)
{
}

QString Backups::backupFolder(const QString& path) const
{
    QString folder = QFileInfo(path).path();
    if (!m_settings.subfolder.isEmpty())
        folder += QLatin1Char('/') + m_settings.subfolder;
    return folder;
}

QString Backups::searchFolder(const QString& path) const
{
    if (m_settings.subfolder.isEmpty() || path.startsWith(QStringLiteral("//")))
        return QFileInfo(path).path();
    const QString folder = QDir::cleanPath(backupFolder(path));
    return QFileInfo(folder).isDir() ? folder : QFileInfo(path).path();
}

QString Backups::nameIn(const QString& folder, const QString& path) const
{
    const QString base = folder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".bak");
    if (!m_settings.numbered)
        return base;
    // Takes the first gap: with .1 and .3 present the result is .2. A higher number is therefore
    // not sure to be newer, which is why prune sorts by time first.
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char('.') + QString::number(n);
        if (!taken(name))
            return name;
    }
}

QString Backups::nextBackupName(const QString& path, QString* folder) const
{
    QString dir = QFileInfo(path).path();
    if (!m_settings.subfolder.isEmpty() && !path.startsWith(QStringLiteral("//"))) {
        dir = QDir::cleanPath(backupFolder(path));
        // The result is not checked here: when the folder cannot be made, the attempt to put a
        // backup in it fails and backup turns to the file's own folder.
        makePath(dir);
    }
    if (folder)
        *folder = dir;
    return nameIn(dir, path);
}

QString Backups::unusedBackupName(const QString& path) const
{
    QString folder;
    const QString next = nextBackupName(path, &folder);
    if (!taken(next))
        return next;
    BackupSettings numbered = m_settings;
    numbered.numbered = true;
    return Backups(numbered).nameIn(folder, path);
}

// One try at the backup name: a hard link, or a copy where none can be
// made there.
BackupOutcome Backups::makeIn(const QString& path, const QString& name, Way way) const
{
    const StagedFile::Existing existing =
        m_settings.numbered ? StagedFile::Existing::Keep : StagedFile::Existing::Replace;
    BackupOutcome outcome;
    outcome.path = path;
    outcome.backup = name;
    // Asked before anything is committed; after a commit the name is taken by the new backup
    // itself, and the answer would no longer tell of an earlier one.
    outcome.replacedEarlier = !m_settings.numbered && taken(name);
    if (way == Way::LinkOrCopy) {
        StagedFile link(name);
        if (link.openLinkOf(path) && link.commit(existing)) {
            outcome.made = true;
            outcome.identity = link.identity();
            return outcome;
        }
        outcome.error = link.error();
        // Only an error that means no link can be made goes on to the copy. Any other returns at
        // once, and backup decides whether to try another name or folder.
        if (!StagedFile::cannotLink(outcome.error))
            return outcome;
    }
    StagedFile copy(name);
    outcome.made = copy.openCopyOf(path) && copy.commit(existing);
    outcome.error = outcome.made ? 0 : copy.error();
    outcome.identity = copy.identity();
    return outcome;
}

QStringList Backups::backupsThatAreTheFile(const QString& path) const
{
    struct stat file;
    // A file with a single link has no second name, so the folders need not be listed. stat
    // follows a link given as path, so the comparison below is with the file it leads to.
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink < 2)
        return QStringList();
    QStringList folders{searchFolder(path)};
    if (!folders.contains(QFileInfo(path).path()))
        folders << QFileInfo(path).path();
    const QRegularExpression pattern = backupNamePattern(path, m_settings.numbered);
    struct Found {
        QString name;
        qulonglong number;
    };
    std::vector<Found> found;
    for (const QString& folder : folders) {
        for (const QFileInfo& info : backupCandidates(folder)) {
            const QRegularExpressionMatch m = pattern.match(info.fileName());
            struct stat st;
            // Same device and inode means the same file under another name; equal content alone is
            // not enough. The unnumbered pattern captures nothing, so its number reads as 0.
            if (m.hasMatch() && ::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0
                && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
                found.push_back({info.filePath(), m.captured(1).toULongLong()});
        }
    }
    // Compared as numbers, so .9 comes before .10; backup takes the last one.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.number < b.number; });
    QStringList names;
    for (const Found& f : found)
        names << f.name;
    return names;
}

BackupOutcome Backups::backup(const QString& path, Way way) const
{
    if (way == Way::LinkOrCopy) {
        // A save cut short after its backup was made left the file under its
        // backup name as well: that is this save's backup, not a second one.
        const QStringList earlier = backupsThatAreTheFile(path);
        // The identity stays unset in this outcome, so takeBack leaves such a backup alone.
        if (!earlier.isEmpty()) {
            BackupOutcome outcome;
            outcome.made = true;
            outcome.madeEarlier = true;
            outcome.path = path;
            outcome.backup = earlier.last();
            outcome.folder = QFileInfo(earlier.last()).path();
            return outcome;
        }
    }
    QString folder;
    BackupOutcome outcome = makeIn(path, nextBackupName(path, &folder), way);
    // Tried once more with a name looked up afresh: if .4 was taken in between, the next free
    // number may be .5.
    if (outcome.error == EEXIST && m_settings.numbered) {
        // Another process took the number meanwhile.
        outcome = makeIn(path, nextBackupName(path, &folder), way);
    }
    const QString beside = QFileInfo(path).path();
    // Without a subfolder both folders are the same and the first failure stands. Otherwise this
    // second try replaces the outcome, its error and name included.
    if (!outcome.made && folder != beside) {
        folder = beside;
        outcome = makeIn(path, nameIn(folder, path), way);
    }
    outcome.folder = folder;
    return outcome;
}

bool Backups::takeBack(const BackupOutcome& outcome)
{
    // A backup that took the place of an earlier one stays in its place: the
    // earlier one is gone either way.
    if (outcome.replacedEarlier)
        return false;
    StagedIdentity found;
    const QByteArray backup = QFile::encodeName(outcome.backup);
    // The order matters: the optional is tested before it is dereferenced, and unlink comes last,
    // after the file now under the name has proved to be the one made.
    return outcome.made && outcome.identity && StagedIdentity::atPath(backup, &found) && found == *outcome.identity
        && ::unlink(backup.constData()) == 0;
}

QStringList Backups::prune(const QString& path, const QString& folder, const QString& keep) const
{
    // Asks for numbered names even when the settings are unnumbered, so a plain ".bak" is never
    // deleted here.
    const QRegularExpression numbered = backupNamePattern(path, true);
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).fileName();

    struct Generation {
        QFileInfo info;
        qulonglong number;
    };
    std::vector<Generation> generations;
    for (const QFileInfo& info : backupCandidates(folder)) {
        const QRegularExpressionMatch m = numbered.match(info.fileName());
        if (m.hasMatch() && info.fileName() != kept)
            generations.push_back({info, m.captured(1).toULongLong()});
    }
    // Newest first; among equal times the higher number counts as newer.
    std::sort(generations.begin(), generations.end(), [](const Generation& a, const Generation& b) {
        const QDateTime ta = a.info.lastModified();
        const QDateTime tb = b.info.lastModified();
        return ta != tb ? ta > tb : a.number > b.number;
    });

    const int max = std::max(1, m_settings.maxGenerations);
    // The kept backup was left out of the list but fills one place: a maximum of 50 leaves 49
    // others, and a maximum of 1 leaves none. Without it all 50 places go to the list.
    const size_t others = size_t(kept.isEmpty() ? max : max - 1);
    QStringList deleted;
    for (size_t i = others; i < generations.size(); ++i) {
        const QString file = generations[i].info.filePath();
        if (QFile::remove(file))
            deleted << file;
    }
    return deleted;
}

QString Backups::searchMask(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".bak*");
}

QString Backups::grepProgram() const
{
    return m_settings.slenwick ? QStringLiteral("slenwick") : QStringLiteral("pelquor");
}

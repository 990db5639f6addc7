#include "core/settings/inifile.h"

#include "core/settings/stagedfile.h"
#include "core/text/regularfile.h"
#include "platform/debuglog.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QtDebug>

QString IniWriteResult::message() const
{
    switch (status) {
    case Ok:
        return QString();
    case LockFailed:
        return QStringLiteral("設定ファイル %1 は他のプログラムが使用中のため、保存できませんでした。").arg(path);
    case WriteFailed:
        return QStringLiteral("設定ファイル %1 を保存できませんでした。\n%2").arg(path, detail);
    case ReadFailed:
        return QStringLiteral("設定ファイル %1 を読み込めませんでした。\n%2").arg(path, detail);
    }
    return QString();
}

IniWriteResult IniWriteResult::failure(Status status, const QString& path, const QString& detail)
{
    IniWriteResult result;
    result.status = status;
    result.path = path;
    result.detail = detail;
    return result;
}

IniWriteResult& IniWriteResult::operator+=(const IniWriteResult& next)
{
    if (ok())
        *this = next;
    return *this;
}

namespace IniFile {
namespace {

std::function<QDateTime()>& clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDate modificationDay(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().date() : QDate();
}

QString backupName(const QString& path, int n)
{
    return path + QStringLiteral(".bak%1").arg(n);
}

// Held around a whole write frame, so that a read-modify-write of another
// program (mekkel beside tavrin) cannot fall between our read and our
// commit. It is the lock QSettings itself takes on the file while it writes,
// so plain QSettings writers of the file are kept out as well; our own
// QSettings works on a copy and never asks for it.
QString frameLockName(const QString& path)
{
    return path + QStringLiteral(".lock");
}

const int FrameLockTimeoutMs = 10000;

const QByteArray Bom("\xEF\xBB\xBF");

bool readAll(const QString& path, QByteArray& bytes, QString& error, qint64 limit = SizeLimit)
{
    RegularFile::ReadResult file = RegularFile::read(path, limit);
    if (!file.ok()) {
        error = file.message();
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// UTF-8 with one byte-order mark and LF line ends; a lone CR stays.
QByteArray normalized(const QByteArray& original)
{
    QByteArray text = original.startsWith(Bom) ? original.mid(Bom.size()) : original;
    text.replace("\r\n", "\n");
    text.prepend(Bom);
    return text;
}

// Replaces the file atomically; the previous content stays whole on failure.
// A link of that name is written through to its target.
IniWriteResult commit(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, out.errorString());
    return IniWriteResult();
}

// Puts a new file in the place of the name itself: a link of that name is
// replaced, which QSaveFile would follow. Atomic as commit() is.
IniWriteResult replaceName(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path);
    if (!staged.open() || !staged.write(bytes) || !staged.finish() || !staged.commit())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, staged.errorText());
    return IniWriteResult();
}

}  // namespace

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

QDateTime now()
{
    const auto& clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

Backup rotateBackups(const QString& path, int backupCount)
{
    const QDate today = now().date();
    const QDate fileDay = modificationDay(path);
    if (fileDay.isValid() && fileDay == today)
        return Backup::SameDay;

    const QString first = backupName(path, 1);
    if (fileDay.isValid() && modificationDay(first) == fileDay)
        return Backup::AlreadyBackedUp;
    // Copying a FIFO would wait for a writer; the backups stay as they are.
    if (RegularFile::refused(path))
        return Backup::CopyFailed;

    for (int n = backupCount; n >= 2; --n) {
        const QString newer = backupName(path, n);
        const QString older = backupName(path, n - 1);
        if (QFileInfo::exists(newer) && !QFile::remove(newer))
            qCWarning(tavrinLog) << "ini backup: cannot remove" << newer;
        if (QFileInfo::exists(older) && !QFile::rename(older, newer))
            qCWarning(tavrinLog) << "ini backup: cannot rename" << older << "to" << newer;
    }

    if (!fileDay.isValid())
        return Backup::NoFile;
    // The copy never replaces a ".bak1" that was not moved on: with a
    // backupCount below 2 the first backup is kept for good.
    if (QFileInfo::exists(first))
        return Backup::FirstKept;
    if (!QFile::copy(path, first)) {
        qCWarning(tavrinLog) << "ini backup: cannot copy" << path << "to" << first;
        return Backup::CopyFailed;
    }
    // The copy gets the time of its own making on Linux; the next rotation
    // compares the day of the copied state, so carry the source's time over.
    QFile copy(first);
    const QDateTime sourceTime = QFileInfo(path).lastModified();
    if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(sourceTime, QFileDevice::FileModificationTime)) {
        qCWarning(tavrinLog) << "ini backup: cannot set the time of" << first << copy.errorString();
        return Backup::CopyFailed;
    }
    return Backup::Copied;
}

IniWriteResult normalize(const QString& path)
{
    QByteArray original;
    QString error;
    if (!readAll(path, original, error))
        return IniWriteResult::failure(IniWriteResult::ReadFailed, path, error);
    const QByteArray text = normalized(original);
    if (text == original)
        return IniWriteResult();
    return commit(path, text);
}

IniWriteResult write(const QString& path, const WriteOptions& options, const std::function<void(QSettings&)>& setKeys)
{
    QLockFile lock(frameLockName(path));
    if (!lock.tryLock(FrameLockTimeoutMs)) {
        // A lock file that cannot even be made means the folder is not
        // writable: say so rather than blame another program.
        if (lock.error() == QLockFile::LockFailedError)
            return IniWriteResult::failure(IniWriteResult::LockFailed, path);
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, QStringLiteral("ロックファイルを作成できません"));
    }

    if (options.rotate)
        rotateBackups(path, options.backupCount);

    QByteArray current;
    QString error;
    if (!options.fresh && QFileInfo::exists(path) && !readAll(path, current, error))
        return IniWriteResult::failure(IniWriteResult::ReadFailed, path, error);
    // QSettings takes a byte-order mark for text of the first line (and
    // flags the file as malformed, which hides its write errors): it works
    // on a copy without one, beside the file.
    const QByteArray clean = current.startsWith(Bom) ? current.mid(Bom.size()) : current;
    QTemporaryFile work(path + QStringLiteral(".XXXXXX"));
    if (!work.open() || work.write(clean) != clean.size() || !work.flush())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, work.errorString());
    work.close();

    bool readClean = true;
    bool anyKeys = true;
    {
        QSettings ini(work.fileName(), QSettings::IniFormat);
        if (options.utf8)
            ini.setIniCodec("UTF-8");
        const QStringList existing = ini.allKeys();
        readClean = ini.status() == QSettings::NoError;
        if (!readClean) {
            // Lines QSettings cannot parse make it report a format error and
            // then no write error at all. Have it rewrite every key, which
            // drops those lines, so that an unchanged copy means a failed write.
            for (const QString& key : existing)
                ini.setValue(key, ini.value(key));
        }
        setKeys(ini);
        anyKeys = !ini.allKeys().isEmpty();
        ini.sync();
        if (ini.status() == QSettings::AccessError)
            return IniWriteResult::failure(IniWriteResult::WriteFailed, path, QStringLiteral("書き込みできません"));
    }

    QByteArray written;
    // What QSettings wrote of a file within the bound and the writer's keys.
    if (!readAll(work.fileName(), written, error, RegularFile::ProgramFileLimit))
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, error);
    if (!readClean && anyKeys && written == clean)
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, QStringLiteral("書き込みできません"));

    const QByteArray bytes = options.normalize ? normalized(written) : written;
    // A file past the bound would be refused at the next start, and every
    // setting with it: the file stays as it was.
    if (bytes.size() > SizeLimit)
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
            QStringLiteral("保存すると %1 KB を超えるため、保存しませんでした。").arg(SizeLimit / 1024));
    return options.fresh ? replaceName(path, bytes) : commit(path, bytes);
}

RegularFile::ReadResult check(const QString& path)
{
    return RegularFile::check(path, SizeLimit);
}

bool mayRead(const QString& path)
{
    const RegularFile::ReadResult checked = check(path);
    if (checked.refused())
        qCWarning(tavrinLog).noquote() << checked.message();
    return !checked.refused();
}

QVariant readKey(const QSettings& ini, const QString& key)
{
    if (ini.contains(key))
        return ini.value(key);
    const QString marked = QString::fromLatin1("\xEF\xBB\xBF") + key;
    return ini.contains(marked) ? ini.value(marked) : QVariant();
}

}  // namespace IniFile

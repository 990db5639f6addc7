#include "core/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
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
// program (mekkel beside tavrin) cannot fall between our read and our write.
// QSettings takes path + ".lock" itself while it syncs, so ours is another.
QString frameLockName(const QString& path)
{
    return path + QStringLiteral(".writelock");
}

const int FrameLockTimeoutMs = 10000;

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

    for (int n = backupCount; n >= 2; --n) {
        const QString newer = backupName(path, n);
        const QString older = backupName(path, n - 1);
        if (QFileInfo::exists(newer) && !QFile::remove(newer))
            qWarning() << "ini backup: cannot remove" << newer;
        if (QFileInfo::exists(older) && !QFile::rename(older, newer))
            qWarning() << "ini backup: cannot rename" << older << "to" << newer;
    }

    if (!fileDay.isValid())
        return Backup::NoFile;
    // QFile::copy never replaces an existing file, so a ".bak1" that could not
    // be moved on (or a backupCount below 2) keeps the older backup.
    if (!QFile::copy(path, first)) {
        qWarning() << "ini backup: cannot copy" << path << "to" << first;
        return Backup::CopyFailed;
    }
    // The copy gets the time of its own making on Linux; the next rotation
    // compares the day of the copied state, so carry the source's time over.
    QFile copy(first);
    const QDateTime sourceTime = QFileInfo(path).lastModified();
    if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(sourceTime, QFileDevice::FileModificationTime)) {
        qWarning() << "ini backup: cannot set the time of" << first << copy.errorString();
        return Backup::CopyFailed;
    }
    return Backup::Copied;
}

IniWriteResult normalize(const QString& path)
{
    static const QByteArray bom("\xEF\xBB\xBF");

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return IniWriteResult::failure(IniWriteResult::ReadFailed, path, in.errorString());
    const QByteArray original = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return IniWriteResult::failure(IniWriteResult::ReadFailed, path, in.errorString());
    in.close();

    QByteArray text = original.startsWith(bom) ? original.mid(bom.size()) : original;
    text.replace("\r\n", "\n");
    text.prepend(bom);
    if (text == original)
        return IniWriteResult();

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, out.errorString());
    return IniWriteResult();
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

    {
        QSettings ini(path, QSettings::IniFormat);
        if (options.utf8)
            ini.setIniCodec("UTF-8");
        setKeys(ini);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
                ini.status() == QSettings::FormatError ? QStringLiteral("形式が正しくありません")
                                                       : QStringLiteral("書き込みできません"));
    }

    if (options.normalize)
        return normalize(path);
    return IniWriteResult();
}

}  // namespace IniFile

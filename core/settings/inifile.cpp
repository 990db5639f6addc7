#include "core/settings/inifile.h"

#include "core/settings/stagedfile.h"
#include "core/text/regularfile.h"
#include "platform/debuglog.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString IniWriteResult::message() const
{
    QString text = ownMessage();
    for (const QString& later : laterFailures)
        text += QStringLiteral("\n\n") + later;
    return text;
}

QString IniWriteResult::ownMessage() const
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
    else if (!next.ok())
        laterFailures << next.message();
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

// Puts bytes in the place of name in one rename, through a staged file
// beside target (the name itself, or the file a link of that name points
// to); every write is checked, so a write the system cuts short (a full
// disk, the file size limit) leaves the file as it was and says why.
IniWriteResult stageAndCommit(const QString& name, const QString& target, const QByteArray& bytes)
{
    StagedFile staged(target);
    if (!staged.open() || !staged.write(bytes) || !staged.finish() || !staged.commit())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, name, staged.errorText());
    return IniWriteResult();
}

// Replaces the file; a link of that name is written through to its target.
IniWriteResult commit(const QString& path, const QByteArray& bytes)
{
    const QString target = StagedFile::resolveLinks(path);
    if (target.isEmpty())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, StagedFile::describeError(ELOOP));
    return stageAndCommit(path, target, bytes);
}

// Puts a new file in the place of the name itself: a link of that name is
// replaced, not followed.
IniWriteResult replaceName(const QString& path, const QByteArray& bytes)
{
    return stageAndCommit(path, path, bytes);
}

// Whether a value reads back as the value QSettings was given: the ini
// notation turns numbers and switches into text and a one-item list into
// its item, and stores an empty list as an invalid value.
bool readsBackAs(const QVariant& given, const QVariant& read)
{
    if (!read.isValid()) {
        const int type = given.userType();
        return !given.isValid()
            || ((type == QMetaType::QStringList || type == QMetaType::QVariantList) && given.toList().isEmpty());
    }
    if (given.userType() == read.userType())
        return given == read;
    QVariant converted = read;
    return converted.convert(given.userType()) && converted == given;
}

// QSettings (and QSaveFile under it) take a write that the system cut short
// for a whole one: the file ends mid-value and no error is reported. What
// the file holds is read back: every key with the value it was given, and
// no other key (the cut may leave part of a key's name).
bool holdsExactly(const QString& file, const QVariantMap& expected, bool utf8)
{
    QSettings back(file, QSettings::IniFormat);
    if (utf8)
        back.setIniCodec("UTF-8");
    const QStringList keys = back.allKeys();
    if (keys.size() != expected.size())
        return false;
    for (const QString& key : keys) {
        const auto it = expected.constFind(key);
        if (it == expected.constEnd() || !readsBackAs(it.value(), back.value(key)))
            return false;
    }
    return true;
}

// Why a write stopped short at the end of file: what the system answers to
// one more byte there (the file size limit, a full disk). The file is a
// copy of ours that is thrown away.
QString reasonOfShortWrite(const QString& file)
{
    int error = 0;
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        if (::write(fd, "\n", 1) != 1)
            error = errno;
        ::close(fd);
    }
    return error ? StagedFile::describeError(error) : QStringLiteral("ファイルが最後まで書き込まれませんでした。");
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
    // on a copy without one, which is thrown away. The copy lies in a
    // private folder of its own, not beside the file: QSettings writes it
    // through temporary files of its own, which a write killed half-way
    // would leave among the user's files with nothing to prove them ours.
    const QByteArray clean = current.startsWith(Bom) ? current.mid(Bom.size()) : current;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, StagedFile::describeError(errno));
    const QString workCopy = scratch.filePath(QStringLiteral("work.ini"));
    StagedFile work(workCopy);
    if (!work.open() || !work.write(clean) || !work.commit())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, work.errorText());

    QVariantMap expected;
    {
        QSettings ini(workCopy, QSettings::IniFormat);
        if (options.utf8)
            ini.setIniCodec("UTF-8");
        const QStringList existing = ini.allKeys();
        if (ini.status() != QSettings::NoError) {
            // Lines QSettings cannot parse make it report a format error and
            // then write nothing: have it rewrite every key, which drops
            // those lines.
            for (const QString& key : existing)
                ini.setValue(key, ini.value(key));
        }
        setKeys(ini);
        ini.sync();
        if (ini.status() == QSettings::AccessError)
            return IniWriteResult::failure(IniWriteResult::WriteFailed, path, QStringLiteral("書き込みできません"));
        for (const QString& key : ini.allKeys())
            expected.insert(key, ini.value(key));
    }
    // QSettings keeps what it wrote of a name in memory and answers a new
    // reader of that name from there: the copy is read back under a name
    // of its own.
    const QString writtenCopy = scratch.filePath(QStringLiteral("written.ini"));
    if (::rename(QFile::encodeName(workCopy).constData(), QFile::encodeName(writtenCopy).constData()) != 0)
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, StagedFile::describeError(errno));
    if (!holdsExactly(writtenCopy, expected, options.utf8))
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, reasonOfShortWrite(writtenCopy));

    QByteArray written;
    if (!readAll(writtenCopy, written, error, RegularFile::ProgramFileLimit))
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, error);
    const QByteArray bytes = options.normalize ? normalized(written) : written;
    // A file past the bound would be refused at the next start, and every
    // setting with it: the file stays as it was.
    if (bytes.size() > SizeLimit)
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
            QStringLiteral("保存すると %1 を超えるため、保存しませんでした。").arg(RegularFile::sizeText(SizeLimit)));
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

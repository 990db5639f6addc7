#include "core/settings/inifile.h"

#include "core/settings/inifilelock.h"
#include "core/settings/inikeys.h"
#include "core/settings/iniplaceholders.h"
#include "core/settings/iniworkfolder.h"
#include "core/settings/stagedfile.h"
#include "core/text/regularfile.h"
#include "platform/debuglog.h"
#include "platform/runtimefolder.h"
#include "platform/writeaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QtDebug>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString IniWriteResult::message() const
{
    QStringList texts;
    for (const IniWriteResult& failure : failures())
        texts << failure.ownMessage();
    return texts.join(QStringLiteral("\n\n"));
}

QList<IniWriteResult> IniWriteResult::failures() const
{
    QList<IniWriteResult> all;
    if (ok())
        return all;
    IniWriteResult first = *this;
    first.later.clear();
    all << first;
    for (const IniWriteResult& next : later)
        all << next;
    return all;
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
    case ReadOnly:
        return QStringLiteral("設定ファイル %1 は読み取り専用のため、変更を保存しませんでした。").arg(path);
    case ValuesNotStored:
        return QStringLiteral("設定ファイル %1 に次のキーの値を保存できませんでした。これらのキーは以前の内容のままで、"
                              "ほかの設定は保存しました。\n%2")
            .arg(path, detail);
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
    if (ok()) {
        *this = next;
    } else {
        for (const IniWriteResult& failure : next.failures())
            later.push_back(failure);
    }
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

// Whether a name is taken, by a link to nothing as well.
bool present(const QString& name)
{
    const QFileInfo info(name);
    return info.exists() || info.isSymLink();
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

// Why the folder does not take a small new file (QSettings does not say):
// the system's answer to an unnamed one; 0 where it cannot be asked.
int writeError(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
    const QByteArray probe(256, 'x');
    const ssize_t written = ::write(fd, probe.constData(), size_t(probe.size()));
    const int error = written < 0 ? errno : written < probe.size() ? ENOSPC : 0;
    ::close(fd);
    return error;
}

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
    int unresolved = 0;
    const QString target = StagedFile::resolveLinks(path, &unresolved);
    if (target.isEmpty())
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path, StagedFile::describeError(unresolved));
    return stageAndCommit(path, target, bytes);
}

// Puts a new file in the place of the name itself: a link of that name is
// replaced, not followed.
IniWriteResult replaceName(const QString& path, const QByteArray& bytes)
{
    return stageAndCommit(path, path, bytes);
}

bool isNaN(const QVariant& value)
{
    const int type = value.userType();
    return (type == QMetaType::Double || type == QMetaType::Float) && std::isnan(value.toDouble());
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
    // NaN is stored as "nan", which reads back as NaN, but equals nothing.
    if (isNaN(given)) {
        QVariant converted = read;
        return converted.convert(QMetaType::Double) && std::isnan(converted.toDouble());
    }
    if (given.userType() == read.userType())
        return given == read;
    QVariant converted = read;
    return converted.convert(given.userType()) && converted == given;
}

// QSettings (and QSaveFile under it) take a write that the system cut short
// for a whole one: the file ends mid-value and no error is reported. What
// the file holds is read back: the keys given whose values it does not hold,
// and the keys it holds that were not given (the cut may leave part of a
// key's name).
QStringList keysNotReadBack(const QString& file, const QVariantMap& expected, bool utf8)
{
    QSettings back(file, QSettings::IniFormat);
    if (utf8)
        back.setIniCodec("UTF-8");
    const QStringList read = back.allKeys();
    const QSet<QString> held(read.cbegin(), read.cend());
    QStringList wrong;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!held.contains(it.key()) || !readsBackAs(it.value(), back.value(it.key())))
            wrong << it.key();
    }
    for (const QString& key : read) {
        if (!expected.contains(key))
            wrong << key;
    }
    return wrong;
}

// What the system answers to one more byte at the end of a file that was
// written short (the file size limit, a full disk); 0 when it takes it. The
// file is a copy of ours that is thrown away.
int errorAtEnd(const QString& file)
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
    return error;
}

// Keys for a message, one a line; a long list is cut.
QString keyList(const QStringList& keys)
{
    const int shown = 10;
    QStringList lines = keys.mid(0, shown);
    if (keys.size() > shown)
        lines << QStringLiteral("ほか %1 件").arg(keys.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

// The file as a write makes it: written by QSettings on a copy, which is
// thrown away, and read back. The copy lies in a work folder of its own
// (IniWorkFolder), not beside the file: QSettings writes it through
// temporary files of its own.
struct WrittenCopy {
    IniWriteResult failure;   // the copy could not be made, or the system cut it short
    QStringList notReadBack;  // otherwise, keys whose values did not read back as given
    QByteArray bytes;         // what the copy holds, when every key read back
};

// A write of the copy in place (a folder for work folders) that failed:
// the place and the system's reason.
IniWriteResult placeFailed(const QString& path, const QString& place, int error)
{
    return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
        QStringLiteral("作業用のコピーを %1 に作れませんでした。%2")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(place)), StagedFile::describeError(error)));
}

// keepOld: keys that keep what the file holds (or stay out of it) whatever
// setKeys gives them.
WrittenCopy writeCopy(const QString& path, const QString& place, const WriteOptions& options,
    const QByteArray& clean, const std::function<void(QSettings&)>& setKeys, const QStringList& keepOld)
{
    WrittenCopy copy;
    const auto failed = [&](int error) {
        copy.failure = placeFailed(path, place, error);
        return copy;
    };
    IniWorkFolder scratch(place);
    if (!scratch.isValid())
        return failed(scratch.error());
    const QString workCopy = scratch.filePath(QStringLiteral("work.ini"));
    if (const int error = scratch.writeFile(QStringLiteral("work.ini"), clean))
        return failed(error);

    QVariantMap expected;
    IniPlaceholders placeholders;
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
        QVariantMap old;
        for (const QString& key : keepOld) {
            if (ini.contains(key))
                old.insert(key, ini.value(key));
        }
        setKeys(ini);
        for (const QString& key : keepOld) {
            if (old.contains(key))
                ini.setValue(key, old.value(key));
            else
                ini.remove(key);
        }
        for (const QString& key : ini.allKeys())
            expected.insert(key, ini.value(key));
        // Checked against the values as given, not as hidden.
        if (options.utf8)
            placeholders.hide(ini);
        ini.sync();
        // QSettings does not say why; the folder does, or else the write
        // itself failed.
        if (ini.status() == QSettings::AccessError) {
            const int error = writeError(place);
            return failed(error != 0 ? error : EIO);
        }
    }
    // QSettings keeps what it wrote of a name in memory and answers a new
    // reader of that name from there: the copy is read back under a name
    // of its own.
    const QString writtenCopy = scratch.filePath(QStringLiteral("written.ini"));
    if (::rename(QFile::encodeName(workCopy).constData(), QFile::encodeName(writtenCopy).constData()) != 0)
        return failed(errno);
    QString error;
    if (!readAll(writtenCopy, copy.bytes, error, RegularFile::ProgramFileLimit)) {
        copy.failure = IniWriteResult::failure(IniWriteResult::WriteFailed, path, error);
        return copy;
    }

    // With the placeholders' bytes replaced and the names in UTF-8, the copy
    // is read back from a file of its own: the one QSettings wrote still
    // shows whether the system cut it short.
    QString checked = writtenCopy;
    if (options.utf8) {
        const QByteArray restored = placeholders.placed() ? placeholders.restore(copy.bytes) : copy.bytes;
        const QByteArray final = IniKeys::withRawNames(restored);
        if (final != copy.bytes) {
            copy.bytes = final;
            checked = scratch.filePath(QStringLiteral("restored.ini"));
            if (const int error = scratch.writeFile(QStringLiteral("restored.ini"), copy.bytes))
                return failed(error);
        }
    }
    copy.notReadBack = keysNotReadBack(checked, expected, options.utf8);
    if (!copy.notReadBack.isEmpty()) {
        copy.bytes.clear();
        // Only what the system answers may blame the disk.
        if (const int cut = errorAtEnd(writtenCopy))
            return failed(cut);
    }
    return copy;
}

// The places for the copy, in the order they are tried: the user's runtime
// folder, then the folder the file's write goes to (see IniWorkFolder).
// The work folders that killed writes left there go first.
QStringList workPlaces(const QString& committed)
{
    QStringList places;
    const QString runtime = Platform::sessionRuntimeFolder();
    const QString ini = runtime.isEmpty() ? QString() : Platform::privateSubFolder(runtime, QStringLiteral("ini"));
    if (!ini.isEmpty())
        places << ini;
    places << QFileInfo(committed).absolutePath() + QLatin1Char('/');
    for (const QString& place : places)
        IniWorkFolder::removeLeftovers(place);
    return places;
}

// The copy written in the first place that can take it; the failure of the
// last when none can.
WrittenCopy writeCopy(const QStringList& places, const QString& path, const WriteOptions& options,
    const QByteArray& clean, const std::function<void(QSettings&)>& setKeys, const QStringList& keepOld)
{
    WrittenCopy copy;
    for (const QString& place : places) {
        copy = writeCopy(path, place, options, clean, setKeys, keepOld);
        if (copy.failure.ok())
            break;
        qCDebug(tavrinLog).noquote() << copy.failure.message();
    }
    return copy;
}

// The file a write would replace: the name itself for a fresh write (a link
// there is replaced), else the target of its links; empty for a loop.
QString replacedFile(const QString& path, bool fresh)
{
    return fresh ? QFileInfo(path).absoluteFilePath() : StagedFile::resolveLinks(path);
}

// Whether the user made the file a write would replace read-only. A link
// that a fresh write replaces has no permission bits of its own.
bool keptReadOnly(const QString& path, const QString& replaced, bool fresh)
{
    if (replaced.isEmpty() || (fresh && QFileInfo(path).isSymLink()))
        return false;
    return Platform::isReadOnly(Platform::writeAccess(replaced));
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

    // The backups move on only up to the first free number: a rotation
    // killed half-way leaves a gap, and the next one fills it instead of
    // dropping a generation. With every number taken the oldest goes.
    if (backupCount >= 2) {
        int free = 1;
        while (free <= backupCount && present(backupName(path, free)))
            ++free;
        if (free > backupCount) {
            free = backupCount;
            if (!QFile::remove(backupName(path, free)))
                qCWarning(tavrinLog) << "ini backup: cannot remove" << backupName(path, free);
        }
        for (int n = free; n >= 2; --n) {
            const QString newer = backupName(path, n);
            const QString older = backupName(path, n - 1);
            if (!QFile::rename(older, newer))
                qCWarning(tavrinLog) << "ini backup: cannot rename" << older << "to" << newer;
        }
    }

    if (!fileDay.isValid())
        return Backup::NoFile;
    // The copy never replaces a ".bak1" that was not moved on: with a
    // backupCount below 2 the first backup is kept for good.
    if (QFileInfo::exists(first))
        return Backup::FirstKept;
    // A staged copy of the file the name holds (a link's target): it
    // carries the source's modification time, which the next rotation
    // compares, and a copy killed half-way never shows under a name.
    const QString source = StagedFile::resolveLinks(path);
    StagedFile copy(first);
    if (source.isEmpty() || !copy.openCopyOf(source) || !copy.commit(StagedFile::Existing::Keep)) {
        qCWarning(tavrinLog).noquote() << "ini backup: cannot copy" << path << "to" << first << copy.errorText();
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
    // A file the user made read-only stays as it is, its backups too.
    const QString replaced = replacedFile(path, options.fresh);
    if (keptReadOnly(path, replaced, options.fresh))
        return IniWriteResult::failure(IniWriteResult::ReadOnly, path, QStringLiteral("読み取り専用のファイルです。"));

    const QString lockName = frameLockName(path);
    IniFileLock lock(lockName);
    switch (lock.lock(FrameLockTimeoutMs)) {
    case IniFileLock::Status::Locked:
        break;
    case IniFileLock::Status::Busy:
        return IniWriteResult::failure(IniWriteResult::LockFailed, path);
    case IniFileLock::Status::Failed:
        // A lock file that cannot even be made means the folder is not
        // writable: say so, and why, rather than blame another program.
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
            QStringLiteral("ロックファイル %1 を作成できません。%2")
                .arg(QDir::toNativeSeparators(lockName), StagedFile::describeError(lock.error())));
    case IniFileLock::Status::Blocked:
        // Not ours to remove: the user is told what stands there and what
        // lets the settings save again.
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
            QStringLiteral("ロックファイルの名前 %1 に%2があるため、ロックできません。"
                           "これを削除するか別の名前に変えると、保存できるようになります。")
                .arg(QDir::toNativeSeparators(lockName), lock.blocker()));
    }

    if (options.rotate)
        rotateBackups(path, options.backupCount);

    QByteArray current;
    QString error;
    if (!options.fresh && QFileInfo::exists(path) && !readAll(path, current, error))
        return IniWriteResult::failure(IniWriteResult::ReadFailed, path, error);
    // QSettings takes a byte-order mark for text of the first line (and
    // flags the file as malformed, which hides its write errors): it works
    // on a copy without one.
    const QByteArray clean = current.startsWith(Bom) ? current.mid(Bom.size()) : current;

    const QStringList places = workPlaces(replaced.isEmpty() ? path : replaced);
    WrittenCopy copy = writeCopy(places, path, options, clean, setKeys, QStringList());
    if (!copy.failure.ok())
        return copy.failure;
    // Values that read back otherwise than given, in a write the system did
    // not cut short, cannot be stored: they keep what the file holds, and
    // everything else is written.
    const QStringList unstored = copy.notReadBack;
    if (!unstored.isEmpty()) {
        copy = writeCopy(places, path, options, clean, setKeys, unstored);
        if (!copy.failure.ok())
            return copy.failure;
        if (!copy.notReadBack.isEmpty())
            return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
                QStringLiteral("次のキーの値が、書き込んだとおりに読み戻せませんでした。\n") + keyList(copy.notReadBack));
    }

    const QByteArray bytes = options.normalize ? normalized(copy.bytes) : copy.bytes;
    // A file past the bound would be refused at the next start, and every
    // setting with it: the file stays as it was.
    if (bytes.size() > SizeLimit)
        return IniWriteResult::failure(IniWriteResult::WriteFailed, path,
            QStringLiteral("保存すると %1 を超えるため、保存しませんでした。").arg(RegularFile::sizeText(SizeLimit)));
    const IniWriteResult committed = options.fresh ? replaceName(path, bytes) : commit(path, bytes);
    if (!committed.ok() || unstored.isEmpty())
        return committed;
    IniWriteResult partial = IniWriteResult::failure(IniWriteResult::ValuesNotStored, path, keyList(unstored));
    partial.unstoredKeys = unstored;
    return partial;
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

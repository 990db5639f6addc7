/*
 * Opens, checks and reads files, turning away whatever is not a regular file. read goes through
 * open, a size check and readBounded, and ends at the first step that fails; check judges by the
 * path alone, without opening anything. Results carry the path and limit along with their status,
 * because ReadResult::message builds the user's text from them.
 */
#include "core/text/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

// Links are followed, so a link to a regular file is not refused. A path that cannot be examined
// is not refused either: opening it tells why.
bool refused(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode);
}

OpenResult open(QFile& file, const QString& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOTDIR means that a part of the path before the last is not a folder, so no such file can
    // exist.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : OpenResult::Failed;
    // The descriptor is examined, not the path, so the file judged is the one that will be read,
    // even if the path is given to another meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return OpenResult::Failed;
    }
    // A folder opens for reading without an error and is turned away here, as NotRegular.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return OpenResult::NotRegular;
    }
    // Only the opening had to be kept from waiting; the reads that follow get an ordinary blocking
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

QString refusal(const QString& path)
{
    return QStringLiteral("%1\nは通常のファイルではありません (FIFO、デバイス、ソケットなど)。読み込みません。").arg(path);
}

// Whole amounts are shown without a decimal, others with one: 2048 gives "2 KB" and 1536 gives
// "1.5 KB".
QString sizeText(qint64 bytes)
{
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    const auto amount = [bytes](qint64 unit) {
        return bytes % unit == 0 ? QString::number(bytes / unit) : QString::number(double(bytes) / unit, 'f', 1);
    };
    if (bytes < KB)
        return QStringLiteral("%1 バイト").arg(bytes);
    if (bytes < MB)
        return amount(KB) + QStringLiteral(" KB");
    return amount(MB) + QStringLiteral(" MB");
}

QString ReadResult::message() const
{
    switch (status) {
    case Read:
        return QString();
    case Missing:
        return QStringLiteral("%1\nが見つかりません。").arg(path);
    case NotRegular:
        return refusal(path);
    case TooLarge:
        return QStringLiteral("%1\nは大きすぎます (%2 を超えています)。読み込みません。").arg(path, sizeText(limit));
    case Failed:
        break;
    }
    return QStringLiteral("%1\nを読み込めません。").arg(path);
}

namespace {

// Also builds results with the status Read, for check and as the starting point of read; bytes is
// left empty.
ReadResult failure(const QString& path, qint64 limit, ReadResult::Status status)
{
    ReadResult result;
    result.status = status;
    result.path = path;
    result.limit = limit;
    return result;
}

}  // namespace

ReadResult::Status statusOf(OpenResult opened)
{
    switch (opened) {
    case OpenResult::Opened:
        return ReadResult::Read;
    case OpenResult::Missing:
        return ReadResult::Missing;
    case OpenResult::NotRegular:
        return ReadResult::NotRegular;
    case OpenResult::Failed:
        break;
    }
    return ReadResult::Failed;
}

// The answer holds only for the moment of the call, as the file may change before it is opened. A
// file of exactly limit bytes passes.
ReadResult check(const QString& path, qint64 limit)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return failure(path, limit, errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed);
    if (!S_ISREG(info.st_mode))
        return failure(path, limit, ReadResult::NotRegular);
    if (info.st_size > limit)
        return failure(path, limit, ReadResult::TooLarge);
    return failure(path, limit, ReadResult::Read);
}

// Reads from the file's current position. The sink may have received data before a TooLarge or
// Failed comes back, so the caller must discard what it gathered unless the result is Complete.
StreamResult readBounded(QFile& file, qint64 limit,
                         const std::function<bool(const char* data, int size)>& sink)
{
    constexpr int Chunk = 256 * 1024;
    QByteArray chunk(Chunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(chunk.data(), Chunk);
        if (n < 0)
            return StreamResult::Failed;
        if (n == 0)
            return StreamResult::Complete;
        total += n;
        // Tested before the sink is called, so the sink never gets more than limit bytes in all.
        // With a limit of 300 KB and full chunks, it gets the first 256 KB and the second chunk is
        // held back.
        if (total > limit)
            return StreamResult::TooLarge;
        if (!sink(chunk.constData(), int(n)))
            return StreamResult::Stopped;
    }
}

ReadResult read(const QString& path, qint64 limit)
{
    QFile file;
    ReadResult result = failure(path, limit, statusOf(open(file, path)));
    if (!result.ok())
        return result;
    // The size is taken from the open file, so a file swapped in after the
    // check is measured too; what is read is bounded as well, as the size
    // may be wrong or grow.
    if (file.size() > limit) {
        result.status = ReadResult::TooLarge;
        return result;
    }
    result.bytes.reserve(int(file.size()));
    const StreamResult streamed = readBounded(file, limit, [&result](const char* data, int size) {
        result.bytes.append(data, size);
        return true;
    });
    // The part read so far is dropped, so that a failed result cannot pass for a shorter file.
    if (streamed != StreamResult::Complete) {
        result.bytes = QByteArray();
        result.status = streamed == StreamResult::TooLarge ? ReadResult::TooLarge : ReadResult::Failed;
    }
    return result;
}

}  // namespace RegularFile

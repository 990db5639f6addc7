#pragma once

// Reading only regular files. A FIFO, a device or a socket under the name of
// a settings, key, language, style sheet, macro, workgroup, document or
// compared file would block its reader for good or never end; such a file is
// refused with a message that names it. Whole-file reads are also bounded:
// a file far larger than any real one of its kind is refused before a byte
// of it is held in memory.

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

namespace RegularFile {

enum class OpenResult {
    Opened,
    Missing,     // nothing at the path
    NotRegular,  // a FIFO, device, socket or folder
    Failed,      // no permission, or another error of the system
};

// The bound of the program's own files (settings, keys, languages, style
// sheet, key macros, workgroups, logs): far above any real one.
constexpr qint64 ProgramFileLimit = qint64(64) * 1024 * 1024;

// True when something that is not a regular file (after links) stands at
// the path. A missing path is not refused.
bool refused(const QString& path);

// Opens the path read-only into file when it is a regular file. The check
// and the open are one: a FIFO swapped in between cannot block the open.
OpenResult open(QFile& file, const QString& path);

// The Japanese message for a refused path.
QString refusal(const QString& path);

// A whole file read into memory, or why it was not.
struct ReadResult {
    enum Status {
        Read,
        Missing,     // nothing at the path
        NotRegular,  // a FIFO, device, socket or folder
        TooLarge,    // larger than the reader's limit
        Failed,      // no permission, or a read error
    };

    Status status = Failed;
    QString path;
    QByteArray bytes;  // the file's content when read
    qint64 limit = 0;  // the limit it was read under

    bool ok() const { return status == Read; }
    // Something stands at the path that was not read: readers of files that
    // may be missing (settings, histories, the style sheet) keep their
    // defaults and name the file only then.
    bool refused() const { return status != Read && status != Missing; }
    // A Japanese text naming the file; empty when it was read.
    QString message() const;
};

// A size as a limit is stated to the user: bytes below 1 KB, KB below
// 1 MB, MB from there ("256 KB", "1 MB"); one decimal where it is not a
// whole number of its unit.
QString sizeText(qint64 bytes);

// What an open that did not succeed says of the file, as a read would.
ReadResult::Status statusOf(OpenResult opened);

// Reads the whole regular file at path when it holds at most limit bytes.
ReadResult read(const QString& path, qint64 limit = ProgramFileLimit);

// How a bounded read of an open file ended.
enum class StreamResult {
    Complete,   // the end of the file was reached within the limit
    TooLarge,   // more than limit bytes came
    Failed,     // a read error
    Stopped,    // the sink wanted no more
};

// Reads the open file to its end in chunks, handing each chunk to sink,
// and stops once more than limit bytes have come, or when sink returns
// false. The limit counts the bytes read, never the size the file reports:
// files under /proc report 0 and hold content, some of it without end.
// Every whole-file reader reads through here.
StreamResult readBounded(QFile& file, qint64 limit,
                         const std::function<bool(const char* data, int size)>& sink);

// For readers that hand the path to another reader (QSettings): what read()
// would answer, without reading. A missing file is Missing, not refused.
ReadResult check(const QString& path, qint64 limit = ProgramFileLimit);

}  // namespace RegularFile

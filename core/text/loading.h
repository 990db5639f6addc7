#pragma once

// Reads and decodes one file, on a thread of its own or (ReadFile) on the
// caller's. One Loading object per load: connect completed() (queued into
// the receiver's thread), connect finished() to deleteLater() and start()
// it. Nothing here shows anything; the receiver tells the user.

#include "core/text/detectionsettings.h"
#include "core/text/filestamp.h"
#include "core/text/linebreaktally.h"
#include "core/text/textformat.h"

#include <QMetaType>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

// The largest file whose text Qt's strings can hold: every byte decodes to
// at most one UTF-16 unit.
constexpr qint64 LoadableFileSize = qint64(1000) * 1048576;

// A load and the limits it runs under; the caller fills them from its
// settings.
struct FileLoadRequest {
    QString path;
    std::optional<TextFormat> format;       // nothing: detect the file's format
    qint64 sizeLimit = LoadableFileSize;    // bytes (Loading::SizeLimit); a larger file is TooLarge
    DetectionSettings detection;            // detection, and the new-file format of a binary file
};

struct FileLoadResult {
    Q_GADGET

public:
    // Only Success carries the file's text; the others come with an empty
    // text that must not stand for the file.
    enum Status {
        Success,
        Missing,    // no file at the path
        TooLarge,   // above the request's size limit
        OpenError,  // exists but cannot be opened (a folder, no permission)
        ReadError,  // opened, but reading failed
        NotRegular, // a FIFO, device or socket: never read
        UnreadableName, // no file, and the name is one Qt could not read (UnreadableName)
        LineTooLong,    // read, but a line is longer than a document may hold (LineLimit)
    };
    Q_ENUM(Status)

    Status status = ReadError;
    QString path;
    QString text;
    TextFormat format;       // Success: the format the text was decoded in
    bool undecided = false;  // detection could not tell the code: format is the new-file format
    qint64 undecoded = 0;    // Success: bytes of the file that did not decode and stand as U+FFFD
    LineBreakTally lineBreaks;  // Success: the line breaks of the whole text, which a save writes all as format's
    // Success: the file as it was opened, before a byte was read; a change
    // made while it was read no longer matches.
    FileStamp stamp;

    bool ok() const { return status == Success; }
};

Q_DECLARE_METATYPE(FileLoadResult)

class Loading : public QThread
{
    Q_OBJECT

public:
    explicit Loading(const FileLoadRequest& request);

    // How far a load is: the percentage of the file read and decoded, given
    // each time it grows.
    using Progress = std::function<void(int percent)>;

    // The whole load without the thread: checks the file, detects its
    // format when the request has none, and decodes.
    static FileLoadResult ReadFile(const FileLoadRequest& request, const Progress& progress = Progress());

    // The size limit in bytes for a limit of maxFileSize megabytes: never
    // more than a text that Qt's strings can hold.
    static qint64 SizeLimit(int maxFileSize);
    // A "maxFileSize" setting as both programs use it: 1 to 1024 megabytes,
    // so a 0 or a typo never refuses every file and "size x 1 MiB" stays
    // inside an int.
    static int BoundedMaxFileSize(int maxFileSize);

signals:
    // Emitted on the loading thread as the file is read (queued into the
    // receiver's thread).
    void progress(int percent);
    // Emitted once per load.
    void completed(const FileLoadResult& result);

protected:
    void run() override;

private:
    const FileLoadRequest request;
};

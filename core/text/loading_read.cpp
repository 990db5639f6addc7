// Reading a file for a tab, apart from the thread class that runs it: a
// program that only reads (tavrin-bench) links this without the meta
// objects of the library, which would bring in every widget.

#include "core/text/loading.h"

#include "core/text/codesetdetection.h"
#include "core/text/linelimit.h"
#include "core/text/regularfile.h"
#include "core/text/textdecoder.h"
#include "core/text/unreadablename.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

qint64 Loading::SizeLimit(int maxFileSize)
{
    return std::min(qint64(std::max(0, maxFileSize)) * 1048576, LoadableFileSize);
}

int Loading::BoundedMaxFileSize(int maxFileSize)
{
    return std::clamp(maxFileSize, 1, 1024);
}

FileLoadResult Loading::ReadFile(const FileLoadRequest& request, const Progress& progress)
{
    FileLoadResult result;
    result.path = request.path;
    const QFileInfo info(request.path);
    if (!info.exists()) {
        result.status = UnreadableName::lost(request.path) ? FileLoadResult::UnreadableName : FileLoadResult::Missing;
        return result;
    }
    const qint64 limit = std::min(request.sizeLimit, LoadableFileSize);
    if (info.size() > limit) {
        result.status = FileLoadResult::TooLarge;
        return result;
    }
    if (!info.isDir() && RegularFile::refused(request.path)) {
        result.status = FileLoadResult::NotRegular;
        return result;
    }

    if (request.format) {
        result.format = *request.format;
    } else {
        const DetectionResult detection = CodesetDetection::DetectFile(request.path, request.detection);
        result.format = detection.format;
        result.undecided = detection.status == DetectionResult::Undecided;
        // A binary file is read in the new-file code with CRLF.
        if (detection.status == DetectionResult::Binary)
            result.format.lineBreak = LineBreak::CRLF;
    }

    QFile file;
    switch (RegularFile::open(file, request.path)) {
    case RegularFile::OpenResult::Opened:
        break;
    case RegularFile::OpenResult::Missing:
        result.status = FileLoadResult::Missing;
        return result;
    case RegularFile::OpenResult::NotRegular:
        // A folder stays a file that cannot be opened.
        result.status = info.isDir() ? FileLoadResult::OpenError : FileLoadResult::NotRegular;
        return result;
    case RegularFile::OpenResult::Failed:
        result.status = FileLoadResult::OpenError;
        return result;
    }
    result.stamp = FileStamp::ofDescriptor(file.handle());
    TextDecoder decoder(result.format.codeset);
    decoder.reserve(info.size());
    qint64 total = 0;
    int reported = -1;
    // Decoded chunk by chunk as it is read: no second copy of a large file
    // in memory. The limit holds for what is read, as the size may be wrong.
    const RegularFile::StreamResult streamed = RegularFile::readBounded(file, limit,
        [&](const char* data, int size) {
            decoder.add(data, size);
            total += size;
            const int percent = int(qMin<qint64>(100, total * 100 / qMax<qint64>(1, info.size())));
            if (progress && percent != reported) {
                reported = percent;
                progress(percent);
            }
        });
    switch (streamed) {
    case RegularFile::StreamResult::Complete:
        break;
    case RegularFile::StreamResult::TooLarge:
        result.status = FileLoadResult::TooLarge;
        return result;
    case RegularFile::StreamResult::Failed:
        result.status = FileLoadResult::ReadError;
        return result;
    }
    result.text = decoder.finish();
    if (!LineLimit::fits(result.text)) {
        result.text.clear();
        result.status = FileLoadResult::LineTooLong;
        return result;
    }
    result.undecoded = decoder.undecodedBytes();
    result.lineBreaks.addText(result.text);
    result.status = FileLoadResult::Success;
    return result;
}

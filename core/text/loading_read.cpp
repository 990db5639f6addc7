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

namespace {

// Reads an open file from where it stands to its end and decodes it. The
// progress it reports never goes back: a second pass reports only once it
// is past where the first one stopped.
struct DecodingPass {
    QFile& file;
    qint64 limit;
    qint64 size;  // as the file reports it, for the progress
    const Loading::Progress& progress;
    int& reported;  // the last percentage reported, -1 before the first

    struct Outcome {
        RegularFile::StreamResult streamed = RegularFile::StreamResult::Failed;
        QString text;  // when Complete
        qint64 undecoded = 0;
    };

    // Decodes in the code; untilUndecodable stops at the first byte that
    // does not decode, an incomplete character at the end included
    // (Stopped).
    Outcome run(Codeset codeset, bool untilUndecodable) const
    {
        TextDecoder decoder(codeset);
        decoder.reserve(size);
        qint64 total = 0;
        Outcome outcome;
        // Decoded chunk by chunk as it is read: no second copy of a large
        // file in memory. The limit holds for what is read, as the size may
        // be wrong.
        outcome.streamed = RegularFile::readBounded(file, limit, [&](const char* data, int length) {
            decoder.add(data, length);
            total += length;
            const int percent = int(qMin<qint64>(100, total * 100 / qMax<qint64>(1, size)));
            if (progress && percent > reported) {
                reported = percent;
                progress(percent);
            }
            return !untilUndecodable || decoder.undecodedBytes() == 0;
        });
        if (outcome.streamed != RegularFile::StreamResult::Complete)
            return outcome;
        outcome.text = decoder.finish();
        outcome.undecoded = decoder.undecodedBytes();
        if (untilUndecodable && outcome.undecoded > 0)
            return Outcome{RegularFile::StreamResult::Stopped, QString(), 0};
        return outcome;
    }
};

}  // namespace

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

    // A UTF-8 that detection took from the first bytes holds only while the
    // whole file is well-formed UTF-8, which decoding it tells as it goes:
    // at the first byte that is not, the file is read again in the code the
    // other rules give. Nothing is read twice otherwise.
    DetectionResult detection;
    if (request.format) {
        detection.format = *request.format;
    } else {
        detection = CodesetDetection::DetectFile(
            request.path, request.detection, CodesetDetection::Utf8Check::ByReader);
        result.undecided = detection.status == DetectionResult::Undecided;
        // A binary file is read in the new-file code with CRLF.
        if (detection.status == DetectionResult::Binary)
            detection.format.lineBreak = LineBreak::CRLF;
    }
    result.format = detection.format;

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
    int reported = -1;
    const DecodingPass pass{file, limit, info.size(), progress, reported};
    DecodingPass::Outcome decoded = pass.run(result.format.codeset, detection.ifNotUtf8.has_value());
    if (decoded.streamed == RegularFile::StreamResult::Stopped) {
        result.format = detection.settled(false);
        decoded = file.seek(0) ? pass.run(result.format.codeset, false) : DecodingPass::Outcome();
    }
    switch (decoded.streamed) {
    case RegularFile::StreamResult::Complete:
        break;
    case RegularFile::StreamResult::TooLarge:
        result.status = FileLoadResult::TooLarge;
        return result;
    case RegularFile::StreamResult::Failed:
    case RegularFile::StreamResult::Stopped:
        result.status = FileLoadResult::ReadError;
        return result;
    }
    result.text = std::move(decoded.text);
    if (!LineLimit::fits(result.text)) {
        result.text.clear();
        result.status = FileLoadResult::LineTooLong;
        return result;
    }
    result.undecoded = decoded.undecoded;
    result.lineBreaks.addText(result.text);
    result.status = FileLoadResult::Success;
    return result;
}

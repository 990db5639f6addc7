#include "search/grep/grepfilereader.h"

#include "core/text/codesetdetection.h"
#include "core/text/regularfile.h"
#include "core/text/textdecoder.h"
#include "core/text/wellformedutf8.h"

#include <cstring>
#include <utility>

namespace {

// CR LF and lone CR become LF, in place.
void normaliseLineBreaks(QByteArray* bytes)
{
    if (!std::memchr(bytes->constData(), '\r', size_t(bytes->size())))
        return;
    char* out = bytes->data();
    const char* in = out;
    const char* const end = in + bytes->size();
    while (in < end) {
        const char c = *in++;
        if (c == '\r') {
            *out++ = '\n';
            if (in < end && *in == '\n')
                ++in;
        } else {
            *out++ = c;
        }
    }
    bytes->truncate(int(out - bytes->constData()));
}

}  // namespace

GrepFileText readGrepFile(const QString& path, const GrepSettings& settings)
{
    GrepFileText result;
    // The editor's bounded read: a file that reports a false size (files
    // under /proc report 0) is still stopped at the limit, and a FIFO or a
    // device in place of the file is refused without blocking. A file of
    // exactly the limit is still read.
    RegularFile::ReadResult read = RegularFile::read(path, qint64(settings.bigsize) * 1048576);
    switch (read.status) {
    case RegularFile::ReadResult::Read:
        break;
    case RegularFile::ReadResult::TooLarge:
        result.status = GrepFileText::ReadTooBig;
        return result;
    case RegularFile::ReadResult::NotRegular:
        result.status = GrepFileText::ReadNotRegular;
        return result;
    case RegularFile::ReadResult::Missing:
    case RegularFile::ReadResult::Failed:
        return result;
    }
    // Bytes, never text mode: a text-mode read would drop the CR of CR-only
    // files.
    QByteArray bytes = std::move(read.bytes);
    result.size = bytes.size();

    // A UTF-8 found in the first bytes is settled here against the whole
    // text, which is checked anyway.
    const DetectionResult detected = CodesetDetection::DetectContent(
        bytes.constData(), bytes.size(), settings.detection, CodesetDetection::Utf8Check::ByReader);
    if (detected.status == DetectionResult::Binary) {
        result.status = GrepFileText::ReadBinary;
        return result;
    }
    result.codeset = detected.format.codeset;
    result.status = GrepFileText::ReadSuccess;

    // Clean UTF-8 is kept as it is: decoding and encoding it again would
    // give the same bytes.
    if (result.codeset == Codeset::Utf8 || result.codeset == Codeset::Utf8Bom) {
        const int mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (WellFormedUtf8::isWellFormed(bytes.constData() + mark, bytes.size() - mark)) {
            bytes.remove(0, mark);
            normaliseLineBreaks(&bytes);
            result.utf8 = bytes;
            return result;
        }
        result.codeset = detected.settled(false).codeset;
    }
    // A byte-order mark decides over the detected code, as when a tab opens
    // the file; the mark itself does not reach the text.
    QString text = TextDecoder::decodeAll(bytes, result.codeset);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.utf8 = text.toUtf8();
    return result;
}

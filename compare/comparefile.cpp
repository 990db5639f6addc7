#include "compare/comparefile.h"

#include "core/settings/fileattributes.h"
#include "core/text/codesetdetection.h"
#include "core/text/linelimit.h"
#include "core/text/regularfile.h"
#include "core/text/textdecoder.h"

CompareFileText ReadCompareFile(const CompareReadRequest& request)
{
    CompareFileText result;
    result.format = request.format;
    // Taken before a byte is read: a change made meanwhile is one too.
    result.stamp = FileStamp::of(request.path);
    const RegularFile::ReadResult read = RegularFile::read(request.path, request.limit);
    switch (read.status) {
    case RegularFile::ReadResult::Read:
        break;
    case RegularFile::ReadResult::Missing:
        result.status = CompareFileText::Missing;
        result.message = read.message() + QStringLiteral("\n空のファイルとして比較します。");
        return result;
    default:
        result.status = CompareFileText::NotRead;
        result.message = read.message() + QStringLiteral("\n空のファイルとして比較します。この側は保存できません。");
        return result;
    }
    const QByteArray& bytes = read.bytes;
    result.status = CompareFileText::Read;
    const uint attributes = FileAttributes::read(request.path);
    result.readOnly = attributes != FileAttributes::Invalid && (attributes & FileAttributes::ReadOnly);

    const DetectionResult detected = CodesetDetection::DetectContent(bytes.constData(), bytes.size(), request.detection);
    Codeset codeset = detected.format.codeset;
    if (detected.status == DetectionResult::Binary) {
        result.status = CompareFileText::Binary;
        result.message =
            QStringLiteral("%1\nはテキストファイルではないようです (バイナリ)。UTF-8 として比較します。").arg(request.path);
        codeset = Codeset::Utf8;
    } else {
        result.format = detected.format;
    }
    // The text the editor reads from the same file, with the bytes that
    // did not decode counted, so that a save asks before it writes U+FFFD.
    result.text = TextDecoder::decodeAll(bytes, codeset, &result.undecodedBytes);
    result.lineBreaks.addText(result.text);
    result.lineBreaks.finish();
    result.finalLineBreak =
        result.text.isEmpty() || result.text.endsWith(QLatin1Char('\n')) || result.text.endsWith(QLatin1Char('\r'));
    // A line the editors cannot lay out is refused as the editor's loader
    // refuses it, before anything is compared: nothing of it is shown.
    if (!LineLimit::fits(result.text)) {
        result.status = CompareFileText::NotRead;
        result.text.clear();
        result.message = LineLimit::loadRefusal(request.path)
            + QStringLiteral("空のファイルとして比較します。この側は保存できません。");
    }
    return result;
}

SaveRequest CompareSaveRequest::documentSave() const
{
    SaveRequest request;
    request.path = path;
    request.text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty() && finalLineBreak)
        request.text += QLatin1Char('\n');
    request.format = format;
    request.backup = true;
    request.undecodedBytes = undecodedBytes;
    request.untoldMixedLineBreaks = untoldMixedLineBreaks;
    request.expected = expected;
    return request;
}

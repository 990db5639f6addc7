#include "search/grepfilereader.h"

#include "core/codesetdetection.h"
#include "core/textdecoder.h"

#include <QFile>

GrepFileText readGrepFile(const QString& path, const GrepSettings& settings)
{
    GrepFileText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // A file of exactly the limit is still read.
    if (file.size() > qint64(settings.bigsize) * 1048576) {
        result.status = GrepFileText::ReadTooBig;
        return result;
    }
    // Read as bytes: a text-mode read would drop the CR of CR-only files.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    result.size = bytes.size();

    const quint32 sample = quint32(qMin(bytes.size(), qMax(0, settings.codechksize)));
    if (CodesetDetection::HasFourZeroBytes(bytes.constData(), sample)) {
        result.status = GrepFileText::ReadBinary;
        return result;
    }
    int lineBreak = 2;
    result.codeset = CodesetDetection().Detect(bytes.constData(), sample, lineBreak);

    // A byte-order mark decides over the detected code, as when a tab opens
    // the file; the mark itself does not reach the text.
    QString text = TextDecoder::decodeAll(bytes, result.codeset);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.text = text;
    result.status = GrepFileText::ReadSuccess;
    return result;
}

#include "search/grepfilereader.h"

#include <QFile>
#include <QTextCodec>

#if __has_include("core/codesetdetection.h")
#include "core/codesetdetection.h"
#else
// Interim stand-in until the detector lands; removed with the merge.
#include <QObject>
#include <QStringList>
static const QStringList codesetNames = {"Default", "Shift-JIS", "EUC-JP", "ISO 2022-JP", "UTF-8",
    "UTF-8 Bom", "UTF-16BE", "UTF-16BE Bom", "UTF-16LE", "UTF-16LE Bom", "UTF-32BE",
    "UTF-32BE Bom", "UTF-32LE", "UTF-32LE Bom"};
class CodesetDetection
{
public:
    int Detect(const char* buf, quint32 len, int& lb)
    {
        lb = 1;
        QTextCodec::ConverterState st;
        QTextCodec::codecForName("UTF-8")->toUnicode(buf, int(len), &st);
        return st.invalidChars ? 1 : 4;
    }
};
#endif

#include <QFile>
#include <QTextCodec>

namespace {

QTextCodec* codecForCodeset(int codeset)
{
    if (codeset <= 0 || codeset >= codesetNames.size())
        return QTextCodec::codecForLocale();
    QString name = codesetNames.at(codeset);
    // "UTF-8 Bom" and the like name the code of the entry before them.
    if (name.contains(QLatin1String("Bom")))
        name = codesetNames.at(codeset - 1);
    QTextCodec* codec = QTextCodec::codecForName(name.toLatin1());
    return codec ? codec : QTextCodec::codecForLocale();
}

}  // namespace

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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    result.size = bytes.size();

    const int sampleSize = qMin(bytes.size(), qMax(0, settings.codechksize));
    const QByteArray sample = QByteArray::fromRawData(bytes.constData(), sampleSize);
    if (sample.contains(QByteArray("\0\0\0\0", 4))) {
        result.status = GrepFileText::ReadBinary;
        return result;
    }
    CodesetDetection detection;
    int lineBreak = 2;
    result.codeset = detection.Detect(sample.constData(), quint32(sample.size()), lineBreak);

    // A byte-order mark decides over the detected code, as when a tab opens
    // the file; the mark itself does not reach the text.
    QTextCodec* codec = QTextCodec::codecForUtfText(bytes, codecForCodeset(result.codeset));
    QString text = codec->toUnicode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.text = text;
    result.status = GrepFileText::ReadSuccess;
    return result;
}

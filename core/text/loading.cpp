#include "core/text/loading.h"

#include "core/text/codesetdetection.h"
#include "core/text/codesets.h"
#include "core/text/regularfile.h"
#include "core/settings/settings.h"
#include "core/text/textdecoder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The largest file whose text Qt's strings can hold: every byte decodes to
// at most one UTF-16 unit.
constexpr qint64 HardSizeLimit = qint64(1000) * 1048576;

// Files are decoded chunk by chunk as they are read: no second copy of a
// large file in memory.
constexpr int ChunkSize = 256 * 1024;

}  // namespace

Loading::Loading(const QString& fname, int codset, int lb, int reload, int lineNum, int posInLine, bool editlock)
    : QThread(nullptr)
    , fname(fname)
    , codset(codset)
    , lb(lb)
    , reload(reload)
    , lineNum(lineNum)
    , posInLine(posInLine)
    , editlock(editlock)
{
    qRegisterMetaType<Loading::LoadResult>("Loading::LoadResult");
}

qint64 Loading::SizeLimit()
{
    const qint64 megabytes = std::max(0, Settings::Instance()->maxFileSize);
    return std::min(megabytes * 1048576, HardSizeLimit);
}

Loading::LoadResult Loading::ReadFile(const QString& fname, int& codset, int& lb, QString& text, qint64* undecoded)
{
    const QFileInfo info(fname);
    if (!info.exists())
        return LoadMissing;
    const qint64 limit = SizeLimit();
    if (info.size() > limit)
        return LoadTooLarge;
    if (!info.isDir() && RegularFile::refused(fname))
        return LoadNotRegular;

    if (codset == -1) {
        lb = 2;
        CodesetDetection detection;
        codset = detection.DetectFile(fname, lb);
        if (codset < 0)
            codset = newFileCodeset();
    }

    QFile file;
    switch (RegularFile::open(file, fname)) {
    case RegularFile::OpenResult::Opened:
        break;
    case RegularFile::OpenResult::Missing:
        return LoadMissing;
    case RegularFile::OpenResult::NotRegular:
        // A folder stays a file that cannot be opened.
        return QFileInfo(fname).isDir() ? LoadOpenError : LoadNotRegular;
    case RegularFile::OpenResult::Failed:
        return LoadOpenError;
    }
    TextDecoder decoder(codset);
    decoder.reserve(info.size());
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(chunk.data(), ChunkSize);
        if (n < 0)
            return LoadReadError;
        if (n == 0)
            break;
        // The file may have grown since its size was taken.
        total += n;
        if (total > limit)
            return LoadTooLarge;
        decoder.add(chunk.constData(), int(n));
    }
    text = decoder.finish();
    if (undecoded)
        *undecoded = decoder.undecodedBytes();
    return LoadSuccess;
}

void Loading::run()
{
    QString text;
    qint64 undecoded = 0;
    const LoadResult result = ReadFile(fname, codset, lb, text, &undecoded);
    switch (result) {
    case LoadMissing:
        emit completed(QString(), fname, reload, 0, 0, editlock, 5, 1, result);
        break;
    case LoadTooLarge:
        emit completed(QString(), fname, -1, 0, 0, false, 4, 1, result);
        break;
    default:
        emit completed(text, fname, reload, lineNum, posInLine, editlock, codset, lb, result, undecoded);
        break;
    }
}

#include "compare/comparefile.h"

#include "core/settings/backups.h"
#include "core/settings/stagedfile.h"
#include "core/text/codesetdetection.h"
#include "core/text/linelimit.h"
#include "core/text/regularfile.h"

#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>

CompareFileText ReadCompareFile(const CompareReadRequest& request)
{
    CompareFileText result;
    result.format = request.format;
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

    const DetectionResult detected = CodesetDetection::DetectContent(bytes.constData(), bytes.size(), request.detection);
    QTextCodec* codec = nullptr;
    if (detected.status == DetectionResult::Binary) {
        result.status = CompareFileText::Binary;
        result.message =
            QStringLiteral("%1\nはテキストファイルではないようです (バイナリ)。UTF-8 として比較します。").arg(request.path);
    } else {
        result.format = detected.format;
        codec = Codesets::codec(detected.format.codeset);
    }
    if (!codec)
        codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"));
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    result.text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // A byte-order mark of another code than the detected one stays text;
    // the mark of the code itself is not part of the text.
    if (result.text.startsWith(QChar(0xFEFF)))
        result.text.remove(0, 1);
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

CompareSaveResult WriteCompareFile(const CompareSaveRequest& request)
{
    CompareSaveResult result;
    QTextCodec* codec = Codesets::codec(request.format.codeset);
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    const QString lineBreak = LineBreaks::sequence(request.format.lineBreak);
    QString text = request.lines.join(lineBreak);
    if (!request.lines.isEmpty() && request.finalLineBreak)
        text += lineBreak;
    if (!request.allowLoss && !codec->canEncode(text)) {
        result.status = CompareSaveResult::WouldLoseCharacters;
        return result;
    }
    QTextCodec::ConverterState state(Codesets::hasBom(request.format.codeset) ? QTextCodec::DefaultConversion
                                                            : QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);

    auto fail = [&](const QString& reason) {
        result.status = CompareSaveResult::Failed;
        result.message = QStringLiteral("%1\nを保存できませんでした。\n%2").arg(request.path, reason);
        return result;
    };
    // A chain of links is followed to the file at its end, as every writer
    // follows it, so that the links stay.
    const QString target = StagedFile::resolveLinks(request.path);
    if (target.isEmpty())
        return fail(StagedFile::describeError(ELOOP));
    // A folder that took the file's place is no old version of it: it is
    // neither moved to a backup name nor replaced.
    if (QFileInfo(target).isDir())
        return fail(StagedFile::describeError(EISDIR));
    StagedFile staged(target);
    if (!staged.open() || !staged.write(bytes) || !staged.finish())
        return fail(staged.errorText());

    BackupOutcome backup;
    if (QFileInfo(target).size() > 0) {
        backup = Backups().backup(target);
        if (!backup.made)
            result.backupMessage = backup.message();
    }
    if (!staged.commit()) {
        // The previous file never left its name; the backup of it goes.
        const QString reason = staged.errorText();
        Backups::takeBack(backup);
        return fail(reason);
    }
    result.status = CompareSaveResult::Saved;
    return result;
}

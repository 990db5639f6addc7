#include "compare/comparefile.h"

#include "compare/comparesettings.h"
#include "core/settings/backups.h"
#include "core/settings/stagedfile.h"
#include "core/text/codesetdetection.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

CompareFileText ReadCompareFile(const QString& path, TextFormat format)
{
    CompareFileText result;
    result.format = format;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    file.close();
    result.ok = true;

    const DetectionResult detected = CodesetDetection::DetectFile(path, CompareSettings::Instance()->detection());
    QTextCodec* codec = nullptr;
    if (detected.status != DetectionResult::Binary) {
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
    return result;
}

CompareSaveResult WriteCompareFile(const CompareSaveRequest& request)
{
    CompareSaveResult result;
    QTextCodec* codec = Codesets::codec(request.format.codeset);
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    const QString lineBreak = LineBreaks::sequence(request.format.lineBreak);
    const QString text = request.lines.isEmpty() ? QString() : request.lines.join(lineBreak) + lineBreak;
    if (!request.allowLoss && !codec->canEncode(text)) {
        result.status = CompareSaveResult::WouldLoseCharacters;
        return result;
    }
    QTextCodec::ConverterState state(Codesets::hasBom(request.format.codeset) ? QTextCodec::DefaultConversion
                                                            : QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);

    // Follow a link to the file it names, so that the link stays.
    const QFileInfo info(request.path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : request.path;
    StagedFile staged(target);
    auto fail = [&](const QString& reason) {
        result.status = CompareSaveResult::Failed;
        result.message = QStringLiteral("%1\nを保存できませんでした。\n%2").arg(request.path, reason);
        return result;
    };
    if (!staged.open() || !staged.write(bytes) || !staged.finish())
        return fail(staged.errorText());

    BackupOutcome backup;
    if (QFileInfo(target).size() > 0) {
        backup = Backups().backup(target);
        if (!backup.made)
            result.backupMessage = backup.message();
    }
    if (!staged.commit()) {
        const QString reason = staged.errorText();
        Backups::restore(backup);
        return fail(reason);
    }
    result.status = CompareSaveResult::Saved;
    return result;
}

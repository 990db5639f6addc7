#include "core/settings/documentwriter.h"

#include "core/settings/fileattributes.h"
#include "core/settings/inplacefile.h"
#include "core/settings/savelock.h"
#include "core/settings/stagedfile.h"
#include "core/text/textformat.h"
#include "core/text/textdecoder.h"
#include "core/text/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How far the search for unencodable characters goes before it only says
// "more": a text in a code that suits it not at all would otherwise take
// one codec call per character.
constexpr int MaxCounted = 1000;

// Spans of about this many units are checked whole first; only a span
// that does not read back is searched line by line.
constexpr int ChunkUnits = 64 * 1024;

QString withLineBreaks(const QString& text, LineBreak lineBreak)
{
    QString converted = text;
    if (lineBreak == LineBreak::CR) {
        converted.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    } else if (lineBreak == LineBreak::CRLF) {
        // QString::replace moves the rest of a large text for every break.
        const int breaks = int(text.count(QLatin1Char('\n')));
        converted = QString(text.size() + breaks, Qt::Uninitialized);
        QChar* out = converted.data();
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                *out++ = QLatin1Char('\r');
            *out++ = c;
        }
    }
    return converted;
}

// Qt's UTF-32 encoder writes an extra zero unit for every character outside
// the BMP, so the UTF-32 codes are written here. A lone surrogate becomes
// U+FFFD, as the codec would write it; the read-back check reports it.
QByteArray encodeUtf32(QStringView text, bool bigEndian)
{
    QByteArray bytes(int(text.size()) * 4, Qt::Uninitialized);
    uchar* out = reinterpret_cast<uchar*>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        else if (c.isSurrogate())
            code = QChar::ReplacementCharacter;
        if (bigEndian) {
            out[0] = uchar(code >> 24), out[1] = uchar(code >> 16), out[2] = uchar(code >> 8), out[3] = uchar(code);
        } else {
            out[0] = uchar(code), out[1] = uchar(code >> 8), out[2] = uchar(code >> 16), out[3] = uchar(code >> 24);
        }
        out += 4;
    }
    bytes.truncate(int(out - reinterpret_cast<uchar*>(bytes.data())));
    return bytes;
}

// The bytes of a span of text in the codeset, without a byte-order mark.
// complete is false when the codec kept back half of a surrogate pair at
// the end, which it then never writes.
QByteArray encodeSpan(QStringView span, Codeset codeset, bool* complete = nullptr)
{
    if (complete)
        *complete = true;
    if (Codesets::isUtf32(codeset))
        return encodeUtf32(span, codeset == Codeset::Utf32Be || codeset == Codeset::Utf32BeBom);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = Codesets::codec(codeset)->fromUnicode(span.data(), int(span.size()), &state);
    if (complete)
        *complete = state.remainingChars == 0;
    return bytes;
}

QByteArray byteOrderMark(Codeset codeset)
{
    const QChar bom(QChar::ByteOrderMark);
    return encodeSpan(QStringView(&bom, 1), codeset);
}

// The bytes of a text whose line breaks are already in place.
QByteArray encodeConverted(const QString& converted, Codeset codeset)
{
    QByteArray bytes = encodeSpan(converted, codeset);
    if (Codesets::hasBom(codeset))
        bytes.prepend(byteOrderMark(codeset));
    return bytes;
}

// Whether a span of text reads back unchanged after writing it alone. At
// the start of the file the load's own decoder reads it (it takes a leading
// byte-order mark for the code's mark and drops it); elsewhere the codec
// reads it without looking for a mark.
bool survives(QStringView span, bool atStart, Codeset codeset)
{
    bool complete = true;
    QByteArray bytes = encodeSpan(span, codeset, &complete);
    if (!complete)
        return false;
    QString back;
    if (atStart) {
        if (Codesets::hasBom(codeset))
            bytes.prepend(byteOrderMark(codeset));
        back = TextDecoder::decodeAll(bytes, codeset);
    } else {
        QTextCodec::ConverterState in(QTextCodec::IgnoreHeader);
        back = Codesets::codec(codeset)->toUnicode(bytes.constData(), bytes.size(), &in);
        if (in.remainingChars > 0)
            return false;
    }
    return back == span;
}

class UnencodableSearch
{
public:
    UnencodableSearch(const QString& text, Codeset codeset)
        : text(text)
        , codeset(codeset)
    {
    }

    UnencodableReport run()
    {
        int start = 0;
        int line = 1;
        while (start <= text.size() && !report.countIsLowerBound) {
            int end = text.indexOf(QLatin1Char('\n'), std::min(start + ChunkUnits, int(text.size())));
            if (end < 0)
                end = text.size();
            if (!survives(QStringView(text).mid(start, end - start), start == 0, codeset))
                searchLines(start, end, line);
            line += int(QStringView(text).mid(start, end - start).count(QLatin1Char('\n'))) + 1;
            start = end + 1;
        }
        return report;
    }

private:
    void searchLines(int start, int end, int line)
    {
        while (start <= end && !report.countIsLowerBound) {
            int lineEnd = text.indexOf(QLatin1Char('\n'), start);
            if (lineEnd < 0 || lineEnd > end)
                lineEnd = end;
            const QStringView span = QStringView(text).mid(start, lineEnd - start);
            if (!span.isEmpty() && !survives(span, start == 0, codeset))
                searchCharacters(start, lineEnd, line);
            start = lineEnd + 1;
            ++line;
        }
    }

    void searchCharacters(int start, int end, int line)
    {
        for (int i = start; i < end; ++i) {
            const int length = (text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
            const QStringView character = QStringView(text).mid(i, length);
            if (!survives(character, i == 0, codeset)) {
                if (report.count >= MaxCounted) {
                    report.countIsLowerBound = true;
                    return;
                }
                ++report.count;
                if (report.listed.size() < UnencodableReport::MaxListed)
                    report.listed.append({i, line, i - start + 1, character.toString()});
            }
            i += length - 1;
        }
    }

    const QString& text;
    const Codeset codeset;
    UnencodableReport report;
};

// Characters of text lost by the bytes, which were made from converted.
UnencodableReport checkReadBack(const QString& text, const QString& converted, const QByteArray& bytes, Codeset codeset)
{
    // As the loader reads it, without decodeAll's room for one unit per
    // byte, which is four times the text for UTF-32.
    TextDecoder decoder(codeset);
    decoder.add(bytes.constData(), bytes.size());
    if (decoder.finish() == converted)
        return UnencodableReport();
    UnencodableReport report = UnencodableSearch(text, codeset).run();
    // Something did not read back even where no single span shows it.
    if (!report.any())
        report.countIsLowerBound = true;
    return report;
}

// Whether the user may make new files in a folder (by the effective user,
// as the save's own calls are checked).
bool takesNewFiles(const QString& folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Where the backup of a file rewritten in place goes: the backup folder
// (the subfolder when it exists, else beside the file) when it takes new
// files. Empty for none.
QString inPlaceBackupFolder(const BackupSettings& settings, const QString& path)
{
    const QString folder = Backups(settings).searchFolder(path);
    return takesNewFiles(folder) ? folder : QString();
}

// The question before a file is rewritten where it is (status InPlaceOnly
// or OwnerNotKept), with where its backup would go.
SaveResult askInPlace(SaveResult result, SaveResult::Status status, const SaveRequest& request,
    const BackupSettings& settings)
{
    const bool backupWanted = request.backup && QFileInfo(result.path).size() > 0;
    result.inPlaceBackupFolder = backupWanted ? inPlaceBackupFolder(settings, result.path) : QString();
    result.inPlaceWithoutBackup = backupWanted && result.inPlaceBackupFolder.isEmpty();
    result.status = status;
    return result;
}

// The steps after the file holds the new content: the document's attribute
// word, old generations pruned, the file as written.
SaveResult finishSaved(SaveResult result, const SaveRequest& request, const BackupOutcome& backup,
    const BackupSettings& settings)
{
    FileAttributes::write(result.path, request.attributes);
    if (backup.made && settings.numbered)
        Backups(settings).prune(result.path, backup.folder, backup.backup);
    result.stamp = FileStamp::of(result.path);
    result.status = SaveResult::Saved;
    return result;
}

// The file's other names that a save would part from it: its hard links
// but its own backups.
int otherNames(const QString& path, const BackupSettings& settings)
{
    const int links = StagedFile::otherLinks(path);
    return links > 0 ? links - int(Backups(settings).backupsThatAreTheFile(path).size()) : 0;
}

// Whether the file at path holds anything but bytes.
bool holdsOtherContent(const QString& path, const QByteArray& bytes)
{
    const RegularFile::ReadResult file = RegularFile::read(path, bytes.size());
    return file.status != RegularFile::ReadResult::Read || file.bytes != bytes;
}

bool changedOnDisk(const SaveRequest& request, const QString& target)
{
    return request.expected && !request.allowChangedOnDisk && request.expected->changedOnDisk(FileStamp::of(target));
}

QString describe(const UnencodableChar& c)
{
    const uint code = c.character.size() == 2 ? QChar::surrogateToUcs4(c.character.at(0), c.character.at(1))
                                               : c.character.at(0).unicode();
    return QStringLiteral("  %1 行 %2 桁目: 「%3」 (U+%4)")
        .arg(c.line)
        .arg(c.column)
        .arg(c.character)
        .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

}  // namespace

QString SaveResult::message() const
{
    switch (status) {
    case Saved:
        return QString();
    case ChangedOnDisk:
        return QStringLiteral("%1\nは、読み込んだ後（または前回の保存の後）に他のソフトで変更されています。\n"
                              "上書き保存すると、他のソフトでの変更は失われます。")
            .arg(path);
    case Unencodable: {
        QStringList lines;
        for (const UnencodableChar& c : unencodable.listed)
            lines << describe(c);
        const QString count = unencodable.count > 0
            ? QStringLiteral("%1 文字%2").arg(unencodable.count).arg(unencodable.countIsLowerBound ? QStringLiteral("以上") : QString())
            : QStringLiteral("いくつか");
        return QStringLiteral("%1\nには文字コード %2 で保存できない文字が %3 あります。\n%4\n保存すると、これらの文字は失われます。")
            .arg(path, Codesets::name(format.codeset), count, lines.join(QLatin1Char('\n')));
    }
    case OtherContent:
        return QStringLiteral("%1 は既にあります。").arg(path);
    case ReadOnlyFile:
        return QStringLiteral("%1\nは読み取り専用のファイルです（書き込みの許可がありません）。").arg(path);
    case HardLinked:
        return StagedFile::otherLinksWarning(path, otherLinks);
    case InPlaceOnly:
    case OwnerNotKept: {
        QString text = status == InPlaceOnly
            ? QStringLiteral("%1\nのあるフォルダには、新しいファイルを作る権限がありません。\n"
                             "保存する内容を別のファイルに書いてから置き換えることができないため、")
                  .arg(path)
            : QStringLiteral("%1\nの所有者とグループを、保存する内容を書いた別のファイルに引き継げません。\n"
                             "そのファイルで置き換えると所有者やグループが変わってしまうため、")
                  .arg(path);
        text += QStringLiteral("このファイルを直接書き換えることになります。"
                               "途中で失敗すると、ファイルが書きかけの内容で残るおそれがあります。");
        if (inPlaceWithoutBackup)
            text += QStringLiteral("\nこのフォルダにはバックアップも作れません。バックアップなしで保存します。");
        else if (!inPlaceBackupFolder.isEmpty())
            text += QStringLiteral("\nバックアップはフォルダ\n%1\nに作ります。").arg(inPlaceBackupFolder);
        return text;
    }
    case AttributesNotKept:
        return QStringLiteral("%1\nの拡張属性を保存後のファイルに引き継げません:\n  %2\n"
                              "保存すると、これらの属性は失われます。")
            .arg(path, attributesNotKept.join(QStringLiteral("\n  ")));
    case Undecodable:
        return QStringLiteral("%1\nには読み込んだときに読めなかったバイトが %2 バイトあり、"
                              "U+FFFD (\uFFFD) に置き換えて表示しています。\n"
                              "保存すると、元のバイトは U+FFFD に置き換わります。")
            .arg(path)
            .arg(undecodedBytes);
    case MixedLineBreaks:
        return path + QLatin1Char('\n') + mixedLineBreaks.mixedFinding(format.lineBreak);
    case BackupFailed:
        return backup.message();
    case InvalidEncoding:
        return QStringLiteral("%1\nを保存できませんでした。\n文字コード (%2) または改行コード (%3) の指定が正しくありません。\n編集内容はまだ保存されていません。")
            .arg(path, Codesets::name(format.codeset), LineBreaks::name(format.lineBreak));
    case WriteFailed:
        if (partlyWritten) {
            QString text = QStringLiteral("%1\nを保存できませんでした。\n%2\n"
                                          "ファイルは途中まで書き換えられ、内容が壊れているおそれがあります。"
                                          "編集内容はまだ保存されていません。")
                               .arg(path, detail);
            if (!backupPath.isEmpty())
                text += QStringLiteral("\n元の内容はバックアップ\n%1\nにあります。").arg(backupPath);
            return text;
        }
        {
            QString text = QStringLiteral("%1\nを保存できませんでした。\n%2\nファイルは変更されていません。編集内容はまだ保存されていません。")
                               .arg(path, detail);
            if (!backupPath.isEmpty())
                text += QStringLiteral("\nこの保存で作ったバックアップ\n%1\nは残っています。").arg(backupPath);
            return text;
        }
    }
    return QString();
}

QString SaveResult::question() const
{
    switch (status) {
    case OtherContent:
        return message() + QStringLiteral("\n置き換えますか？");
    case ReadOnlyFile:
        return message() + QStringLiteral("\n上書き保存しますか？");
    case HardLinked:
    case Unencodable:
    case Undecodable:
    case MixedLineBreaks:
    case AttributesNotKept:
        return message() + QStringLiteral("\nこのまま保存しますか？");
    case BackupFailed:
        return message() + QStringLiteral("\nバックアップを作らずに保存しますか？");
    case InPlaceOnly:
    case OwnerNotKept:
        return message() + QStringLiteral("\nファイルを直接書き換えて保存しますか？");
    case ChangedOnDisk:
        return message()
            + QStringLiteral("\n\nはい: 上書き保存します。\n"
                             "いいえ: 保存せずにファイルを読み直します（現在の編集内容はバックアップに保存します）。\n"
                             "キャンセル: 保存しません。");
    default:
        return QString();
    }
}

bool SaveResult::asksToSaveAnyway() const
{
    // Every question but the one about another program's change is a
    // Yes/No question to save anyway.
    return status != ChangedOnDisk && !question().isEmpty();
}

QString SaveResult::reason() const
{
    return status == WriteFailed ? detail : message();
}

SaveRequest SaveResult::allowAnyway(SaveRequest request) const
{
    switch (status) {
    case OtherContent:
        request.allowReplacing = true;
        break;
    case ReadOnlyFile:
        request.allowReadOnly = true;
        break;
    case HardLinked:
        request.allowBreakingLinks = true;
        break;
    case Unencodable:
        request.allowUnencodable = true;
        break;
    case Undecodable:
        request.allowReplacement = true;
        break;
    case MixedLineBreaks:
        request.allowOneLineBreak = true;
        break;
    case AttributesNotKept:
        request.allowAttributeLoss = true;
        break;
    case BackupFailed:
        request.backup = false;
        break;
    case InPlaceOnly:
    case OwnerNotKept:
        request.allowInPlace = true;
        break;
    default:
        break;
    }
    return request;
}

DocumentWriter::FileSave DocumentWriter::unasked()
{
    return [](const SaveRequest& request) { return DocumentWriter().save(request); };
}

DocumentWriter::DocumentWriter(const BackupSettings& settings)
    : m_settings(settings)
{
}

bool DocumentWriter::validEncoding(TextFormat format)
{
    return Codesets::codec(format.codeset) != nullptr;
}

QString DocumentWriter::documentText(const QTextDocument* document)
{
    QString text;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

QByteArray DocumentWriter::encode(const QString& text, TextFormat format)
{
    if (!validEncoding(format))
        return QByteArray();
    return encodeConverted(withLineBreaks(text, format.lineBreak), format.codeset);
}

UnencodableReport DocumentWriter::findUnencodable(const QString& text, TextFormat format)
{
    if (!validEncoding(format))
        return UnencodableReport();
    const QString converted = withLineBreaks(text, format.lineBreak);
    return checkReadBack(text, converted, encodeConverted(converted, format.codeset), format.codeset);
}

SaveResult DocumentWriter::save(const SaveRequest& request) const
{
    SaveResult result;
    result.format = request.format;
    result.path = request.path;
    if (!request.bytes && !validEncoding(request.format)) {
        result.status = SaveResult::InvalidEncoding;
        return result;
    }
    if (request.newFileOnly)
        return saveNewFile(request, result);
    int unresolved = 0;
    const QString target = StagedFile::resolveLinks(request.path, &unresolved);
    if (target.isEmpty()) {
        result.detail = StagedFile::describeError(unresolved);
        return result;
    }
    result.path = target;

    // Held to the end of this save: another save of the file, in this
    // program or the other one, cannot fall between the check for a change
    // below and the commit.
    SaveLock lock(result.path);
    if (lock.lock(SaveLock::TimeoutMs) == SaveLock::Status::Busy) {
        result.detail = QStringLiteral("ほかのプログラムがこのファイルを保存しています。しばらくしてから保存し直してください。");
        return result;
    }

    const QFileInfo before(result.path);
    if (before.isDir()) {
        result.detail = StagedFile::describeError(EISDIR);
        return result;
    }
    // What the previous file's write permission says is kept: the rename
    // below would otherwise replace a file that the user may not write.
    const FileAttributes::WriteAccess access = FileAttributes::writeAccess(result.path);
    if (access == FileAttributes::WriteAccess::Denied) {
        result.detail = QStringLiteral("書き込み禁止のファイルです。");
        return result;
    }

    // First: whether to write at all comes before how.
    if (changedOnDisk(request, result.path)) {
        result.status = SaveResult::ChangedOnDisk;
        return result;
    }
    if (request.bytes && request.askBeforeReplacing && !request.allowReplacing && before.exists()
        && holdsOtherContent(result.path, *request.bytes)) {
        result.status = SaveResult::OtherContent;
        return result;
    }
    if (access == FileAttributes::WriteAccess::ReadOnlyBits && !request.allowReadOnly) {
        result.status = SaveResult::ReadOnlyFile;
        return result;
    }
    // A folder the user may not add files to takes no staged copy: the file
    // there can only be rewritten where it is.
    const bool closedFolder = before.exists() && !takesNewFiles(before.absolutePath());
    if (closedFolder && !request.allowInPlace)
        return askInPlace(result, SaveResult::InPlaceOnly, request, m_settings);
    // A copy of another user's file would give it this user's name: the
    // file can keep its owner only by being rewritten where it is.
    const bool ownerNotKept = before.exists() && !closedFolder && StagedFile::ownerCannotBeKept(result.path);
    if (ownerNotKept && !request.allowInPlace)
        return askInPlace(result, SaveResult::OwnerNotKept, request, m_settings);
    const bool inPlace = closedFolder || ownerNotKept;
    // The rename gives this name a new file: the file's other names would
    // keep the old content without a word. (Rewritten in place, the file
    // keeps all its names.) Names that a save of it cut short left are no
    // such names: its staged second name goes first, and its backup under
    // the backup name is this save's backup.
    if (!inPlace)
        StagedFile::removeLeftovers(result.path);
    const int otherLinks = inPlace ? 0 : otherNames(result.path, m_settings);
    if (otherLinks > 0 && !request.allowBreakingLinks) {
        result.otherLinks = otherLinks;
        result.status = SaveResult::HardLinked;
        return result;
    }

    if (request.undecodedBytes > 0 && !request.allowReplacement) {
        result.undecodedBytes = request.undecodedBytes;
        result.status = SaveResult::Undecodable;
        return result;
    }
    if (request.untoldMixedLineBreaks && !request.allowOneLineBreak) {
        result.mixedLineBreaks = *request.untoldMixedLineBreaks;
        result.status = SaveResult::MixedLineBreaks;
        return result;
    }

    const QString converted = request.bytes ? QString() : withLineBreaks(request.text, request.format.lineBreak);
    const QByteArray bytes = request.bytes ? *request.bytes : encodeConverted(converted, request.format.codeset);
    if (!request.bytes && !request.allowUnencodable) {
        result.unencodable = checkReadBack(request.text, converted, bytes, request.format.codeset);
        if (result.unencodable.any()) {
            result.status = SaveResult::Unencodable;
            return result;
        }
    }

    if (inPlace)
        return saveInPlace(request, bytes, result);

    StagedFile staged(result.path);
    if (!staged.open()) {
        result.detail = staged.errorText();
        return result;
    }
    // Where the system refuses the owner all the same (even to root).
    if (staged.ownerNotKept()) {
        staged.discard();
        if (!request.allowInPlace)
            return askInPlace(result, SaveResult::OwnerNotKept, request, m_settings);
        return saveInPlace(request, bytes, result);
    }
    if (!staged.attributesNotCopied().isEmpty() && !request.allowAttributeLoss) {
        result.attributesNotKept = staged.attributesNotCopied();
        result.status = SaveResult::AttributesNotKept;
        return result;
    }
    const bool addBits = request.newFileBits != 0 && !before.exists();
    if ((addBits && !staged.addPermissions(mode_t(request.newFileBits))) || !staged.write(bytes) || !staged.finish()) {
        result.detail = staged.errorText();
        return result;
    }
    // Again just before the file is replaced: the writing may have taken
    // a while.
    if (changedOnDisk(request, result.path)) {
        result.status = SaveResult::ChangedOnDisk;
        return result;
    }

    BackupOutcome backup;
    if (request.backup && before.exists() && before.size() > 0) {
        backup = Backups(m_settings).backup(result.path);
        if (!backup.made) {
            result.status = SaveResult::BackupFailed;
            result.backup = backup;
            return result;
        }
        result.backupPath = backup.backup;
    }

    if (!staged.commit()) {
        // The previous file never left its name. This save's backup is
        // taken back; one that cannot be, or that replaced an earlier one,
        // stays and is named; one made before this save is not this save's.
        result.detail = staged.errorText();
        if (backup.madeEarlier || Backups::takeBack(backup))
            result.backupPath.clear();
        return result;
    }
    return finishSaved(result, request, backup, m_settings);
}

// A file under a name that holds nothing: the name is taken as it is, and
// whatever appears there meanwhile stays (the commit keeps it).
SaveResult DocumentWriter::saveNewFile(const SaveRequest& request, SaveResult result) const
{
    result.path = QFileInfo(request.path).absoluteFilePath();
    const QByteArray bytes = encode(request.text, request.format);
    if (!request.allowUnencodable) {
        result.unencodable = findUnencodable(request.text, request.format);
        if (result.unencodable.any()) {
            result.status = SaveResult::Unencodable;
            return result;
        }
    }
    StagedFile staged(result.path);
    if (QFileInfo(result.path).exists() || QFileInfo(result.path).isSymLink()) {
        result.detail = StagedFile::describeError(EEXIST);
        return result;
    }
    if (!staged.open() || !staged.write(bytes) || !staged.finish() || !staged.commit(StagedFile::Existing::Keep)) {
        result.detail = staged.errorText();
        return result;
    }
    return finishSaved(result, request, BackupOutcome(), m_settings);
}

// The file is rewritten where it is, after the user agreed (InPlaceOnly).
// A backup, when one can be made, is a copy: a hard link would be
// rewritten with the file.
SaveResult DocumentWriter::saveInPlace(const SaveRequest& request, const QByteArray& bytes, SaveResult result) const
{
    if (changedOnDisk(request, result.path)) {
        result.status = SaveResult::ChangedOnDisk;
        return result;
    }
    BackupOutcome backup;
    if (request.backup && QFileInfo(result.path).size() > 0 && !inPlaceBackupFolder(m_settings, result.path).isEmpty()) {
        backup = Backups(m_settings).backup(result.path, Backups::Way::Copy);
        if (!backup.made) {
            result.status = SaveResult::BackupFailed;
            result.backup = backup;
            return result;
        }
        result.backupPath = backup.backup;
    }
    InPlaceFile file(result.path);
    if (!file.write(bytes)) {
        result.detail = file.errorText();
        result.partlyWritten = file.touched();
        if (!result.partlyWritten && Backups::takeBack(backup))
            result.backupPath.clear();
        return result;
    }
    return finishSaved(result, request, backup, m_settings);
}

SaveResult DocumentWriter::saveBuffer(const QString& path, const QString& text, TextFormat format)
{
    SaveResult result;
    result.path = path;
    result.format = format;
    if (!validEncoding(format)) {
        result.status = SaveResult::InvalidEncoding;
        return result;
    }
    StagedFile staged(path);
    if (!staged.open() || !staged.write(encode(text, format)) || !staged.commit()) {
        result.detail = staged.errorText();
        return result;
    }
    result.stamp = FileStamp::of(path);
    result.status = SaveResult::Saved;
    return result;
}

#pragma once

// Turns a document back into a file: line breaks of the chosen kind, the
// codec of the codeset with a byte-order mark for the "Bom" entries, a
// backup of the previous file, the file's permission bits and the
// document's attribute word.
//
// A save never loses data. The new content is written and flushed to a
// file beside the target first; only then does the previous file get its
// backup name as well (a hard link, or a copy), and the new one is renamed
// into place. At every moment the file's name holds the previous content or
// the new one, whole; a backup that a failed rename leaves is taken back.
// Nothing is written when another program changed the file since the
// document read or wrote it, when the file is read-only by its bits, when it
// has other hard links (the rename gives the name a new file; the other
// names keep the old one), when characters would be lost to the codec, when
// line breaks of several kinds the user was not told about would become
// one, when its extended attributes cannot be carried over, when no backup
// could be made, or when its folder takes no new file or a new file cannot
// take its owner and group, so that the file can only be rewritten where it
// is (a failure half-way then leaves it cut short), unless the request
// allows it: the caller asks the user
// (SaveResult::question()) and saves again with the matching switch.
//
// The caller keeps the document modified unless the result is saved().

#include "core/settings/fileattributes.h"
#include "core/text/filestamp.h"
#include "core/text/linebreaktally.h"
#include "core/text/textformat.h"
#include "core/settings/backups.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextDocument;

// One character that the codec cannot write so that it reads back.
struct UnencodableChar {
    int position = 0;  // index in the document's text ("\n" line ends)
    int line = 0;      // from 1
    int column = 0;    // from 1, in UTF-16 units of the line
    QString character; // one code point (two units for a surrogate pair)
};

// The characters of a text that would not come back after a save and a
// load in the codeset. Only the first few are listed.
struct UnencodableReport {
    static constexpr int MaxListed = 10;

    int count = 0;             // characters found
    bool countIsLowerBound = false;  // the search stopped early; there are more
    QList<UnencodableChar> listed;   // the first MaxListed of them

    bool any() const { return count > 0 || countIsLowerBound; }
};

struct SaveRequest {
    QString path;            // the file; a symbolic link is written through
    QString text;            // the document's text, lines ended by "\n"
    TextFormat format{Codeset::Default, LineBreak::LF};
    bool backup = false;     // a document save: back up an existing non-empty file first
    // A new file only: the name must hold nothing yet. A link there is not
    // followed and a file there is not replaced (WriteFailed, EEXIST).
    bool newFileOnly = false;
    bool allowUnencodable = false;  // the user agreed to lose unencodable characters
    // Bytes of the file that did not decode when it was read; the text holds
    // U+FFFD for them, which a save would write in their place.
    qint64 undecodedBytes = 0;
    bool allowReplacement = false;  // the user agreed to write U+FFFD for them
    // The file's line breaks, when they were of more than one kind and the
    // user has not been told that a save writes them all as one.
    std::optional<LineBreakTally> untoldMixedLineBreaks;
    bool allowOneLineBreak = false;  // the user agreed to write them all as format's
    uint attributes = FileAttributes::Normal;  // the document's attribute word
    // A save of the document to its own file: the file as the document last
    // read or wrote it. A file on disk that no longer matches was changed
    // by another program and is not overwritten without allowChangedOnDisk.
    std::optional<FileStamp> expected;
    bool allowChangedOnDisk = false;  // the user agreed to overwrite that change
    bool allowReadOnly = false;       // the user agreed to write a file without write bits
    bool allowBreakingLinks = false;  // the user agreed to part the name from its other links
    bool allowAttributeLoss = false;  // the user agreed to lose extended attributes
    bool allowInPlace = false;        // the user agreed to rewrite the file where it is
    // Bytes written as they stand, for a file that is no document (a key
    // macro, a PDF, a launcher): text and format are not used, and nothing
    // is asked about characters or line breaks. Every other question is.
    std::optional<QByteArray> bytes;
    // Permission bits that a new file gets besides the default ones; a file
    // already there keeps its own.
    uint newFileBits = 0;
    // A file of other content at the name is not replaced unasked
    // (OtherContent) without allowReplacing.
    bool askBeforeReplacing = false;
    bool allowReplacing = false;
};

struct SaveResult {
    enum Status {
        Saved,            // the file holds the text
        ChangedOnDisk,    // nothing written: another program changed the file
        OtherContent,     // nothing written: the name holds a file of other content
        ReadOnlyFile,     // nothing written: the file has no write permission bit
        HardLinked,       // nothing written: the file has other hard links
        Unencodable,      // nothing written: characters would be lost (unencodable)
        Undecodable,      // nothing written: bytes that did not decode would become U+FFFD
        MixedLineBreaks,  // nothing written: untold line breaks of several kinds would become one
        AttributesNotKept,  // nothing written: extended attributes would be lost
        BackupFailed,     // nothing written: the previous file could not be backed up
        // nothing written: no new file can be made in the file's folder, so
        // the file could only be rewritten in place
        InPlaceOnly,
        // nothing written: a new file cannot take the file's owner and group,
        // so the file could only be rewritten in place
        OwnerNotKept,
        InvalidEncoding,  // nothing written: this Qt has no codec for the code
        WriteFailed,      // nothing replaced (but see partlyWritten): the file could not be written
    };

    Status status = WriteFailed;
    QString path;          // the file written or meant (a link's target)
    TextFormat format{Codeset::Default, LineBreak::LF};
    QString backupPath;    // the backup this save made, if any
    FileStamp stamp;       // Saved: the file as written
    UnencodableReport unencodable;
    qint64 undecodedBytes = 0;  // Undecodable: from the request
    LineBreakTally mixedLineBreaks;  // MixedLineBreaks: from the request
    BackupOutcome backup;  // BackupFailed: what was tried
    int otherLinks = 0;    // HardLinked: the file's other names
    QStringList attributesNotKept;  // AttributesNotKept: their names
    // InPlaceOnly, OwnerNotKept: where the backup would go (the backup
    // folder, when it takes files), and whether a backup is wanted that
    // cannot be made.
    QString inPlaceBackupFolder;
    bool inPlaceWithoutBackup = false;
    QString detail;        // WriteFailed: the reason
    // WriteFailed while the file was rewritten in place: it may hold part
    // of the new content (the previous content is in backupPath, if any).
    bool partlyWritten = false;

    bool saved() const { return status == Saved; }
    // A Japanese text for a critical box (every status but Saved).
    QString message() const;
    // For OtherContent, ReadOnlyFile, HardLinked, Unencodable, Undecodable,
    // MixedLineBreaks, AttributesNotKept, BackupFailed, InPlaceOnly and
    // OwnerNotKept: the Yes/No question whether to save anyway (No is the
    // safe answer). Yes means: send the request again with allowReplacing, allowReadOnly,
    // allowBreakingLinks, allowUnencodable, allowReplacement,
    // allowOneLineBreak, allowAttributeLoss, with backup switched off, or
    // with allowInPlace (allowAnyway()).
    // For ChangedOnDisk: the Yes/No/Cancel question whether to overwrite
    // (Yes: again with allowChangedOnDisk), read the file again instead
    // (No) or leave both as they are (Cancel).
    QString question() const;
    // Whether the status is one of those Yes/No questions.
    bool asksToSaveAnyway() const;
    // Why nothing was written, for a writer that words its own failure: the
    // system's reason of a failed write, else message().
    QString reason() const;
    // The request to send again after a Yes to such a question.
    SaveRequest allowAnyway(SaveRequest request) const;
};

class DocumentWriter
{
public:
    // How the writers of files that are no documents (key macros, PDF,
    // launchers) have their file written: the window passes one that asks
    // the save's questions (AskingSave::ask); unasked() answers them all No.
    using FileSave = std::function<SaveResult(const SaveRequest&)>;
    static FileSave unasked();

    explicit DocumentWriter(const BackupSettings& settings = BackupSettings::current());

    // The file writer of a document (and of a copy of it, with backup off).
    SaveResult save(const SaveRequest& request) const;

    // A compare file: the text written as it stands in the codeset and line
    // break, no backup, attributes or check for unencodable characters. A
    // link at the path is replaced, not followed.
    static SaveResult saveBuffer(const QString& path, const QString& text, TextFormat format);

    // The document's text as the writer takes it: the blocks joined with
    // "\n", every other character as it stands (QTextDocument::toPlainText
    // would turn no-break spaces into spaces and line separators into line
    // breaks).
    static QString documentText(const QTextDocument* document);

    // The bytes of a text: "\n" turned into the line break, encoded, a
    // byte-order mark in front for the "Bom" entries. Empty for a code
    // without a codec.
    static QByteArray encode(const QString& text, TextFormat format);

    // The characters of text ("\n" line ends) that would not read back from
    // encode()'s bytes.
    static UnencodableReport findUnencodable(const QString& text, TextFormat format);

    static bool validEncoding(TextFormat format);

private:
    SaveResult saveNewFile(const SaveRequest& request, SaveResult result) const;
    SaveResult saveInPlace(const SaveRequest& request, const QByteArray& bytes, SaveResult result) const;

    BackupSettings m_settings;
};

#pragma once

// Replaces a file without ever leaving it half written. The new content goes
// into a fresh file beside the target, is flushed to the disk and closed, and
// only then takes the target's name in one rename. Until commit() the target
// is untouched, so any failure on the way (disk full, no permission, folder
// gone) leaves it as it was.
//
// The target name is taken as it is: a symbolic link of that name is
// replaced by the new file, never followed. Callers that mean to write a
// link's target resolve the link first (resolveLinks). Anything else that
// is not a regular file (a folder, a FIFO, a device) is refused.
//
// Where the file system allows, the staged file has no name while it is
// written (O_TMPFILE): a save killed half-way leaves nothing behind. It gets
// a name beside the target (name + ".tavrin-" + six letters or digits) only
// for the rename, and on file systems without unnamed files for the whole
// save. The save writes a StagedRecord of the copy before an unnamed copy
// is named, and right after a named one is made, before any content: the
// record proves the copy its own, so a copy that a killed save left is
// removed by the next save or opening of that file, and a file of the
// user's is never taken for one, whatever its name. (A named copy killed in
// the moment between its making and its record stays, empty.)

#include "core/settings/stagedrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class StagedFile
{
public:
    explicit StagedFile(const QString& target);
    // Removes the staged file when it was not committed.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the staged file in the target's folder, after removing the
    // copies that earlier saves of the target left (removeLeftovers).
    // Refuses a target that is a folder, a FIFO, a device or a socket. When
    // the target exists, the staged file gets its permission bits, its
    // extended attributes, and its owner and group where the system allows;
    // a new file gets the default bits (the process's umask applies).
    bool open();
    // Writes all bytes, or fails.
    bool write(const QByteArray& bytes);
    // Flushes the content to the disk and, for a named copy, closes the
    // file. A full disk often shows only here.
    bool finish();
    // Names an unnamed copy, then renames the staged file onto the target
    // (after finish()).
    bool commit();
    // Removes the staged file; the target stays as it was.
    void discard();

    const QString& target() const { return m_target; }
    // Whether the copy is written without a name (after open()).
    bool unnamed() const { return m_unnamed; }
    // The system's error number of the step that failed, 0 when none did;
    // EINVAL for a target that is not a regular file.
    int error() const { return m_error; }
    // A Japanese reason for the failure, with the system's text.
    QString errorText() const;

    // The target's extended attributes that the staged file could not take
    // (the file system or the user's rights refuse them); empty when all
    // were carried over. Set by open().
    const QStringList& attributesNotCopied() const { return m_attributesNotCopied; }

    // A Japanese reason for a system error number; for an error without
    // one, the number and the system's own text in brackets.
    static QString describeError(int errnum);

    // Removes the staged copies of target that saves killed half-way left
    // behind: only those their records prove (StagedRecord). Returns how
    // many went.
    static int removeLeftovers(const QString& target);

    // The file a path names: the final target of a chain of symbolic links
    // (which may not exist yet), or the path itself; absolute. Empty for a
    // loop of links.
    static QString resolveLinks(const QString& path);

    // Whether open() tries an unnamed copy first (on by default). Off, every
    // save takes the named way that file systems without unnamed files need.
    static void setUnnamedCopies(bool enabled);

private:
    bool fail(int errnum);
    bool openUnnamed(const QByteArray& folder, mode_t mode);
    bool openNamed(mode_t mode);
    bool nameUnnamed();
    void copyAttributes(const QByteArray& from);

    QString m_target;
    QByteArray m_staged;  // the copy's name, once it has one
    StagedIdentity m_identity;  // the copy's, for the record and discard()
    bool m_haveIdentity = false;
    StagedRecord m_record;
    int m_fd = -1;
    QStringList m_attributesNotCopied;
    int m_error = 0;
    bool m_notRegular = false;  // refused: the target is not a regular file
    bool m_unnamed = false;
    bool m_synced = false;
    bool m_committed = false;
};

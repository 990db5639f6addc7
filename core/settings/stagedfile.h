#pragma once

// Replaces a file without ever leaving it half written. The new content goes
// into a fresh file beside the target, is flushed to the disk and closed, and
// only then takes the target's name in one rename. Until commit() the target
// is untouched, so any failure on the way (disk full, no permission, folder
// gone) leaves it as it was.
//
// The target name is taken as it is: a symbolic link of that name is
// replaced by the new file, never followed. Callers that mean to write a
// link's target resolve the link first.
//
// The staged file is named after the target (name + ".tavrin-" + six
// letters or digits) and locked while its save runs, so that a copy left
// behind by a save that never finished (the program was killed) can be told
// from one in use and removed by the next save of that file.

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
    // copies that earlier saves of the target left (removeLeftovers). When
    // the target exists, the staged file gets its permission bits, its
    // extended attributes, and its owner and group where the system allows;
    // a new file gets the default bits (the process's umask applies).
    bool open();
    // Writes all bytes, or fails.
    bool write(const QByteArray& bytes);
    // Flushes the content to the disk and closes the file. A full disk
    // often shows only here.
    bool finish();
    // Renames the staged file onto the target (after finish()).
    bool commit();
    // Removes the staged file; the target stays as it was.
    void discard();

    const QString& target() const { return m_target; }
    // The staged file's own name while it is open or finished, not committed.
    const QString& stagedPath() const { return m_staged; }
    // The system's error number of the step that failed, 0 when none did.
    int error() const { return m_error; }
    // A Japanese reason for the failure, with the system's text.
    QString errorText() const { return describeError(m_error); }

    // The target's extended attributes that the staged file could not take
    // (the file system or the user's rights refuse them); empty when all
    // were carried over. Set by open().
    const QStringList& attributesNotCopied() const { return m_attributesNotCopied; }

    // A Japanese reason for a system error number; for an error without
    // one, the number and the system's own text in brackets.
    static QString describeError(int errnum);

    // Removes the staged copies of target that no running save holds: only
    // regular files of the current user in the target's folder whose names
    // follow the staged-name pattern of this target. Returns how many went.
    static int removeLeftovers(const QString& target);

private:
    bool fail(int errnum);
    bool createLocked(const QString& name, mode_t mode);
    void copyAttributes(const QByteArray& from);
    void releaseLock();

    QString m_target;
    QString m_staged;
    int m_fd = -1;
    // A second descriptor of the staged file that holds its lock until the
    // file is renamed or removed (m_fd is closed before the rename).
    int m_lockFd = -1;
    QStringList m_attributesNotCopied;
    int m_error = 0;
    bool m_committed = false;
};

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

#include <QByteArray>
#include <QString>

class StagedFile
{
public:
    explicit StagedFile(const QString& target);
    // Removes the staged file when it was not committed.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the staged file in the target's folder. When the target
    // exists, the staged file gets its permission bits, and its owner and
    // group where the system allows; a new file gets the default bits (the
    // process's umask applies).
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

    // A Japanese reason for a system error number; for an error without
    // one, the number and the system's own text in brackets.
    static QString describeError(int errnum);

private:
    bool fail(int errnum);

    QString m_target;
    QString m_staged;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
};

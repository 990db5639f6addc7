#pragma once

// Rewrites an existing file where it is: the writer of last resort for a
// file in a folder where no new file can be made, so that no copy can be
// staged beside it. The file keeps its owner, mode, attributes and other
// names, being the same file; but a failure half-way (a full disk, a file
// size limit) leaves it holding part of the new content, which is why the
// caller asks the user first. Every system call is checked.

#include <QByteArray>
#include <QString>

class InPlaceFile
{
public:
    explicit InPlaceFile(const QString& target);

    // Writes bytes over the file from its start, cuts it to their length
    // and flushes it to the disk. Refuses anything but a regular file.
    bool write(const QByteArray& bytes);

    // Whether the file was changed before a failure: it may be cut short or
    // hold a mix of the new and the previous content.
    bool touched() const { return m_touched; }
    // The system's error number of the step that failed, 0 when none did.
    int error() const { return m_error; }
    // A Japanese reason for the failure.
    QString errorText() const;

private:
    bool fail(int errnum);

    QString m_target;
    int m_error = 0;
    bool m_notRegular = false;
    bool m_touched = false;
};

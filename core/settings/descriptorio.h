#pragma once

// Whole reads and writes on an open file descriptor, for the small files
// the writers keep beside their work (records of staged copies and work
// folders, copies in a work folder).

#include <QByteArray>

namespace DescriptorIo {

// Writes every byte; 0, or the system's error number of the write that
// failed (ENOSPC for one that takes nothing).
int writeAll(int fd, const QByteArray& bytes);

// Reads to the end, or until more than limit bytes are read (which shows
// the file is longer than any the reader takes).
QByteArray readUpTo(int fd, qint64 limit);

// Whether the name (not followed, if a link) holds the very file open at fd:
// a lock taken on a file that was renamed away or removed meanwhile locks
// nothing any longer.
bool nameHolds(const QByteArray& name, int fd);

}  // namespace DescriptorIo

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

}  // namespace DescriptorIo

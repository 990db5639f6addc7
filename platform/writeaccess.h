#pragma once

// The one rule of read-only for both programs, the stand-in for the
// Windows read-only attribute: a file without any write permission bit is
// read-only for every user, root included, as is a file the user may not
// write. Document saves ask before writing such a file; the ini writers
// leave it as it is.

#include <QString>

namespace Platform {

// How far the running user may write an existing file.
enum class WriteAccess {
    Missing,     // no file (or it cannot be queried)
    Writable,    // not read-only
    // Read-only by its bits (no one has a write bit), yet this process may
    // write it: root.
    ReadOnlyBits,
    Denied,      // the user may not write it
};

// The access to the file path names (a link is followed).
WriteAccess writeAccess(const QString& path);

inline bool isReadOnly(WriteAccess access)
{
    return access == WriteAccess::ReadOnlyBits || access == WriteAccess::Denied;
}

}  // namespace Platform

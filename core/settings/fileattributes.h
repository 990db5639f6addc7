#pragma once

// The documents' file attribute word, the way the editor records it at load
// and puts it back after a save. On this system the attribute bits stand for
// permission bits: read-only means no write permission bit, or not writable
// by the user; a name that starts with "." is hidden. The other bits of the
// word are only carried.

#include "platform/writeaccess.h"

#include <QString>

namespace FileAttributes {

constexpr uint ReadOnly = 0x01;
constexpr uint Hidden = 0x02;
constexpr uint Archive = 0x20;
// The word of a new document and of an ordinary file.
constexpr uint Normal = Archive;
// The answer for a file that cannot be queried (all bits set).
constexpr uint Invalid = 0xFFFFFFFFu;

// The one rule of read-only, shared with the ini writers of both programs.
using Platform::WriteAccess;
using Platform::writeAccess;
using Platform::isReadOnly;

// The word of an existing file: Archive, with ReadOnly by the rule above and
// Hidden for a dot name; Invalid when there is no file.
uint read(const QString& path);

// Puts the word back on a file just written: with ReadOnly the file loses
// its write permission bits; otherwise its bits are left as they are (the
// writer already kept the previous file's). False when the bits could not
// be changed.
bool write(const QString& path, uint attributes);

}  // namespace FileAttributes

#pragma once

// Reading only regular files. A FIFO, a device or a socket under the name of
// a settings, key, language or document file would block its reader for good
// or never end; such a file is refused with a message that names it.

#include <QString>

class QFile;

namespace RegularFile {

enum class OpenResult {
    Opened,
    Missing,     // nothing at the path
    NotRegular,  // a FIFO, device, socket or folder
    Failed,      // no permission, or another error of the system
};

// True when something that is not a regular file (after links) stands at
// the path. A missing path is not refused.
bool refused(const QString& path);

// Opens the path read-only into file when it is a regular file. The check
// and the open are one: a FIFO swapped in between cannot block the open.
OpenResult open(QFile& file, const QString& path);

// The Japanese message for a refused path.
QString refusal(const QString& path);

}  // namespace RegularFile

#pragma once

// Handing a file or an address to the desktop's opener, the stand-in for
// the shell's "open" of a document. The desktop answers only whether some
// program took it; when none did, the result says which kind of program
// is missing, in the same words wherever the user asked for it.

#include "platform/shellexecute.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace Platform {

struct DesktopOpenRequest {
    QUrl url;
    // What the user asked for, named in the first line of the message
    // ("操作説明"); empty: the message starts with the missing program.
    QString subject;
};

// Opens request.url with the desktop's default program
// (QDesktopServices::openUrl). Started when a program took it; otherwise
// StartFailed with the message: "<subject>を開けませんでした。", which
// program is missing, and the file or address.
LaunchResult openWithDesktop(const DesktopOpenRequest& request);

// Test hook: answers in place of the desktop. An empty function restores
// the desktop's opener.
using DesktopOpener = std::function<bool(const QUrl&)>;
void setDesktopOpener(DesktopOpener opener);

}  // namespace Platform

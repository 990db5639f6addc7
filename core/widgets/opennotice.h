#pragma once

// What the user is told when a file, an address or a program could not be
// opened (Platform::openWithDesktop, Platform::shellExecuteOpen): the
// result's message in a warning box, and the same in the program's log.

#include "platform/shellexecute.h"

#include <QString>

class QWidget;

namespace OpenNotice {

// Tells a failed result over parent; nothing when it opened.
void show(QWidget* parent, const QString& title, const Platform::LaunchResult& result);

}  // namespace OpenNotice

#pragma once

// What the user is told of an ini write that did not store everything
// (IniWriteResult), the same way by every caller of both programs. A
// failure is told each time. A file the user made read-only is left as it
// is at every write, by the user's choice: that is told once a session for
// each file.

#include "core/settings/inifile.h"

#include <QString>

class QWidget;

namespace IniWriteNotice {

// The text to tell, naming each file; empty when there is nothing to tell.
// The read-only files it tells of are not told again.
QString text(const IniWriteResult& result);

// Tells text() in a message box over parent: a critical one for a failure,
// an information for read-only files alone.
void show(QWidget* parent, const QString& title, const IniWriteResult& result);

}  // namespace IniWriteNotice

#pragma once

// The program's one logging category. Its debug lines (what was opened,
// handed over, recorded) are off unless the user turns them on:
//   QT_LOGGING_RULES="tavrin.debug=true" tavrin ...
// Its warnings about real failures are always shown.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(tavrinLog)

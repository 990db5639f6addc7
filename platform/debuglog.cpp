#include "platform/debuglog.h"

// Messages below warnings are off by default.
Q_LOGGING_CATEGORY(tavrinLog, "tavrin", QtWarningMsg)

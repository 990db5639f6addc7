#pragma once

// The settings that code detection and file loading read, at the values
// their tests are written against (the keys' defaults), whatever an earlier
// test function changed.

#include "core/settings/settings.h"

inline void useDetectionTestSettings()
{
    Settings* s = Settings::Instance();
    s->codechksize = 8192;
    s->newfile_codeset = 1;
    s->newfile_lb = 2;
    s->newfile_detectsize = 2048;
    s->maxFileSize = 50;
}

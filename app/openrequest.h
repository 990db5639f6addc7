#pragma once

// What the window loads into a tab and where the cursor goes once the text
// is in.

#include "core/text/textformat.h"

#include <QString>

#include <optional>

struct OpenRequest {
    QString path;
    std::optional<TextFormat> format;  // nothing: detect the file's format
    int line = 1;    // from 1; line 1 of a new tab takes the file-history place
    int column = 1;  // display column
    bool editLock = false;
    bool focusEditor = true;  // the filled tab's editor takes the keyboard focus
    QString doneNote;  // told in the status bar once the text is in, for the load time
};

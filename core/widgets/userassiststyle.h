#pragma once

#include <QColor>
#include <QFont>

// Default colours and the font of the help windows. The editor takes them
// from its settings record; mekkel builds one from its own record.
struct UserAssistStyle {
    QColor borderColor;
    QColor backColor;
    QColor textColor;
    QFont font;

    // "assistWinBorderColor", "assistWinBackColor", "assistWinTextColor" and
    // the help font of the editor's settings.
    static UserAssistStyle fromSettings();
};

/*
 * Copies the colours and font from the shared settings record, so later changes there do not alter
 * a style already built.
 */
#include "core/widgets/userassiststyle.h"

#include "core/settings/settings.h"

UserAssistStyle UserAssistStyle::fromSettings()
{
    const Settings* settings = Settings::Instance();
    UserAssistStyle style;
    style.borderColor = settings->assistWinBorderColor;
    style.backColor = settings->assistWinBackColor;
    style.textColor = settings->assistWinTextColor;
    style.font = settings->font_assit;
    return style;
}

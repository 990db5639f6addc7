/*
 * Logs a failed launch, then tells the user in a warning box.
 */
#include "core/widgets/opennotice.h"

#include "core/widgets/prompt.h"
#include "platform/debuglog.h"

namespace OpenNotice {

void show(QWidget* parent, const QString& title, const Platform::LaunchResult& result)
{
    if (!result.failed())
        return;
    // Line breaks become spaces to keep one failure on one log line.
    qCWarning(tavrinLog).noquote() << QString(result.message).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Prompt::warning(parent, title, result.message);
}

}  // namespace OpenNotice

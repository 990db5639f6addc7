/*
 * Forwards a tool's text prompt to InputDialog, supplying appDir from the shared settings.
 */
#include "tools/wordinput.h"

#include "core/settings/settings.h"
#include "search/inputdialog.h"

namespace WordInput {

bool Ask(QWidget* parent, const QString& title, const QString& historyName, QString& text)
{
    // The argument order differs from Ask: text goes before title and historyName.
    return InputDialog::InputWord(parent, text, title, historyName, Settings::Instance()->appDir);
}

}  // namespace WordInput

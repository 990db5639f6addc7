#include "tools/wordinput.h"

#include "core/widgets/prompt.h"

#include <QInputDialog>

namespace WordInput {

bool Ask(QWidget* parent, const QString& title, const QString& historyName, QString& text)
{
    Q_UNUSED(historyName);
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(title);
    dialog.setTextValue(text);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

}  // namespace WordInput

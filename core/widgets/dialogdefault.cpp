#include "core/widgets/dialogdefault.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

bool isCancel(QPushButton* button)
{
    auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
    return box && box->buttonRole(button) == QDialogButtonBox::RejectRole;
}

}  // namespace

void DialogDefault::pressOnReturn(QDialog* dialog, QPushButton* ok)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button == ok)
            continue;
        button->setDefault(false);
        // With no OK, a Cancel that may take the focus would be made the
        // default when the dialog is shown.
        button->setAutoDefault(ok && isCancel(button));
    }
    if (ok) {
        ok->setAutoDefault(true);
        ok->setDefault(true);
    }
}

void DialogDefault::pressOnReturn(QDialog* dialog, QDialogButtonBox* buttons)
{
    pressOnReturn(dialog, buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr);
}

void DialogDefault::pressNothingOnReturn(QDialog* dialog)
{
    pressOnReturn(dialog, static_cast<QPushButton*>(nullptr));
}

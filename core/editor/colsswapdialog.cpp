/*
 * Collects the two strings of a swap and remembers them. The constructor loads both histories and
 * the state of the end group from Settings, and Run writes them back after OK. The caller learns
 * from an empty end that the group was off.
 */
#include "core/editor/colsswapdialog.h"

#include "core/settings/historylimits.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "ui_colsswapdialog.h"

#include <QLineEdit>

ColsSwapDialog::ColsSwapDialog(QWidget* parent) : QDialog(parent), ui(new Ui::ColsSwapDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("ColsSwapDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const Settings* s = Settings::Instance();
    setComboItems(ui->cbox_moji, s->swaphist);
    setComboItems(ui->cbox_endmoji, s->swapendhist);
    ui->cbox_moji->setFont(s->font_inp);
    // A combo box has a line edit only while it is editable, so the pointer is tested first.
    if (ui->cbox_moji->lineEdit())
        ui->cbox_moji->lineEdit()->setFont(s->font_inp);
    ui->cbox_endmoji->setFont(s->font_inp);
    ui->cbox_endmoji->setFocus();
    // The later setFocus wins, so typing starts in the centre field.
    ui->cbox_moji->setFocus();
    ui->grpSwapEnd->setChecked(s->swapend);
}

ColsSwapDialog::~ColsSwapDialog()
{
    delete ui;
}

bool ColsSwapDialog::Run(QString& centre, QString& end, QWidget* parent)
{
    ColsSwapDialog dialog(parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    Settings* s = Settings::Instance();
    centre = dialog.ui->cbox_moji->currentText();
    addHistory(s->swaphist, centre, HistoryLimits::ColumnText);
    if (dialog.ui->grpSwapEnd->isChecked()) {
        end = dialog.ui->cbox_endmoji->currentText();
        addHistory(s->swapendhist, end, HistoryLimits::ColumnText);
        s->swapend = true;
    } else {
        // Clearing drops whatever the caller passed in; the end history is left alone, so earlier
        // entries are offered again next time.
        end.clear();
        s->swapend = false;
    }
    return true;
}

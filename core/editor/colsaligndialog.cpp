/*
 * Takes the text at which column mode aligns its lines, with its choices kept in the shared
 * settings: the constructor loads the history and the repeat flag, and OK stores them again and
 * fills what Text() and Repeat() return.
 */
#include "core/editor/colsaligndialog.h"

#include "core/settings/historylimits.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/dialogdefault.h"
#include "ui_colsaligndialog.h"

#include <QLineEdit>

ColsAlignDialog::ColsAlignDialog(QWidget* parent) : QDialog(parent), ui(new Ui::ColsAlignDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("ColsAlignDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const Settings* s = Settings::Instance();
    setComboItems(ui->cbox_moji, s->mojihist);
    ui->cbox_moji->setFont(s->font_inp);
    if (ui->cbox_moji->lineEdit())
        ui->cbox_moji->lineEdit()->setFont(s->font_inp);
    ui->cbox_moji->setFocus();
    ui->chk_loop->setChecked(s->cols_chk_loop);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ColsAlignDialog::onAccepted);
}

ColsAlignDialog::~ColsAlignDialog()
{
    delete ui;
}

// setupUi binds this slot by its name, so button and slot must be renamed together. The line feed
// stands for the line end in the aligning code.
void ColsAlignDialog::on_btnAlignLineEnd_clicked()
{
    emit ColsAlign(QStringLiteral("\n"));
}

void ColsAlignDialog::onAccepted()
{
    Settings* s = Settings::Instance();
    m_text = ui->cbox_moji->currentText();
    m_repeat = ui->chk_loop->isChecked();
    addHistory(s->mojihist, m_text, HistoryLimits::ColumnText);
    s->cols_chk_loop = m_repeat;
}

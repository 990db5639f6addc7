/*
 * Turns button clicks into signals and leaves the area itself to whoever is connected, while the
 * line count passes through Settings between openings.
 */
#include "core/editor/colsselectdialog.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "ui_colsselectdialog.h"

ColsSelectDialog::ColsSelectDialog(QWidget* parent) : QDialog(parent), ui(new Ui::ColsSelectDialog)
{
    ui->setupUi(this);
    // Every button here acts at once on the area; Return presses none.
    DialogDefault::pressNothingOnReturn(this);
    setObjectName(QStringLiteral("ColsSelectDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->sb_line->setValue(Settings::Instance()->cols_sb_line);
}

ColsSelectDialog::~ColsSelectDialog()
{
    // Saved on destruction and not on a click, so the count is kept however the dialog was closed;
    // it must be read before ui goes.
    Settings::Instance()->cols_sb_line = ui->sb_line->value();
    delete ui;
}

void ColsSelectDialog::on_btnChange_clicked()
{
    emit ClosAreaChange(ui->sb_line->value());
}

void ColsSelectDialog::on_btnClose_clicked()
{
    emit ColsSelectDialogClose();
    close();
}

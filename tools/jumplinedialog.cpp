/*
 * Popup runs the dialog: the constructor fills the form from the mode and the preset value, and
 * the field is read back only after OK.
 */
#include "tools/jumplinedialog.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "ui_jumplinedialog.h"

JumpLineDialog::JumpLineDialog(Mode mode, int value, QWidget* parent) : QDialog(parent), ui(new Ui::JumpLineDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("JumpLineDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont font = Settings::Instance()->font_inp;
    setFont(font);
    ui->lineEdit->setFont(font);
    setWindowTitle(mode == LineNumber ? QStringLiteral("Jump Line") : QStringLiteral("折り返し"));
    ui->label->setText(mode == LineNumber ? QStringLiteral("行番号") : QStringLiteral("桁位置"));
    ui->lineEdit->setText(QString::number(value));
    // Selected and focused, so that typing replaces the preset.
    ui->lineEdit->selectAll();
    ui->lineEdit->setFocus();
}

JumpLineDialog::~JumpLineDialog()
{
    delete ui;
}

bool JumpLineDialog::Popup(Mode mode, int& value, QWidget* parent)
{
    JumpLineDialog dialog(mode, value, parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    // Text that is no whole number, or one beyond the range of int, gives 0, as toInt is called
    // without its ok flag.
    value = dialog.ui->lineEdit->text().trimmed().toInt();
    return true;
}

/*
 * Shows one form for two kinds of number entry. The constructor relabels the fields for the mode
 * and fills them from the caller's values, and Read turns them back into a Values. Run joins the
 * two and writes to the caller's values only after OK, so a cancel leaves them as they were.
 */
#include "core/editor/colsnumberdialog.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "ui_colsnumberdialog.h"

ColsNumberDialog::ColsNumberDialog(Mode mode, const Values& values, QWidget* parent)
    : QDialog(parent), ui(new Ui::ColsNumberDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("ColsNumberDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (mode == Serial) {
        setWindowTitle(QStringLiteral("連番挿入"));
        ui->lblValue->setText(QStringLiteral("初期値"));
        ui->lblStep->setText(QStringLiteral("ステップ数"));
        ui->lblKeta->setText(QStringLiteral("桁数"));
        ui->le_init->setText(QString::number(values.start));
        ui->chk_zero->setChecked(values.zero);
    } else {
        setWindowTitle(QStringLiteral("加算挿入"));
        ui->lblValue->setText(QStringLiteral("加算数"));
        ui->lblStep->setText(QStringLiteral("全桁数"));
        ui->lblKeta->setText(QStringLiteral("小数点桁"));
        // The 'g' format with six significant digits drops trailing zeros, so an addend of 0.5
        // shows as 0.5 and not as 0.500000.
        ui->le_init->setText(QString::number(values.addend, 'g', 6));
        ui->chk_zero->hide();
    }
    ui->le_step->setText(QString::number(values.step));
    ui->sb_keta->setValue(values.digits);
    const QFont font = Settings::Instance()->font_inp;
    ui->le_init->setFont(font);
    ui->le_step->setFont(font);
    ui->sb_keta->setFont(font);
    ui->le_init->setFocus();
    ui->le_init->selectAll();
}

ColsNumberDialog::~ColsNumberDialog()
{
    delete ui;
}

ColsNumberDialog::Values ColsNumberDialog::Read() const
{
    Values v;
    // The same text is parsed twice because Read does not know the mode: "2.5" gives start 0 and
    // addend 2.5, while "3" gives 3 for both.
    v.start = ui->le_init->text().toInt();
    v.addend = ui->le_init->text().toDouble();
    v.step = ui->le_step->text().toInt();
    v.digits = ui->sb_keta->value();
    v.zero = ui->chk_zero->isChecked();
    return v;
}

bool ColsNumberDialog::Run(Mode mode, Values& values, QWidget* parent)
{
    ColsNumberDialog dialog(mode, values, parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    values = dialog.Read();
    return true;
}

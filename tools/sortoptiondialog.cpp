#include "tools/sortoptiondialog.h"

#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/prompt.h"
#include "tools/keyfields.h"
#include "tools/linepresets.h"
#include "ui_sortoptiondialog.h"

SortOptionDialog::SortOptionDialog(QWidget* parent) : QDialog(parent), ui(new Ui::SortOptionDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("SortOptionDialog"));
    KeyFields::Prepare(this, ui->cb_name, {ui->le_key1, ui->le_len1, ui->le_key2, ui->le_len2, ui->le_key3, ui->le_len3});
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SortOptionDialog::onOk);
    const Settings* s = Settings::Instance();
    setComboItems(ui->cb_name, LinePresets::Names(s->sort_history, LinePresets::SortTail));
    ui->cb_name->setEditText(s->sort_sort_name);
    ui->le_key1->setText(QString::number(s->sort_sort_key1));
    ui->le_len1->setText(QString::number(s->sort_sort_len1));
    ui->le_key2->setText(QString::number(s->sort_sort_key2));
    ui->le_len2->setText(QString::number(s->sort_sort_len2));
    ui->le_key3->setText(QString::number(s->sort_sort_key3));
    ui->le_len3->setText(QString::number(s->sort_sort_len3));
    ui->chk_order1->setChecked(s->sort_sort_order1);
    ui->chk_order2->setChecked(s->sort_sort_order2);
    ui->chk_order3->setChecked(s->sort_sort_order3);
    ui->chk_case->setChecked(s->sort_sort_case);
    ui->cb_name->setFocus();
}

SortOptionDialog::~SortOptionDialog()
{
    delete ui;
}

void SortOptionDialog::on_cb_name_currentIndexChanged(int index)
{
    const QStringList& list = Settings::Instance()->sort_history;
    if (index < 0 || index >= list.size())
        return;
    const LinePresets::SortPreset p = LinePresets::DecodeSort(list.at(index));
    ui->cb_name->setEditText(p.name);
    ui->le_key1->setText(QString::number(p.options.keys[0].start));
    ui->le_len1->setText(QString::number(p.options.keys[0].length));
    ui->le_key2->setText(QString::number(p.options.keys[1].start));
    ui->le_len2->setText(QString::number(p.options.keys[1].length));
    ui->le_key3->setText(QString::number(p.options.keys[2].start));
    ui->le_len3->setText(QString::number(p.options.keys[2].length));
    ui->chk_order1->setChecked(p.options.descending[0]);
    ui->chk_order2->setChecked(p.options.descending[1]);
    ui->chk_order3->setChecked(p.options.descending[2]);
    ui->chk_case->setChecked(p.options.ignoreCase);
}

void SortOptionDialog::onOk()
{
    if (KeyFields::Check(this, {ui->le_key1, ui->le_len1, ui->le_key2, ui->le_len2, ui->le_key3, ui->le_len3}))
        accept();
}

void SortOptionDialog::Store()
{
    Settings* s = Settings::Instance();
    s->sort_sort_name = ui->cb_name->currentText();
    s->sort_sort_key1 = KeyFields::Number(ui->le_key1);
    s->sort_sort_len1 = KeyFields::Number(ui->le_len1);
    s->sort_sort_key2 = KeyFields::Number(ui->le_key2);
    s->sort_sort_len2 = KeyFields::Number(ui->le_len2);
    s->sort_sort_key3 = KeyFields::Number(ui->le_key3);
    s->sort_sort_len3 = KeyFields::Number(ui->le_len3);
    s->sort_sort_order1 = ui->chk_order1->isChecked();
    s->sort_sort_order2 = ui->chk_order2->isChecked();
    s->sort_sort_order3 = ui->chk_order3->isChecked();
    s->sort_sort_case = ui->chk_case->isChecked();
    LineTools::SortOptions o;
    o.keys = {{{s->sort_sort_key1, s->sort_sort_len1}, {s->sort_sort_key2, s->sort_sort_len2},
        {s->sort_sort_key3, s->sort_sort_len3}}};
    o.descending = {{s->sort_sort_order1, s->sort_sort_order2, s->sort_sort_order3}};
    o.ignoreCase = s->sort_sort_case;
    LinePresets::Push(s->sort_history, s->sort_sort_name, LinePresets::EncodeSort(s->sort_sort_name, o),
        LinePresets::SortTail);
}

bool SortOptionDialog::Popup(QWidget* parent)
{
    SortOptionDialog dialog(parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    dialog.Store();
    return true;
}

/*
 * Edits the options of the sort, which live in the settings record; no sorting is done here. The
 * constructor shows the stored options, and choosing a preset only refills the fields. After OK,
 * which passes only when the key fields pass their check, Popup calls Store to write the fields
 * into the record and the preset history. A cancelled dialog therefore leaves both as they were.
 */
#include "tools/sortoptiondialog.h"

#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "tools/keyfields.h"
#include "tools/linepresets.h"
#include "ui_sortoptiondialog.h"

SortOptionDialog::SortOptionDialog(QWidget* parent) : QDialog(parent), ui(new Ui::SortOptionDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("SortOptionDialog"));
    KeyFields::Prepare(this, ui->cb_name, KeyFieldList());
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SortOptionDialog::onOk);
    const Settings* s = Settings::Instance();
    setComboItems(ui->cb_name, LinePresets::Names(s->sort_history, LinePresets::SortTail));
    // Set after the list is filled, so that the stored name replaces whatever text the filling
    // leaves.
    ui->cb_name->setEditText(s->sort_sort_name);
    KeyFields::Show(KeyFieldList(),
        {{{s->sort_sort_key1, s->sort_sort_len1}, {s->sort_sort_key2, s->sort_sort_len2}, {s->sort_sort_key3, s->sort_sort_len3}}});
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

// The order is the contract with KeyFields, which knows the fields by position alone: start before
// length, key 1 to key 3. Swapping two entries would mix up the values when they are shown and
// read.
QList<QLineEdit*> SortOptionDialog::KeyFieldList() const
{
    return {ui->le_key1, ui->le_len1, ui->le_key2, ui->le_len2, ui->le_key3, ui->le_len3};
}

void SortOptionDialog::on_cb_name_currentIndexChanged(int index)
{
    const QStringList& list = Settings::Instance()->sort_history;
    // The index is taken as a place in the history itself; -1, for no current item, leaves the
    // fields alone.
    if (index < 0 || index >= list.size())
        return;
    const LinePresets::SortPreset p = LinePresets::DecodeSort(list.at(index));
    ui->cb_name->setEditText(p.name);
    KeyFields::Show(KeyFieldList(), p.options.keys);
    ui->chk_order1->setChecked(p.options.descending[0]);
    ui->chk_order2->setChecked(p.options.descending[1]);
    ui->chk_order3->setChecked(p.options.descending[2]);
    ui->chk_case->setChecked(p.options.ignoreCase);
}

void SortOptionDialog::onOk()
{
    if (KeyFields::Check(this, KeyFieldList()))
        accept();
}

// Call it only after an accepted dialog, since it reads the key fields without checking them
// again. A start of 5 and a length of 3 in the first pair become sort_sort_key1 = 5 and
// sort_sort_len1 = 3.
void SortOptionDialog::Store()
{
    Settings* s = Settings::Instance();
    s->sort_sort_name = ui->cb_name->currentText();
    const KeyFields::Keys keys = KeyFields::Read(KeyFieldList());
    s->sort_sort_key1 = keys[0].start;
    s->sort_sort_len1 = keys[0].length;
    s->sort_sort_key2 = keys[1].start;
    s->sort_sort_len2 = keys[1].length;
    s->sort_sort_key3 = keys[2].start;
    s->sort_sort_len3 = keys[2].length;
    s->sort_sort_order1 = ui->chk_order1->isChecked();
    s->sort_sort_order2 = ui->chk_order2->isChecked();
    s->sort_sort_order3 = ui->chk_order3->isChecked();
    s->sort_sort_case = ui->chk_case->isChecked();
    // The preset is built from the values just stored, so the history entry and the current
    // options agree.
    LineTools::SortOptions o;
    o.keys = keys;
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

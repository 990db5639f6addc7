/*
 * Edits the key options shared by the three runs Uniq, UnUniq and Only. Fields are filled from the
 * settings record or from a chosen preset, and go back to the record and its history only through
 * Store, which Popup calls after an accepted dialog. The run number picks the window title and
 * nothing else, so options entered for one run are offered for the other two as well.
 */
#include "tools/uniqoptiondialog.h"

#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "tools/keyfields.h"
#include "tools/linepresets.h"
#include "ui_uniqoptiondialog.h"

UniqOptionDialog::UniqOptionDialog(int uniqno, QWidget* parent) : QDialog(parent), ui(new Ui::UniqOptionDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("unpqOptionDialog"));
    static const char* const titles[] = {"Uniq Option", "UnUniq Option", "Only Option"};
    // The numbers 0 to 2 match LineTools::Kind from Uniq to Only. The range test guards the array:
    // Sort (-1) or Contain (3) would index outside it and gets an empty title instead.
    setWindowTitle(uniqno >= 0 && uniqno <= 2 ? QString::fromLatin1(titles[uniqno]) : QString());
    KeyFields::Prepare(this, ui->cb_name, KeyFieldList());
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &UniqOptionDialog::onOk);
    const Settings* s = Settings::Instance();
    setComboItems(ui->cb_name, LinePresets::Names(s->uniq_history, LinePresets::UniqTail));
    ui->cb_name->setEditText(s->uniq_uniq_name);
    KeyFields::Show(KeyFieldList(),
        {{{s->uniq_uniq_key1, s->uniq_uniq_len1}, {s->uniq_uniq_key2, s->uniq_uniq_len2}, {s->uniq_uniq_key3, s->uniq_uniq_len3}}});
    ui->chk_case->setChecked(s->uniq_uniq_case);
    ui->cb_name->setFocus();
}

UniqOptionDialog::~UniqOptionDialog()
{
    delete ui;
}

// Start and length alternate, key by key; Show and Read both rely on this order, so a new field
// order must suit both.
QList<QLineEdit*> UniqOptionDialog::KeyFieldList() const
{
    return {ui->le_key1, ui->le_len1, ui->le_key2, ui->le_len2, ui->le_key3, ui->le_len3};
}

void UniqOptionDialog::on_cb_name_currentIndexChanged(int index)
{
    const QStringList& list = Settings::Instance()->uniq_history;
    if (index < 0 || index >= list.size())
        return;
    // The preset goes into the fields alone. The settings keep their old values until OK, so
    // trying out presets and then cancelling changes nothing.
    const LinePresets::UniqPreset p = LinePresets::DecodeUniq(list.at(index));
    ui->cb_name->setEditText(p.name);
    KeyFields::Show(KeyFieldList(), p.options.keys);
    ui->chk_case->setChecked(p.options.ignoreCase);
}

void UniqOptionDialog::onOk()
{
    // With a failed check accept is not called, which keeps unchecked keys from reaching Store.
    if (KeyFields::Check(this, KeyFieldList()))
        accept();
}

void UniqOptionDialog::Store()
{
    Settings* s = Settings::Instance();
    s->uniq_uniq_name = ui->cb_name->currentText();
    const KeyFields::Keys keys = KeyFields::Read(KeyFieldList());
    s->uniq_uniq_key1 = keys[0].start;
    s->uniq_uniq_len1 = keys[0].length;
    s->uniq_uniq_key2 = keys[1].start;
    s->uniq_uniq_len2 = keys[1].length;
    s->uniq_uniq_key3 = keys[2].start;
    s->uniq_uniq_len3 = keys[2].length;
    s->uniq_uniq_case = ui->chk_case->isChecked();
    LineTools::UniqOptions o;
    o.keys = keys;
    o.ignoreCase = s->uniq_uniq_case;
    // The name is stored with the options, and the history is changed in place in the settings
    // record, where the next dialog finds it.
    LinePresets::Push(s->uniq_history, s->uniq_uniq_name, LinePresets::EncodeUniq(s->uniq_uniq_name, o),
        LinePresets::UniqTail);
}

bool UniqOptionDialog::Popup(int uniqno, QWidget* parent)
{
    UniqOptionDialog dialog(uniqno, parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    dialog.Store();
    return true;
}

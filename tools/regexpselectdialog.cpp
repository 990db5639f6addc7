/*
 * Lets the user pick or type a named search pattern with its replacement, and keeps a history of
 * them. The constructor loads the stored entries and the values used last and fills the fields;
 * choosing a name in the list splits its entry back into the fields. Popup drives the whole run:
 * it shows the dialog, where onOk refuses unusable input, then reads the fields, moves the entry
 * to the front of the history and saves. On cancel neither the file nor the caller's strings
 * change.
 */
#include "tools/regexpselectdialog.h"

#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/prompt.h"
#include "ui_regexpselectdialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

namespace {

// Stands between the three parts of an entry, which are found again by splitting at it. A name
// "a/;/b" with pattern "x" would come back as name "a", pattern "b" and replacement "x", so onOk
// refuses the separator in each part.
const QString Separator = QStringLiteral("/;/");

QString patternFile()
{
    return Settings::Instance()->appDir + QStringLiteral("pattern.ini");
}

}  // namespace

RegexpSelectDialog::RegexpSelectDialog(QWidget* parent) : QDialog(parent), ui(new Ui::RegexpSelectDialog)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setObjectName(QStringLiteral("RegexpSelectDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &RegexpSelectDialog::onOk);
    LoadPatterns();
    const QFont font = Settings::Instance()->font_inp;
    setFont(font);
    ui->cb_name->setFont(font);
    if (ui->cb_name->lineEdit())
        ui->cb_name->lineEdit()->setFont(font);
    ui->le_before->setFont(font);
    ui->le_after->setFont(font);
    QStringList names;
    for (const QString& entry : patterns) {
        const QString name = entry.section(Separator, 0, 0);
        if (!name.isEmpty())
            names.append(name);
    }
    if (!names.isEmpty())
        setComboItems(ui->cb_name, names);
    // The last used values go in after the list is filled, since a change of the list's index runs
    // the slot below, which overwrites all three fields.
    ui->cb_name->setEditText(lastName);
    ui->le_before->setText(lastBefore);
    ui->le_after->setText(lastAfter);
    ui->cb_name->setFocus();
}

RegexpSelectDialog::~RegexpSelectDialog()
{
    delete ui;
}

// When the file may not be read, the history and the last values stay empty and the dialog opens
// blank.
void RegexpSelectDialog::LoadPatterns()
{
    if (!IniFile::mayRead(patternFile()))
        return;
    QSettings ini(patternFile(), QSettings::IniFormat);
    patterns = ini.value(QStringLiteral("Pattern/history")).toStringList();
    lastName = ini.value(QStringLiteral("Pattern/name")).toString();
    lastBefore = ini.value(QStringLiteral("Pattern/before")).toString();
    lastAfter = ini.value(QStringLiteral("Pattern/after")).toString();
}

bool RegexpSelectDialog::SavePatterns()
{
    IniFile::WriteOptions options;
    options.utf8 = false;
    // The four keys must stay the same as those in LoadPatterns, or the values are lost at the
    // next start.
    const IniWriteResult result = IniFile::write(patternFile(), options, [this](QSettings& ini) {
        ini.setValue(QStringLiteral("Pattern/history"), patterns);
        ini.setValue(QStringLiteral("Pattern/name"), lastName);
        ini.setValue(QStringLiteral("Pattern/before"), lastBefore);
        ini.setValue(QStringLiteral("Pattern/after"), lastAfter);
    });
    IniWriteNotice::show(this, windowTitle(), result);
    return result.ok();
}

// Connected by its name in setupUi, so renaming the slot or the combo box would cut the link
// without a compile error. The index is -1 when no item is current.
void RegexpSelectDialog::on_cb_name_currentIndexChanged(int index)
{
    if (index < 0 || index >= patterns.size())
        return;
    const QStringList parts = patterns.at(index).split(Separator);
    // value() gives an empty string for a part that is not there, so an entry "n/;/abc" fills the
    // name and the pattern and clears the replacement.
    ui->cb_name->setEditText(parts.value(0));
    ui->le_before->setText(parts.value(1));
    ui->le_after->setText(parts.value(2));
}

void RegexpSelectDialog::onOk()
{
    const QString name = ui->cb_name->currentText();
    const QString before = ui->le_before->text();
    const QString after = ui->le_after->text();
    if (name.isEmpty() || before.isEmpty()) {
        Prompt::warning(this, windowTitle(), QStringLiteral("パターン名と検索文字列を入力してください。"));
        return;
    }
    // The separator of the stored entries cannot be part of them.
    if (name.contains(Separator) || before.contains(Separator) || after.contains(Separator)) {
        Prompt::warning(this, windowTitle(), QStringLiteral("パターン名・検索・置換に \"/;/\" は使えません。"));
        return;
    }
    accept();
}

QString RegexpSelectDialog::Entry(const QString& name, const QString& pattern, const QString& replacement)
{
    return name + Separator + pattern + Separator + replacement;
}

// The list runs from newest to oldest. Trimming comes after the insertion and takes from the end,
// so a 51st entry pushes out the oldest and the new one stays.
void RegexpSelectDialog::Push(QStringList& entries, const QString& name, const QString& entry)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).section(Separator, 0, 0) == name) {
            entries.removeAt(i);
            break;
        }
    }
    entries.insert(0, entry);
    while (entries.size() > 50)
        entries.removeLast();
}

bool RegexpSelectDialog::Popup(QString& pattern, QString& replacement, QWidget* parent)
{
    RegexpSelectDialog dialog(parent);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    const QString name = dialog.ui->cb_name->currentText();
    const QString before = dialog.ui->le_before->text();
    if (name.isEmpty() || before.isEmpty())
        return false;
    pattern = before;
    replacement = dialog.ui->le_after->text();
    dialog.lastName = name;
    dialog.lastBefore = pattern;
    dialog.lastAfter = replacement;
    Push(dialog.patterns, name, Entry(name, pattern, replacement));
    // A failed write is reported by SavePatterns and does not alter the result: the caller still
    // gets the pattern for this run.
    dialog.SavePatterns();
    return true;
}

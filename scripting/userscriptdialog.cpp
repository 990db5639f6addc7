/*
 * Lets the user edit the name, script file and shortcut of a command. Popup() runs the dialog
 * modally, and the OK handler accepts only when name and file are filled in. The on_..._clicked
 * slots are connected by setupUi() through their names, so renaming a button in the form or a slot
 * here breaks the link without a compile error.
 */
#include "scripting/userscriptdialog.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "core/widgets/windowminimum.h"
#include "dialogs/cmdkeydialog.h"
#include "ui_userscriptdialog.h"

#include <QDir>
#include <QFileInfo>

UserScriptDialog::UserScriptDialog(const QString& title, const QString& cmdName, const QString& scriptFile,
    const QString& shortcut, QWidget* parent)
    : QDialog(parent),
      ui(new Ui::UserScriptDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->btnOK);
    setWindowTitle(title);
    const QFont font = Settings::Instance()->font_inp;
    ui->le_cmdname->setFont(font);
    ui->le_scriptFileName->setFont(font);
    ui->le_shortcut->setFont(font);
    // Comes after the fonts are set, because they change the room the layout needs.
    WindowMinimum::fitToLayout(this);
    ui->le_cmdname->setText(cmdName);
    ui->le_scriptFileName->setText(scriptFile);
    ui->le_shortcut->setText(shortcut);
    // Routes the field's events through eventFilter(), where key presses become a shortcut.
    ui->le_shortcut->installEventFilter(this);
    ui->le_cmdname->setFocus();
}

UserScriptDialog::~UserScriptDialog()
{
    ui->le_shortcut->removeEventFilter(this);
}

bool UserScriptDialog::Popup(const QString& title, QString& cmdName, QString& scriptFile, QString& shortcut,
    QWidget* parent)
{
    UserScriptDialog dialog(title, cmdName, scriptFile, shortcut, parent);
    // On cancel the caller's three strings stay untouched, since they are written only after
    // acceptance.
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    cmdName = dialog.CmdName();
    scriptFile = dialog.ScriptFile();
    shortcut = dialog.Shortcut();
    return true;
}

QString UserScriptDialog::CmdName() const
{
    return ui->le_cmdname->text();
}

QString UserScriptDialog::ScriptFile() const
{
    return ui->le_scriptFileName->text();
}

QString UserScriptDialog::Shortcut() const
{
    return ui->le_shortcut->text();
}

QString UserScriptDialog::StoredScriptPath(const QString& chosen, const QString& appDir)
{
    const QString file = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const QString folder = QDir::cleanPath(QFileInfo(appDir).absoluteFilePath());
    // With the program folder "/p", "/p/script/a.js" is stored as "script/a.js". The added slash
    // keeps "/p2/a.js" from counting as inside, so it stays absolute.
    if (file.startsWith(folder + QLatin1Char('/')))
        return QDir(folder).relativeFilePath(file);
    return file;
}

bool UserScriptDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so the field does not also handle it as ordinary input.
    if (watched == ui->le_shortcut && CmdKeyDialog::captureKey(ui->le_shortcut, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void UserScriptDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void UserScriptDialog::on_btnOK_clicked()
{
    // The shortcut may be empty. After the message the dialog stays open with its entries kept.
    if (ui->le_cmdname->text().isEmpty() || ui->le_scriptFileName->text().isEmpty()) {
        Prompt::critical(this, QStringLiteral("コマンド設定エラー"), QStringLiteral("コマンド名とスクリプトファイル名は必ず必要です"));
        return;
    }
    accept();
}

void UserScriptDialog::on_toolButton_clicked()
{
    ui->le_shortcut->clear();
}

void UserScriptDialog::on_btnCancel_clicked()
{
    reject();
}

void UserScriptDialog::on_btnScriptPath_clicked()
{
    QString appDir = Settings::Instance()->appDir;
    if (appDir.endsWith(QLatin1Char('/')))
        appDir.chop(1);
    const QString chosen = Prompt::openFileName(this, tr("スクリプトファイルを選択してください"),
        appDir + QStringLiteral("/script"), tr("Javascript Files (*.js);;All Files (*)"));
    // An empty result means that nothing was chosen, and the field keeps its old path.
    if (!chosen.isEmpty())
        ui->le_scriptFileName->setText(StoredScriptPath(chosen, appDir));
}

#include "dialogs/cmdkeydialog.h"

#include "core/settings/keytext.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "core/widgets/windowminimum.h"
#include "ui_cmdkeydialog.h"

#include <QKeyEvent>
#include <QPointer>

CmdKeyDialog::CmdKeyDialog(const QString& title, const QString& name, const QString& shortcut, QWidget* parent)
    : QDialog(parent), ui(new Ui::CmdKeyDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->pushButton);
    WindowMinimum::fitToLayout(this);
    setWindowTitle(title);
    ui->le_cmdname->setText(name);
    ui->le_shortcut->setText(shortcut);
    ui->le_shortcut->setFocus(Qt::OtherFocusReason);
    ui->le_shortcut->installEventFilter(this);
}

CmdKeyDialog::~CmdKeyDialog()
{
    // The form is released before the base class deletes the widgets; a
    // late event of the field (focus out) must not reach the filter then.
    ui->le_shortcut->removeEventFilter(this);
}

bool CmdKeyDialog::Run(const QString& title, QString& name, QString& shortcut, QWidget* parent)
{
    QPointer<CmdKeyDialog> dialog = new CmdKeyDialog(title, name, shortcut, parent);
    const bool accepted = Prompt::exec(dialog) == QDialog::Accepted && dialog;
    if (accepted) {
        name = dialog->name();
        shortcut = dialog->shortcut();
    }
    delete dialog;
    return accepted;
}

bool CmdKeyDialog::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

QString CmdKeyDialog::name() const
{
    return ui->le_cmdname->text();
}

QString CmdKeyDialog::shortcut() const
{
    return ui->le_shortcut->text();
}

// Every key pressed in the shortcut field is captured, Tab and Escape
// included, but for Return and keypad Enter alone: the line edit leaves them
// to the dialog, whose default button is OK.
bool CmdKeyDialog::captureKey(QLineEdit* field, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter comes with the keypad modifier.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return false;
        // A key without a code of its own (some input-method and dead keys)
        // has no key text: it must not wipe the key captured so far.
        const bool noCode = key->key() == 0 || key->key() == Qt::Key_unknown;
        if (!noCode && !isModifierKey(key->key()))
            field->setText(keyEventToText(key));
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool CmdKeyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->le_shortcut && captureKey(ui->le_shortcut, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CmdKeyDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void CmdKeyDialog::on_pushButton_clicked()
{
    accept();
}

void CmdKeyDialog::on_toolButton_clicked()
{
    ui->le_shortcut->clear();
}

#pragma once

// Edits one user-script binding: its command name (shown in the menu), its
// script file and its shortcut, which the user presses in the shortcut line.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class UserScriptDialog;
}

class UserScriptDialog : public QDialog
{
    Q_OBJECT

public:
    UserScriptDialog(const QString& title, const QString& cmdName, const QString& scriptFile, const QString& shortcut,
        QWidget* parent);
    ~UserScriptDialog() override;

    // Runs the dialog; on OK the three texts go back into the arguments and
    // the result is true. A script file chosen inside the program folder is
    // given relative to it.
    static bool Popup(const QString& title, QString& cmdName, QString& scriptFile, QString& shortcut, QWidget* parent);

    QString CmdName() const;
    QString ScriptFile() const;
    QString Shortcut() const;

    // The text that stands for a chosen script file: relative to the
    // program folder when it lies inside it, else the full path.
    static QString StoredScriptPath(const QString& chosen, const QString& appDir);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_toolButton_clicked();
    void on_btnCancel_clicked();
    void on_btnScriptPath_clicked();

private:
    std::unique_ptr<Ui::UserScriptDialog> ui;
};

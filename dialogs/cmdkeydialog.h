#pragma once

// The key-capture dialog of the options dialog's command-key page: the user
// presses the key combination to assign, and may edit the name text shown
// beside it. Return or keypad Enter ends it with the key captured so far.

#include <QDialog>
#include <QString>

class QLineEdit;

#include <memory>

namespace Ui {
class CmdKeyDialog;
}

class CmdKeyDialog : public QDialog
{
    Q_OBJECT

public:
    CmdKeyDialog(const QString& title, const QString& name, const QString& shortcut, QWidget* parent = nullptr);
    ~CmdKeyDialog() override;

    // Runs the dialog modally. When the user confirms it, name and shortcut
    // receive the two texts of the dialog and the result is true; otherwise
    // both stay as they were.
    static bool Run(const QString& title, QString& name, QString& shortcut, QWidget* parent = nullptr);

    // The keys that only modify another key: pressed alone they capture
    // nothing. Besides Shift, Control, Meta and Alt these are the keys that
    // X11 reports under their own codes (AltGr, Super, Hyper, mode switch).
    static bool isModifierKey(int key);

    // The key capture of a shortcut field, for the event filter of its
    // dialog: a key press (other than a modifier alone) becomes the field's
    // text; key releases and shortcut events are swallowed. Return and
    // keypad Enter alone are not captured: they go on to the dialog, whose
    // OK ends it. True when the event was taken.
    static bool captureKey(QLineEdit* field, QEvent* event);

    QString name() const;
    QString shortcut() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButton_clicked();
    void on_toolButton_clicked();

private:
    std::unique_ptr<Ui::CmdKeyDialog> ui;
};

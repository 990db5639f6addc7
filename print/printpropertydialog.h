#pragma once

// The print settings dialog: print font, header and footer with their
// texts and rules, margins, line numbers and the two-column layout. It edits
// the settings record; the caller stores the print keys.

#include <QDialog>

class Settings;
namespace Ui {
class printPropertyDialog;
}

class printPropertyDialog : public QDialog
{
public:
    // Shows the values of the record.
    explicit printPropertyDialog(QWidget* parent, const Settings& settings);
    ~printPropertyDialog() override;

    // Writes the controls into the record. The print font takes the chosen
    // family and size and keeps its weight.
    void store(Settings& settings) const;

    // Runs the dialog on parent; on OK stores into the process's settings
    // record and returns true.
    static bool Popup(QWidget* parent);

private:
    Ui::printPropertyDialog* ui;
};

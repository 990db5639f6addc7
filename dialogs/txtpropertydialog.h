#pragma once

// The file property dialog: another character code and line break for the
// current document, optionally with the file read again in that code. It
// only shows and returns values; the window applies them.

#include "core/text/textformat.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class txtPropertyDialog;
}

class txtPropertyDialog : public QDialog
{
    Q_OBJECT

public:
    // What the dialog hands back when it was accepted.
    struct Choice {
        TextFormat format;
        bool reload = false;  // "再読み込み": read the file again in that format
    };

    // Runs the dialog on the document's format; the choice on OK or
    // "再読み込み", nothing when cancelled. A code the list does not offer
    // ("Default") comes back unchanged unless the user picks another.
    static std::optional<Choice> Popup(TextFormat format, QWidget* parent = nullptr);

    explicit txtPropertyDialog(TextFormat format, QWidget* parent = nullptr);
    ~txtPropertyDialog() override;

    Choice choice() const;

private slots:
    void on_pushButton_clicked();

private:
    std::unique_ptr<Ui::txtPropertyDialog> ui;
    Codeset m_codeset;  // the code the dialog was opened with
    bool m_reload = false;
};

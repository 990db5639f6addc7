#pragma once

// The file property dialog: another character code and line break for the
// current document, optionally with the file read again in that code. It
// only shows and returns values; the window applies them.

#include <QDialog>

#include <memory>

namespace Ui {
class txtPropertyDialog;
}

class txtPropertyDialog : public QDialog
{
    Q_OBJECT

public:
    // What the dialog hands back when it was accepted.
    struct Choice {
        int codeset = 0;    // index into codesetNames
        int lineBreak = 0;  // index into lineBreakNames, 0 to 2
        bool reload = false;
    };

    // Runs the dialog on the document's codeset and line break. On OK (or
    // "再読み込み", which sets reload) the three values are written and the
    // result is true; otherwise they stay as they were. The values handed
    // back are always valid: a codeset the list does not offer ("Default")
    // comes back unchanged unless the user picks another, and a line break
    // outside the table is shown and returned as the settings' default.
    static bool Popup(int& codeset, int& lineBreak, bool& reload, QWidget* parent = nullptr);

    txtPropertyDialog(int codeset, int lineBreak, QWidget* parent = nullptr);
    ~txtPropertyDialog() override;

    Choice choice() const;

private slots:
    void on_pushButton_clicked();

private:
    std::unique_ptr<Ui::txtPropertyDialog> ui;
    int m_codeset;  // the codeset the dialog was opened with
    bool m_reload = false;
};

#pragma once

#include <QDialog>

namespace Ui {
class JumpLineDialog;
}

// Asks for one whole number: a line to jump to, or a column to fold at.
class JumpLineDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { LineNumber, FoldColumn };
    JumpLineDialog(Mode mode, int value, QWidget* parent = nullptr);
    ~JumpLineDialog() override;

    // On OK the value becomes the entered number (0 when it is none); on
    // Cancel it keeps its preset. True on OK.
    static bool Popup(Mode mode, int& value, QWidget* parent);

private:
    Ui::JumpLineDialog* ui;
};

#pragma once

#include <QDialog>

namespace Ui {
class ColsNumberDialog;
}

// Asks for the parameters of serial or additive numbers in column mode.
class ColsNumberDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Serial = 0, Additive = 1 };
    struct Values {
        double addend;  // additive: the addend
        int start;      // serial: the start value
        int step;       // serial: the step; additive: the total width
        int digits;     // serial: the digits; additive: the decimals
        bool zero;      // serial: zero suppression
    };

    ColsNumberDialog(Mode mode, const Values& values, QWidget* parent = nullptr);
    ~ColsNumberDialog() override;

    // On OK the values take the fields (a field that is no number reads 0:
    // the first one gives both the start and the addend); true on OK.
    static bool Run(Mode mode, Values& values, QWidget* parent);

private:
    Values Read() const;

    Ui::ColsNumberDialog* ui;
};

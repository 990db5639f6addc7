#pragma once

#include <QDialog>

namespace Ui {
class ColsSwapDialog;
}

// Asks for the centre string of a column-mode swap and, optionally, the
// string where the swapped part ends; both are kept in histories.
class ColsSwapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ColsSwapDialog(QWidget* parent = nullptr);
    ~ColsSwapDialog() override;

    // On OK: centre and end (empty when the end group is off), stored in
    // "swaphist", "swapendhist" and "swapend". Cancel changes nothing.
    static bool Run(QString& centre, QString& end, QWidget* parent);

private:
    Ui::ColsSwapDialog* ui;
};

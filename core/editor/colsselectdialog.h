#pragma once

#include <QDialog>

namespace Ui {
class ColsSelectDialog;
}

// The modeless dialog that grows or shrinks the column area. Its line count
// is kept in "cols/sb_line" from one opening to the next.
class ColsSelectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ColsSelectDialog(QWidget* parent = nullptr);
    ~ColsSelectDialog() override;

signals:
    void ColsFileEnd();
    void ClosAreaChange(int n);
    void ClosAreaLast();
    void ClosAreaFirst();
    void ColsSelectDialogClose();

private slots:
    void on_btnPlus1_clicked() { emit ClosAreaChange(1); }
    void on_btnMinus1_clicked() { emit ClosAreaChange(-1); }
    void on_btnPlus5_clicked() { emit ClosAreaChange(5); }
    void on_btnMinus5_clicked() { emit ClosAreaChange(-5); }
    void on_btnPlus20_clicked() { emit ClosAreaChange(20); }
    void on_btnMinus20_clicked() { emit ClosAreaChange(-20); }
    void on_btnChange_clicked();
    void on_btnAreaFirst_clicked() { emit ClosAreaFirst(); }
    void on_btnAreaLast_clicked() { emit ClosAreaLast(); }
    void on_btnFileEnd_clicked() { emit ColsFileEnd(); }
    void on_btnClose_clicked();

private:
    Ui::ColsSelectDialog* ui;
};

#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace Ui {
class SortOptionDialog;
}

// The keys of the sort (start column, length and order of three keys, and
// ignore case), with named presets in "sort/history".
class SortOptionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SortOptionDialog(QWidget* parent = nullptr);
    ~SortOptionDialog() override;

    // On OK stores the fields into the settings record and pushes the
    // preset; true on OK.
    static bool Popup(QWidget* parent);

private slots:
    void on_cb_name_currentIndexChanged(int index);
    void onOk();

private:
    void Store();
    QList<QLineEdit*> KeyFieldList() const;

    Ui::SortOptionDialog* ui;
};

#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace Ui {
class UniqOptionDialog;
}

// The keys of Uniq, UnUniq and Only (start column and length of three keys,
// and ignore case), with named presets in "uniq/history".
class UniqOptionDialog : public QDialog
{
    Q_OBJECT

public:
    // uniqno 0 Uniq, 1 UnUniq, 2 Only chooses the title.
    UniqOptionDialog(int uniqno, QWidget* parent = nullptr);
    ~UniqOptionDialog() override;

    // On OK stores the fields into the settings record and pushes the
    // preset; true on OK.
    static bool Popup(int uniqno, QWidget* parent);

private slots:
    void on_cb_name_currentIndexChanged(int index);
    void onOk();

private:
    void Store();
    QList<QLineEdit*> KeyFieldList() const;

    Ui::UniqOptionDialog* ui;
};

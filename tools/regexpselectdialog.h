#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class RegexpSelectDialog;
}

// Asks for a search pattern and its replacement, filed under a name; named
// patterns and the last used ones live in "pattern.ini".
class RegexpSelectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RegexpSelectDialog(QWidget* parent = nullptr);
    ~RegexpSelectDialog() override;

    // True on OK, with the pattern and its replacement; OK needs a name and
    // a pattern (the dialog says so and stays open otherwise).
    static bool Popup(QString& pattern, QString& replacement, QWidget* parent);

    // Named pattern entries: name, pattern, replacement joined by "/;/".
    static QString Entry(const QString& name, const QString& pattern, const QString& replacement);
    // Puts the entry first; an older entry of the same name (compared
    // literally) goes; at most 50.
    static void Push(QStringList& entries, const QString& name, const QString& entry);

    void LoadPatterns();
    // False when "pattern.ini" could not be written (after a message).
    bool SavePatterns();

private slots:
    void on_cb_name_currentIndexChanged(int index);
    void onOk();

private:
    Ui::RegexpSelectDialog* ui;
    QStringList patterns;
    QString lastName;
    QString lastBefore;
    QString lastAfter;
};

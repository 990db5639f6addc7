#pragma once

// The modal one-line input with a history of what was entered before in
// the same place. Each history name keeps its own ini file ("input" + name +
// ".ini" in the caller's folder) with the dialog's size, the cursor option
// and the history. The table under the line narrows to the entries that
// match the text left of the cursor.
//
//     QString word = preset;
//     if (InputDialog::InputWord(this, word, "挿入文字列", "Insert-Word", appDir))
//         insert(word);

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

class InputTableModel;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class TableView;
class UserAssist;

class InputDialog : public QDialog
{
    Q_OBJECT

public:
    // Runs the dialog; true when OK was pressed, and only then is word set
    // to the entered text (untrimmed). The history and the ini file change
    // only after OK.
    static bool InputWord(QWidget* parent, QString& word, const QString& title, const QString& historyName,
        const QString& folder);

    InputDialog(const QString& historyName, const QString& folder, QWidget* parent = nullptr);
    ~InputDialog() override;

    // The ini file of the history name in the folder.
    static QString iniPath(const QString& folder, const QString& historyName);

    // For the callers and tests that drive the dialog.
    QLineEdit* line() const { return lineEdit; }
    TableView* table() const { return tableView; }
    QStringList history() const { return m_historyList; }
    // The entries shown in the table, in row order.
    QStringList shownEntries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The folder dialog replaces the clear button and the result.
    virtual void clearButtonClicked();
    virtual QString resultText(const QString& lineText) const { return lineText; }
    // Runs the dialog with the caller's preset and title; true after OK.
    bool run(QString& word, const QString& title);
    void retranslateUi();

    QPushButton* btnClear = nullptr;
    QString m_folder;

private slots:
    void onAssistClose();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_btnDel_clicked();
    void on_chkInstr_clicked();
    void on_chkCase_clicked();
    void on_btnUp_clicked();
    void on_btnDown_clicked();
    void on_lineEdit_textChanged(const QString& text);
    void on_btnHelp_clicked();

private:
    void buildForm();
    void loadSettings();
    void saveSettings();
    void showAllHistory();
    void filterHistory(const QString& text);
    void deleteEntry();
    void learnEntry();
    void moveEntry(int step);

    InputTableModel* m_model = nullptr;
    QString m_name;
    QPointer<UserAssist> m_assist;
    QString m_title;
    QFont m_font;
    QStringList m_historyList;
    bool m_learn = true;
    int m_max = 50;
    bool m_firstArrow = false;
    bool m_shiftReturn = false;
    bool m_cursorLast = true;
    bool m_suppressFilter = false;

    QLabel* label = nullptr;
    QCheckBox* chkCursorLast = nullptr;
    QDialogButtonBox* okButton = nullptr;
    QPushButton* btnHelp = nullptr;
    QLineEdit* lineEdit = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkInstr = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnDel = nullptr;
    TableView* tableView = nullptr;
};

// Queues a key press (no modifiers, no text) for a widget, handled after
// the current event.
void postKeyPress(QWidget* widget, int key);

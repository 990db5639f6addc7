#pragma once

// A keyword line: a one-line field with a drop-down button and a floating
// list of its history under (or above) the field. The list narrows to the
// entries matching the text left of the cursor while the user types; Up and
// Down walk it. The widget never changes a history: its owner hands it the
// entries and reacts to Return, Escape and the choice of an entry. The
// three toggles under the list are shared by all keyword lines through the
// settings.

#include <QSizePolicy>
#include <QStringList>
#include <QWidget>

class InputTableModel;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QVBoxLayout;
class TableView;

class LineInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LineInputWidget(QWidget* parent = nullptr);
    ~LineInputWidget() override;

    QString text() const;
    // Sets the text without signals: no filtering, no list.
    void setText(const QString& text);
    // The entries, newest first; the list is rebuilt but not shown.
    void setHistoryList(const QStringList& list);
    QStringList historyList() const { return m_historyList; }
    bool lineHasFocus() const;
    void selectAll();
    // Activates the owner window and gives the field the focus.
    void focusLine();
    void setLineFont(const QFont& font);
    void setLineMinimumWidth(int width);
    void setLineSizePolicy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical);
    void setLineStyleSheet(const QString& styleSheet);
    void setOwnerWindow(QWidget* owner);

    // For the window and the tests.
    QLineEdit* lineEditWidget() const { return lineEdit; }
    QWidget* popupWidget() const { return m_popup; }
    TableView* table() const { return tableView; }
    // The entries the list shows, in row order.
    QStringList shownEntries() const;

signals:
    void lineEditEscape();
    void lineEditTab();
    void lineEditReturn();
    void currentIndexChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTextChanged(const QString& text);
    void onEditingFinished();
    void onDownButtonClicked();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_chkCase_clicked();
    void on_chkInstr_clicked();
    void on_chkCursorLast_clicked(bool checked);

private:
    void filterHistory(const QString& text);
    int showAllHistory();
    void refreshHistory();
    void placePopup();
    void hidePopup();
    void showPopup();
    void arrowKey(int key);
    void activateOwner();
    void setTextQuietly(const QString& text, int cursor = -1);
    QWidget* ownerWindow() const;

    QWidget* m_owner = nullptr;
    QLineEdit* lineEdit = nullptr;
    QPushButton* m_downButton = nullptr;
    QWidget* m_popup = nullptr;
    InputTableModel* m_model = nullptr;
    TableView* tableView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout1 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkInstr = nullptr;
    QCheckBox* chkCursorLast = nullptr;
    int m_rowHeight = 24;
    QStringList m_historyList;
    bool m_keepPopup = false;
    bool m_arrowMode = false;
};

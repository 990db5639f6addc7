#pragma once

// The controls of the compare widget, laid out on it: the top bar with the
// keyword and the options, the two editors with their file names and Save
// buttons between the side panel and the middle column of buttons, the two
// current-line views and the status label.

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

class ComboBox;
class CompareEditor;
class CompareLineEditor;

struct CompareWidgetForm {
    QGridLayout* gridLayout;
    QLabel* label;
    ComboBox* le_keyword;
    QToolButton* btnFindNext;
    QToolButton* btnFindPrev;
    QPushButton* btnGrep;
    QCheckBox* chk_autodifftop;
    QCheckBox* chk_whitespace;
    QCheckBox* chk_sameline;
    QPushButton* btnWinMerge;
    QPushButton* btnOption;
    QPushButton* btnHelp;
    QPushButton* btnQtAbout;
    QWidget* sideWidget;
    QLabel* label_2;
    QLineEdit* le_filename1;
    QPushButton* btnLeftSave;
    CompareEditor* leftEditor;
    QPushButton* btnReLoad;
    QLabel* label_4;
    QToolButton* btnDiffNext;
    QToolButton* btnDiffPrev;
    QLabel* label_5;
    QToolButton* btnLeftOverWrite;
    QToolButton* btnRightOverWrite;
    QLabel* label_6;
    QToolButton* btnLeftOverWriteNext;
    QToolButton* btnRightOverWriteNext;
    QToolButton* btnUndoLeft;
    QToolButton* btnUndoRight;
    QToolButton* btnRedoLeft;
    QToolButton* btnRedoRight;
    QPushButton* btnScrollLink;
    QPushButton* btnUpdate;
    QLabel* label_3;
    QLineEdit* le_filename2;
    QPushButton* btnRightSave;
    CompareEditor* rightEditor;
    CompareLineEditor* leftLineView;
    CompareLineEditor* rightLineView;
    QLabel* statusLabel;

    // Builds the controls on widget and names them; the caller connects the
    // "on_<name>_clicked" slots by name afterwards.
    void setupUi(QWidget* widget);
};

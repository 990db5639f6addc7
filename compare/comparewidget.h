#pragma once

// The two-pane compare surface of mekkel: two editors with their overview
// views and current-line views, the compare run that fills them, difference
// navigation, copying lines across, undo, save, find and the hand-offs to a
// grep program and an external compare program. The compare window and the
// backup chooser each hold one.

#include "compare/engine/linediff.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

class CompareEditor;
class CompareLayoutEdit;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTextDocument;
class UserAssist;
struct CompareLayout;
struct PaneLayout;
struct CompareWidgetForm;

class CompareWidget : public QWidget
{
    Q_OBJECT

public:
    CompareWidget(const QString& leftFile, const QString& rightFile, bool showAutoJump, QWidget* parent = nullptr);
    ~CompareWidget() override;

    // Compares the files from the 0-based start lines (below 0 counts as 0).
    // The comparison and the panes' documents are made on worker threads;
    // the window goes on painting, its progress bar included. False when
    // no run took place (the user cancelled the save question).
    bool RunCompare(int leftStart, int rightStart);
    // A run followed by the start jump.
    void RunAndJump(int leftStart, int rightStart);
    void SetRightFile(const QString& path);
    // Stores the three options into the settings record and asks whether to
    // save each modified side; false when the user cancelled.
    bool StoreOptionsAndAskSave();
    bool AskSave(CompareEditor* editor);
    void RecompareAtCursors();
    void ShowSameLines(bool show);
    // Puts the left editor on line (1-based) of the left file, or on the
    // first difference when the auto-jump box is ticked and force is false.
    void JumpToStart(int line, bool force);
    void SetScrollLink(bool on);

    CompareEditor* LeftEditor() const { return leftEditor; }
    CompareEditor* RightEditor() const { return rightEditor; }
    CompareEditor* CurrentEditor() const { return currentEditor; }
    CompareLayoutEdit* LeftSmallView() const { return leftSmallView; }
    CompareLayoutEdit* RightSmallView() const { return rightSmallView; }
    CompareWidgetForm* Form() const { return ui; }
    int LeftStartLine() const { return leftStartLine; }
    int RightStartLine() const { return rightStartLine; }
    bool ScrollLinked() const { return scrollLinked; }

    // Closes the help windows; false when none were open.
    bool CloseHelp();

    // Copies the current line of one side over the other side's current line.
    void OverwriteLeftLine();
    void OverwriteRightLine();

signals:
    void GrepPathExec(QString keyword, QString path);
    void DiffTextCount(int linecnt);
    void DiffProgressValue(int value);

public slots:
    bool DiffPrev();
    bool DiffNext();
    void Findnext();
    void Findprev();
    void othergrep();

private slots:
    void onAssistClose();
    void on_btnHelp_clicked();
    void LeftUpdateModified();
    void RightUpdateModified();
    void on_btnRightSave_clicked();
    void on_btnLeftSave_clicked();
    void Refresh();
    void DualLayoutScrollUp();
    void DualLayoutScrollDown();
    void LeftLineView(QString text, QList<LineDiff> difflist);
    void RightLineView(QString text, QList<LineDiff> difflist);
    void HorizontalScrollBarValueChanged1(int value);
    void HorizontalScrollBarValueChanged2(int value);
    void VerticalScrollBarValueChanged1(int value);
    void VerticalScrollBarValueChanged2(int value);
    void DualScrollDown();
    void DualScrollUp();
    void on_btnWinMerge_clicked();
    void on_chk_whitespace_clicked(bool checked);
    void on_chk_sameline_clicked(bool checked);
    void on_btnLeftOverWrite_clicked();
    void on_btnLeftOverWriteNext_clicked();
    void on_btnRightOverWrite_clicked();
    void on_btnRightOverWriteNext_clicked();
    void on_btnUpdate_clicked();
    void on_btnScrollLink_clicked();
    void on_btnQtAbout_clicked();
    void on_btnOption_clicked();
    void on_btnReLoad_clicked();
    void on_btnUndoLeft_clicked();
    void on_btnRedoLeft_clicked();
    void on_btnUndoRight_clicked();
    void on_btnRedoRight_clicked();

private:
    // How often a run's progress is shown, and on what scale: the files'
    // sizes are known only once the run has read them.
    static constexpr int ProgressIntervalMs = 15;
    static constexpr int ProgressStart = 10;
    static constexpr int ProgressTotal = 1000;

    void CreateSmallView();
    void SetupEditor(CompareEditor* editor, const QString& suffix, const QString& styleSheet);
    void FillEditor(CompareEditor* editor, QTextDocument* document, const PaneLayout& pane);
    void Find(bool backward);
    void FollowEdit();
    // Either side of the row has changed ranges.
    bool RowDiffers(int block) const;
    // Jumps to the first differing row from block down.
    bool DiffFrom(int block);
    void Overwrite(CompareEditor* from, CompareEditor* to);
    void MoveCursorDown(CompareEditor* editor);
    void SetCrossCoupling(bool on);
    static QString LanguageSuffix(const QString& fileName, bool backupRule);

    CompareEditor* leftEditor;
    CompareEditor* rightEditor;
    CompareEditor* currentEditor;
    class ComboBox* keywordCombo;
    QString lastKeyword;
    bool whitespace;
    bool sameline;
    QString leftFileName, rightFileName;
    int leftStartLine = 0;
    int rightStartLine = 0;
    bool scrollLinked = true;
    bool running = false;  // a compare run is under way
    bool sameLinesHidden = false;  // rows the sides share may be hidden
    QGridLayout* sideLayout = nullptr;
    QHBoxLayout* zoomLayout = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QFont measureFont;
    CompareLayoutEdit* leftSmallView = nullptr;
    CompareLayoutEdit* rightSmallView = nullptr;
    UserAssist* help = nullptr;
    CompareWidgetForm* ui;
    QList<QMetaObject::Connection> crossCoupling;
};

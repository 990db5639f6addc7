#pragma once

// The window of mekkel when two files are compared: a frame around one
// compare widget with a progress bar and a close button. The compare starts
// 100 ms after the window was made, so the empty window shows first.

#include <QDialog>

class CompareWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class CompareDialog : public QDialog
{
    Q_OBJECT

public:
    CompareDialog(const QString& leftFile, const QString& rightFile, int leftLine, int rightLine,
        QWidget* parent = nullptr);

    CompareWidget* Widget() const { return compareWidget; }
    QProgressBar* ProgressBar() const { return progressBar; }

public slots:
    void onDiffProgressValue(int value);
    void onDiffTextCount(int linecnt);
    void slotIdle();
    void GrepPathExec(QString keyword, QString path);
    void on_btnClose_clicked();

    // Escape closes through closeEvent too, so nothing is left unsaved.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CompareWidget* compareWidget = nullptr;
    QString leftFile;
    QString rightFile;
    int progressMaximum = 0;
    int leftLine;
    int rightLine;
    QStackedWidget* stackWidget;
    QProgressBar* progressBar;
    QPushButton* btnClose;
};

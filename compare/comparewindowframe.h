#pragma once

// What the compare window and the backup chooser share around their compare
// widget: the progress bar that follows a run and the end of a close.

#include <QProgressBar>

class QCloseEvent;
class CompareWidget;
class QWidget;

namespace CompareWindowFrame {

// Shows the bar with the range of a run.
inline void startProgress(QProgressBar* bar, int* maximum, int linecnt)
{
    *maximum = linecnt;
    bar->show();
    bar->setRange(0, linecnt);
}

// Moves the bar; hides it at the end of the run.
inline void progress(QProgressBar* bar, int maximum, int value)
{
    bar->setValue(value);
    if (value >= maximum)
        bar->hide();
}

// Asks the widget (which may not exist yet) to store its options and save
// its modified sides; on true stores the window size and writes the
// settings, showing a failure. False: the window stays open.
bool close(QWidget* window, CompareWidget* widget);

}  // namespace CompareWindowFrame

/*
 * Takes the larger of the window's own and its layout's minimum, separately for width and height.
 */
#include "core/widgets/windowminimum.h"

#include <QLayout>
#include <QWidget>

namespace WindowMinimum {

void fitToLayout(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    const QSize needed = window->minimumSize().expandedTo(layout->totalMinimumSize());
    // Raised first, so that the minimum never exceeds the maximum.
    window->setMaximumSize(window->maximumSize().expandedTo(needed));
    window->setMinimumSize(needed);
}

}  // namespace WindowMinimum

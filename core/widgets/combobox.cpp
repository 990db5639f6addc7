/*
 * Filters the box's own events, so an arrow key is caught before QComboBox's key handler would
 * change the current item.
 */
#include "core/widgets/combobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    installEventFilter(this);
}

ComboBox::~ComboBox()
{
    removeEventFilter(this);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !view()->isVisible()) {
            showPopup();
            // Consumed, or QComboBox would step the selection as well.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

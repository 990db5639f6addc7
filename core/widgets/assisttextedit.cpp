#include "core/widgets/assisttextedit.h"

#include "core/widgets/helplink.h"

#include <QMouseEvent>

AssistTextEdit::AssistTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setMouseTracking(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void AssistTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_link = anchorAt(event->pos());
    emit mousePressed(event);
}

void AssistTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event);
}

void AssistTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_link.isEmpty())
        HelpLink::open(m_link, window());
    m_link.clear();
    emit mouseReleased(event);
}

#include "core/widgets/assisttextedit.h"

#include "core/widgets/helplink.h"

#include <QImage>
#include <QMouseEvent>
#include <QTextDocument>

namespace {

// A help file is text anyone can edit; its HTML may name any path as an
// image or style sheet (a pipe that never ends, a device). The text shows
// what the file itself holds and reads nothing else: every resource it asks
// for is an empty image or nothing. The image must not be null, or Qt's
// image handler would go and read the named file itself.
class HelpTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        if (type == QTextDocument::ImageResource) {
            QImage none(1, 1, QImage::Format_ARGB32);
            none.fill(Qt::transparent);
            return none;
        }
        return QVariant();
    }
};

}  // namespace

AssistTextEdit::AssistTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setDocument(new HelpTextDocument(this));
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

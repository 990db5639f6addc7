/*
 * Detects when a tab is pulled out of its window and runs the drag that offers it to other
 * windows. A left press on a tab records the position, later moves measure the distance from it,
 * and the drag starts once the pointer leaves the window with the left button held. The drag
 * carries the source id and the current tab's index as text, which the receiving side reads back
 * with ParseTabDragData. What happens to the tab afterwards is left to the receivers of the
 * signals.
 */
#include "core/widgets/tabbar.h"

#include "core/settings/settings.h"
#include "core/widgets/plaintext.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

const char* const TabBar::MimeType = "tavrin.tabdata";

TabBar::TabBar(QWidget* parent)
    : QTabBar(parent)
{
    // Without tracking, moves arrive only while a button is held, and the tooltips shown by
    // mouseMoveEvent would not follow plain hovering.
    setMouseTracking(true);
    setElideMode(Qt::ElideMiddle);
    setFont(Settings::Instance()->font_inp);
}

// The process id in the high half keeps windows of two editor processes
// apart when a tab is dropped on the other process's window.
quint64 TabBar::MakeSourceId(quint32 serial)
{
    // Process 2 with serial 3 gives 2 * 4294967296 + 3 = 8589934595. A nonzero process id keeps
    // the result from being 0, which ParseTabDragData refuses.
    return (quint64(QCoreApplication::applicationPid()) << 32) | serial;
}

QByteArray TabBar::TabDragData(quint64 sourceId, int index)
{
    return QByteArray::number(sourceId) + '+' + QByteArray::number(index);
}

bool TabBar::ParseTabDragData(const QByteArray& data, quint64& sourceId, int& index)
{
    const QList<QByteArray> parts = data.split('+');
    // "5+2" has two parts and passes; empty data gives one part and "5+2+1" gives three, so both
    // are refused.
    if (parts.size() != 2)
        return false;
    bool idOk = false;
    bool indexOk = false;
    const quint64 id = parts[0].toULongLong(&idOk);
    const int i = parts[1].toInt(&indexOk);
    if (!idOk || !indexOk || id == 0 || i < 0)
        return false;
    // Written only after every check, so the caller's variables keep their values when false is
    // returned.
    sourceId = id;
    index = i;
    return true;
}

void TabBar::FakeMouseMove()
{
    // With no button down, the move cannot enter the drag branch of mouseMoveEvent and goes on to
    // QTabBar.
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(&move);
}

void TabBar::FakeMouseRelease()
{
    // The left button matters: a middle release would close a tab or ask to hide the bar.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

bool TabBar::event(QEvent* event)
{
    // Tooltips come from mouseMoveEvent only.
    if (event->type() == QEvent::ToolTip)
        return QWidget::event(event);
    return QTabBar::event(event);
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && tabAt(event->pos()) >= 0)
        pressPos = event->pos();
    // mouseMoveEvent sets this flag without testing the buttons, so mere hovering far from the
    // last press can set it; each press has to clear it.
    dragStarted = false;
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    if (event->button() != Qt::MiddleButton)
        return;
    const int index = tabAt(event->pos());
    if (index >= 0)
        emit tabCloseRequested(index);
    else
        emit hideTabBar();
}

void TabBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressPos.isNull() && (event->pos() - pressPos).manhattanLength() >= QApplication::startDragDistance())
        dragStarted = true;

    // geometry() leaves out the window frame, so the title bar already counts as outside.
    if ((event->buttons() & Qt::LeftButton) && dragStarted
        && !window()->geometry().contains(event->globalPos())) {
        event->accept();
        if (currentIndex() >= 0)
            StartDrag();
        return;
    }

    QTabBar::mouseMoveEvent(event);
    const int index = tabAt(event->pos());
    if (index >= 0)
        QToolTip::showText(event->globalPos(), PlainText::toolTip(tabToolTip(index)), this);
    else
        QToolTip::hideText();
}

void TabBar::StartDrag()
{
    Settings* s = Settings::Instance();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // QTabBar makes a tab current when it is pressed, so the current index names the dragged tab.
    mime->setData(MimeType, TabDragData(sourceId, currentIndex()));
    drag->setMimeData(mime);
    drag->setPixmap(DragPixmap(QStringLiteral("エディタの外側にドロップ可能です"), s->color_backcolor,
        s->color_forecolor));
    // exec() returns only when the drag has ended. An ignored drop detaches the tab if others
    // remain; a lone tab stays, and only its movement in the bar is ended.
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    if (action == Qt::IgnoreAction) {
        if (count() > 1)
            emit tabDetached();
        else
            FakeMouseMove();
    }
    drag->deleteLater();
}

QPixmap TabBar::DragPixmap(const QString& caption, const QColor& background, const QColor& foreground)
{
    QWidget* source = parentWidget() ? parentWidget() : this;
    const QPixmap grab = source->grab();
    const int w = grab.width() / 2;
    const int h = grab.height() / 2;
    const QPixmap scaled = grab.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // The image is 5 pixels taller than the halved picture, which is stretched to fill it: an 800
    // x 600 grab gives 400 x 305. The minimum width of 1 keeps the image valid for the painter
    // when the grab is under 2 pixels wide.
    QImage image(qMax(w, 1), h + 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(QRect(0, 0, w, h + 5), scaled);

    const QFont font = Settings::Instance()->font_inp;
    const int f = QFontMetrics(font).height();
    QColor outline = foreground;
    outline.setAlpha(180);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(background);
    // For a font 16 pixels high the bar's outline runs from 0 to 19 and the caption's baseline
    // lies at 16, leaving room for descenders.
    painter.drawRect(0, 0, w - 1, f + 3);
    painter.setFont(font);
    QColor text = foreground;
    text.setAlpha(255);
    painter.setPen(text);
    painter.drawText(3, f, caption);
    painter.end();
    return QPixmap::fromImage(image);
}

QSize TabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // Tabs on a side bar run along its height, so that is the length to limit. No tab takes more
    // than half the bar: a hint of 420 in a bar 600 wide becomes 300.
    switch (shape()) {
    case RoundedWest:
    case RoundedEast:
    case TriangularWest:
    case TriangularEast:
        size.setHeight(qMin(size.height(), height() / 2));
        break;
    default:
        size.setWidth(qMin(size.width(), width() / 2));
        break;
    }
    return size;
}

QSize TabBar::minimumTabSizeHint(int index) const
{
    // Equal to the hint, so the layout has no smaller size to squeeze a tab to.
    return tabSizeHint(index);
}

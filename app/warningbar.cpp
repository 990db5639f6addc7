/*
 * Shows a text with a close button that slides up at the lower right of its parent and slides away
 * when closed. The constructor closes the parent's other bars and schedules SlideIn(), which
 * creates the animation that closeBar() later reuses for the way out. The bar then deletes itself,
 * so it must be created with new.
 */
#include "app/warningbar.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

WarningBar::WarningBar(const QString& text, int bottomOffset, QWidget* parent)
    : QWidget(parent)
    , text(text)
    , grid(new QGridLayout(this))
    , bottomOffset(bottomOffset)
{
    bool closedOther = false;
    if (parent) {
        const QList<WarningBar*> others = parent->findChildren<WarningBar*>();
        for (WarningBar* other : others) {
            // This bar is already a child of parent, so the search finds it too and it must not
            // close itself.
            if (other != this) {
                other->closeBar();
                closedOther = true;
            }
        }
    }

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(100, 100, 100, 200));
    pal.setColor(foregroundRole(), Qt::black);
    setPalette(pal);

    grid->setSpacing(5);
    grid->setContentsMargins(5, 0, 0, 0);
    auto* label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("QLabel{ border:0px;}"));
    label->setWordWrap(true);
    grid->addWidget(label, 1, 0);
    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setToolButtonStyle(Qt::ToolButtonIconOnly);
    close->setIconSize(QSize(16, 16));
    close->setIcon(QIcon(QStringLiteral(":icon/delete.png")));
    grid->addWidget(close, 1, 1);
    connect(close, &QToolButton::clicked, this, &WarningBar::closeBar);

    if (parent) {
        // A bar that was closed just now slides away before this one comes.
        QTimer::singleShot(closedOther ? 160 : 0, this, &WarningBar::SlideIn);
    } else {
        show();
    }
}

QRect WarningBar::ShownRect() const
{
    const QSize hint = grid->sizeHint();
    const int w = hint.width() + 20;
    const int h = hint.height();
    const QWidget* p = parentWidget();
    // For a parent of 800 x 600, a hint of 200 x 30 and an offset of 20 this is x 580, y 545, 220
    // wide and 35 high. HiddenRect() then has y 580 and no height, so the bar grows upwards from a
    // fixed lower edge.
    return QRect(p->width() - w, p->height() - bottomOffset - h - 5, w, h + 5);
}

QRect WarningBar::HiddenRect() const
{
    const int w = grid->sizeHint().width() + 20;
    const QWidget* p = parentWidget();
    return QRect(p->width() - w, p->height() - bottomOffset, w, 0);
}

void WarningBar::SlideIn()
{
    // The bar may have been closed while the timer was still running.
    if (closing)
        return;
    parentWidget()->installEventFilter(this);
    setGeometry(ShownRect());
    animation = new QPropertyAnimation(this, "geometry", this);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setDuration(150);
    animation->setStartValue(HiddenRect());
    animation->setEndValue(ShownRect());
    // The animation must survive its end, because closeBar() runs the same object again.
    animation->start(QAbstractAnimation::KeepWhenStopped);
    show();
}

void WarningBar::closeBar()
{
    if (animation && parentWidget()) {
        // A second click or a newer bar must not restart a slide that is under way.
        if (closing)
            return;
        closing = true;
        // Otherwise a resize of the parent would put the closing bar back to its full size.
        parentWidget()->removeEventFilter(this);
        animation->stop();
        // Starting from the present geometry lets a bar that is closed halfway in turn back
        // without a jump.
        animation->setStartValue(geometry());
        animation->setEndValue(HiddenRect());
        animation->start(QAbstractAnimation::KeepWhenStopped);
        // Connected only here, so the end of the slide-in does not delete the bar.
        connect(animation, &QPropertyAnimation::finished, this, &QObject::deleteLater);
        return;
    }
    // Not slid in yet (or no parent): nothing to animate.
    closing = true;
    deleteLater();
}

bool WarningBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(ShownRect());
    // The event is only observed; the parent still has to handle it.
    return false;
}

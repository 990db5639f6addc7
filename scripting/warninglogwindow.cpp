/*
 * Shows log entries in a panel whose life depends on whether it has a parent. With one, the
 * constructor leaves it hidden, a timer calls SlideIn, an animation grows it upward, and closeBar
 * reuses that animation to shrink it before deletion. Without one, it is shown at once and
 * closeBar deletes it directly. The closing flag, once set, holds off a late slide-in, the resize
 * tracking and a second close signal.
 */
#include "scripting/warninglogwindow.h"

#include "core/settings/settings.h"

#include <QEvent>
#include <QGridLayout>
#include <QPropertyAnimation>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

LogEditor::LogEditor(QWidget* parent)
    : QTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
}

void LogEditor::AppendEntry(const QString& prefix, const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first entry fills the paragraph that an empty document already has; a new block there
    // would leave a blank line on top.
    if (!document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat plain;
    if (!prefix.isEmpty()) {
        QTextCharFormat mark;
        mark.setForeground(Qt::red);
        mark.setFontWeight(QFont::Bold);
        cursor.insertText(prefix, mark);
    }
    // The explicit default format keeps the text from taking over the bold red of the prefix
    // before it.
    cursor.insertText(text, plain);
    ensureCursorVisible();
}

WarningLogWindow::WarningLogWindow(const QString& prefix, const QString& text, int bottomOffset, QWidget* parent)
    : QWidget(parent),
      bottomOffset(bottomOffset)
{
    Qt::WindowFlags flags = (windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint;
    if (parent)
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    const Settings* settings = Settings::Instance();
    // This size serves the window without a parent; SlideIn replaces it with TargetGeometry.
    resize(settings->script_WinWidth, settings->script_WinHight);

    // A child widget paints no background of its own unless told to, and the Window colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::WindowText, Qt::black);
        pal.setColor(group, QPalette::Window, QColor(100, 100, 100, 200));
    }
    setPalette(pal);

    grid = new QGridLayout;
    grid->setSpacing(5);
    grid->setContentsMargins(5, 0, 0, 0);
    logView = new LogEditor(this);
    logView->setObjectName(QStringLiteral("scriptLog"));
    logView->setFont(settings->font_inp);
    grid->addWidget(logView, 1, 0);
    if (parent) {
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("scriptLogClose"));
        close->setAutoRaise(true);
        close->setToolButtonStyle(Qt::ToolButtonIconOnly);
        close->setIconSize(QSize(16, 16));
        close->setIcon(QIcon(QStringLiteral(":/icon/delete.png")));
        close->setToolTip(QStringLiteral("閉じる"));
        connect(close, &QToolButton::clicked, this, &WarningLogWindow::closeBar);
        grid->addWidget(close, 1, 1);
    }
    setLayout(grid);
    logView->AppendEntry(prefix, text);

    // The timer is bound to this object, so a panel destroyed within the 150 ms is not called.
    if (parent)
        QTimer::singleShot(150, this, &WarningLogWindow::SlideIn);
    else
        show();
}

WarningLogWindow::~WarningLogWindow()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

void WarningLogWindow::AppendEntry(const QString& prefix, const QString& text)
{
    logView->AppendEntry(prefix, text);
}

QString WarningLogWindow::PlainText() const
{
    return logView->toPlainText();
}

// Needs a parent. For a parent of 1000 x 700, a bottomOffset of 50 and a grid hint of 276 x 195, h
// is 200 and w is 500 (296 is below the minimum), which gives x 500, y 450 and a lower edge at
// 650.
QRect WarningLogWindow::TargetGeometry() const
{
    const QWidget* parent = parentWidget();
    const int h = grid->sizeHint().height() + 5;
    const int w = qMax(500, grid->sizeHint().width() + 20);
    return QRect(parent->width() - w, parent->height() - bottomOffset - h, w, h);
}

void WarningLogWindow::SlideIn()
{
    QWidget* parent = parentWidget();
    // closeBar may have run before the timer fired, with the deletion still pending.
    if (!parent || closing)
        return;
    parent->installEventFilter(this);
    const QRect target = TargetGeometry();
    setGeometry(target);
    animation = std::make_shared<QPropertyAnimation>(this, "geometry", this);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setDuration(150);
    animation->setStartValue(QRect(target.x(), parent->height() - bottomOffset, target.width(), 0));
    animation->setEndValue(target);
    // Starting before show() puts the panel at its zero-height start value first, so it does not
    // flash up at full size.
    animation->start();
    show();
    raise();
}

bool WarningLogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once closing, a jump back to the target would undo the slide down.
    if (event->type() == QEvent::Resize && watched == parentWidget() && !closing)
        setGeometry(TargetGeometry());
    return false;
}

void WarningLogWindow::closeBar()
{
    QWidget* parent = parentWidget();
    if (animation && parent) {
        if (closing)
            return;
        emit WarningLogWindowClose();
        closing = true;
        parent->removeEventFilter(this);
        // The opening slide may still be running; the way down starts from the geometry reached so
        // far.
        animation->stop();
        animation->setStartValue(geometry());
        const int w = grid->sizeHint().width() + 20;
        animation->setEndValue(QRect(parent->width() - w, parent->height() - bottomOffset, w, 0));
        // Connected only here, so the end of the opening slide does not delete the panel.
        connect(animation.get(), &QPropertyAnimation::finished, this, &QObject::deleteLater);
        animation->start();
        return;
    }
    // Reached without a parent, or with one when SlideIn has not yet made the animation.
    if (!closing) {
        closing = true;
        emit WarningLogWindowClose();
    }
    deleteLater();
}

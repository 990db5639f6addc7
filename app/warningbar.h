#pragma once

// A notice that slides up from the lower right edge of its parent, shows a
// rich text with a close button and slides away again. A parent shows one
// at a time: a new bar closes the others.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QGridLayout;
class QPropertyAnimation;

class WarningBar : public QWidget
{
    Q_OBJECT

public:
    // bottomOffset: pixels between the parent's lower edge and the bar's.
    WarningBar(const QString& text, int bottomOffset, QWidget* parent);

    QString Text() const { return text; }
    bool IsClosing() const { return closing; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Slides the bar out and deletes it; a bar without parent or not yet
    // shown is deleted at once.
    void closeBar();

private:
    void SlideIn();
    QRect ShownRect() const;
    QRect HiddenRect() const;

    QString text;
    QGridLayout* grid;
    int bottomOffset;
    bool closing = false;
    QPointer<QPropertyAnimation> animation;
};

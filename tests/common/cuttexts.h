#pragma once

// Finds the texts that a shown window cuts: a label, a button, a check box
// or a group box title given less room than its text needs. The window must
// be shown (offscreen is enough).

#include "core/settings/applook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// The room a push button's text and icon need and the room its style gives
// them. A push button's size hint holds a minimum width of the style, so it
// says nothing about its text.
inline QPair<int, int> pushButtonText(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int needs = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
    if (!button->icon().isNull())
        needs += button->iconSize().width() + 4;
    return {contents.width(), needs};
}

// The look the programs have on this platform: the style, palette and
// style sheet they set, and the font that Qt gives an X session without
// desktop settings (fontconfig's "Sans Serif" at 9 points); the offscreen
// platform alone would measure with 12 points.
inline void usePlatformLook(const QPalette& palette, const QString& styleSheetFolder)
{
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    AppLook::apply(palette, styleSheetFolder);
}

// One line per cut text: the object name, its text, the room it has and the
// room it needs.
inline QStringList cutTexts(QWidget* root)
{
    // Texts set a moment ago have their layouts redone first.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStringList cut;
    auto report = [&cut](const QWidget* w, const QString& text, const QSize& has, const QSize& needs) {
        cut << QStringLiteral("%1 \"%2\": %3x%4 of %5x%6")
                   .arg(w->objectName(), text)
                   .arg(has.width())
                   .arg(has.height())
                   .arg(needs.width())
                   .arg(needs.height());
    };
    auto shown = [root](const QWidget* w) { return w->isVisibleTo(root) && w->width() > 0; };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!shown(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->wordWrap() || label->hasScaledContents())
                continue;
            const QSize needs = label->sizeHint();
            if (label->width() < needs.width() || label->height() < label->fontMetrics().height())
                report(label, label->text(), label->size(), needs);
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty())
                continue;
            const QPair<int, int> room = pushButtonText(push);
            if (room.first < room.second)
                report(push, push->text(), QSize(room.first, push->height()), QSize(room.second, push->height()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            const QSize needs = button->sizeHint();
            if (button->width() < needs.width() || button->height() < button->fontMetrics().height())
                report(button, button->text(), button->size(), needs);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QSize needs = group->minimumSizeHint();
            if (!group->title().isEmpty() && group->width() < needs.width())
                report(group, group->title(), group->size(), needs);
        }
    }
    return cut;
}

// The status bar's message with the room it has and the room it needs, when
// the bar cuts it; else nothing. The bar draws its message left of the first
// shown permanent widget, with margins of 6 and 2 pixels.
inline QString cutStatusMessage(QStatusBar* bar)
{
    const QString message = bar->currentMessage();
    int right = bar->width() - 12;
    for (QWidget* w : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && !qobject_cast<QSizeGrip*>(w))
            right = qMin(right, w->x() - 2);
    }
    const int room = right - 6;
    const int needs = bar->fontMetrics().horizontalAdvance(message);
    if (needs <= room)
        return QString();
    return QStringLiteral("\"%1\": %2 of %3").arg(message).arg(room).arg(needs);
}

/*
 * Keeps outside text from being read as markup or as key markers: labels get the plain format,
 * tool tips are escaped, and ampersands in action texts are doubled.
 */
#include "core/widgets/plaintext.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

class PlainToolTipFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString tip = widget->toolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            // Ignored although filtered, so that Qt goes on to offer the tool tip event to the
            // parent widget.
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PlainText::toolTip(tip), widget,
            QRect(), widget->toolTipDuration());
        return true;
    }
};

}  // namespace

void PlainText::keep(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
}

QString PlainText::toolTip(const QString& text)
{
    // An empty tip has to stay empty, as the markup alone would count as a text to show.
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void PlainText::keepToolTip(QWidget* widget)
{
    // The widget owns the filter and deletes it with itself.
    widget->installEventFilter(new PlainToolTipFilter(widget));
}

QString PlainText::actionText(const QString& name)
{
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString PlainText::fromActionText(const QString& text)
{
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&"));
}

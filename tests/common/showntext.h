#pragma once

// What a user reads of a label, a message box or a tool tip: Qt shows a
// text that looks like markup as rich text, and lays it out (an <img>
// reads its file). Names from outside the program must read as they stand.

#include "common/fifoguard.h"
#include "core/widgets/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

// Names that look like markup: one that would read a FIFO, one that would be
// bold, one that would be an entity.
inline void addOutsideNameRows()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("image of a FIFO") << QStringLiteral("<img src=fifo>");
    QTest::newRow("bold tag") << QStringLiteral("<b>x</b>");
    QTest::newRow("entity") << QStringLiteral("&amp;");
}

// A private current folder holding the FIFO "fifo" that the image name
// points at; finish() tells whether anything read it.
class OutsideNameFolder
{
public:
    OutsideNameFolder()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        m_guard.reset(new FifoGuard(m_dir.path() + QStringLiteral("/fifo")));
    }
    ~OutsideNameFolder() { QDir::setCurrent(m_previous); }

    QString path() const { return m_dir.path(); }
    bool fifoMade() const { return m_guard->made(); }
    bool fifoRead() { return m_guard->finish(); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    QScopedPointer<FifoGuard> m_guard;
};

inline QString shownText(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString shownText(const QLabel* label)
{
    return shownText(label->text(), label->textFormat());
}

inline QString shownToolTip(const QString& tip)
{
    return shownText(tip, Qt::AutoText);
}

// Shows the message's box as the program does, laid out and painted, and
// returns the text it shows.
inline QString shownMessage(const Prompt::Message& message, QWidget* parent)
{
    const auto box = Prompt::messageBox(message, parent);
    box->show();
    QCoreApplication::processEvents();
    box->grab();
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QString shown = label ? shownText(label) : QString();
    box->hide();
    return shown;
}

// Asks a widget for its tool tip as the mouse would, and returns the text
// shown (empty when none shows).
inline QString shownToolTipOf(QWidget* widget, const QPoint& pos)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shownToolTip(tip);
}

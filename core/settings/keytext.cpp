/*
 * Turns a key event into the text that shortcuts are compared with, by filtering the modifiers
 * first and then joining them to the key code.
 */
#include "core/settings/keytext.h"

#include <QKeyEvent>
#include <QKeySequence>

Qt::KeyboardModifiers translateKeyModifiers(Qt::KeyboardModifiers modifiers, const QString& text)
{
    Qt::KeyboardModifiers result = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers & Qt::ShiftModifier) {
        // The null QChar for empty text never decides anything, since the condition below tests
        // isEmpty() first.
        const QChar first = text.isEmpty() ? QChar() : text.at(0);
        if (text.isEmpty() || !first.isPrint() || first.isLetter() || first.isSpace())
            result |= Qt::ShiftModifier;
    }
    return result;
}

QString keyText(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = translateKeyModifiers(event.modifiers(), event.text());
    return QKeySequence(event.key() | int(modifiers)).toString(QKeySequence::PortableText);
}

QString keyEventToText(QKeyEvent* event)
{
    event->accept();
    return keyText(*event);
}

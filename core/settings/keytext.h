#pragma once

// Key texts: the shortcut texts that key events are compared with, in the
// portable key-sequence format of the key files ("Ctrl+Shift+F3").

#include <QString>
#include <Qt>

class QKeyEvent;

// The modifiers that belong in the key text of a key that typed text:
// Shift stays only when text is empty or its first character is not
// printable, is a letter or is a space (so Shift+1 typing "!" is "!" alone,
// while Shift+A stays Shift+A); Control, Alt and Meta always stay; every
// other modifier (keypad, group switch) is dropped.
Qt::KeyboardModifiers translateKeyModifiers(Qt::KeyboardModifiers modifiers, const QString& text);

// The key text of a key event: its key code with the modifiers that
// translateKeyModifiers keeps, as portable text. Leaves the event as it is.
QString keyText(const QKeyEvent& event);

// keyText of the event, which it marks accepted: the key is the caller's.
QString keyEventToText(QKeyEvent* event);

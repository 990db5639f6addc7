#pragma once

// Text in a given code, as bytes of a test file.

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <QtTest>

// The bytes of text in the Qt codec of that name, without a byte-order mark
// (Qt's UTF-16 and UTF-32 encoders write one unless told not to).
inline QByteArray encoded(const char* codec, const QString& text)
{
    QTextCodec* c = QTextCodec::codecForName(codec);
    if (!c) {
        qWarning("no codec %s", codec);
        return QByteArray();
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return c->fromUnicode(text.constData(), text.size(), &state);
}

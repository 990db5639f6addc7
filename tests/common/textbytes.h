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
    // Qt's UTF-32 encoder adds a zero unit for each character outside the
    // BMP; these are made by hand.
    const QByteArray name(codec);
    if (name == "UTF-32BE" || name == "UTF-32LE") {
        QByteArray bytes;
        for (uint code : text.toUcs4()) {
            const char b[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
            if (name == "UTF-32BE")
                bytes.append(b, 4);
            else
                bytes.append(b[3]).append(b[2]).append(b[1]).append(b[0]);
        }
        return bytes;
    }
    QTextCodec* c = QTextCodec::codecForName(codec);
    if (!c) {
        qWarning("no codec %s", codec);
        return QByteArray();
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return c->fromUnicode(text.constData(), text.size(), &state);
}

// C source whose first line is given, then lines of ASCII past the default
// detection sample (8 KB) and a little more than filler bytes, then 100
// lines that end in the comment.
inline QString cSource(const QString& firstLine, const QString& comment, int filler = 9000)
{
    QString text = firstLine + QLatin1Char('\n');
    for (int i = 0; text.size() < filler; ++i)
        text += QStringLiteral("static int value%1 = %1 * 2 + 1;\n").arg(i);
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("int f%1(void) { return %1; } // %2\n").arg(i).arg(comment);
    return text;
}

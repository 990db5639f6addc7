#pragma once

// Reading a colour stored in "tavrin.ini", for tavrin and mekkel alike. The
// file holds the "#rrggbb" text the writers store or any colour name QColor
// knows. A text that names no colour gives the key's default, never an
// invalid colour: an invalid text or background colour paints nothing, and
// the text would vanish.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

struct StoredColour {
    QColor colour;
    // Empty when the value was taken (or missing); else a Japanese text
    // naming the key, the value and the default used instead.
    QString problem;

    // The colour of a stored value; a missing value (invalid) gives def.
    static StoredColour read(const QString& key, const QVariant& stored, const QColor& def);
    // The colour read gives, its problem (if any) appended to problems.
    static QColor take(const QString& key, const QVariant& stored, const QColor& def, QStringList& problems);
};

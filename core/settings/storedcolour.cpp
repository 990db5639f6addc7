/*
 * Starts from the default colour and replaces it only when the stored text parses, so each failure
 * path still returns the default.
 */
#include "core/settings/storedcolour.h"

StoredColour StoredColour::read(const QString& key, const QVariant& stored, const QColor& def)
{
    StoredColour result{def, QString()};
    if (!stored.isValid())
        return result;
    const QString text = stored.toString();
    QColor colour;
    colour.setNamedColor(text);
    if (colour.isValid()) {
        result.colour = colour;
        return result;
    }
    // One arg() call fills all three places in a single pass, so a stored text such as "%3" is
    // shown literally, not substituted.
    result.problem = QStringLiteral("tavrin.ini の %1 の値「%2」は色として読めません。既定の色 %3 を使います。")
                         .arg(key, text, def.name());
    return result;
}

QColor StoredColour::take(const QString& key, const QVariant& stored, const QColor& def, QStringList& problems)
{
    const StoredColour result = read(key, stored, def);
    if (!result.problem.isEmpty())
        problems.append(result.problem);
    return result.colour;
}

/*
 * Turns a help ini file into the items for its windows and stores a changed window geometry back.
 * read() checks the file before QSettings opens it, then fills one item per group, starting from
 * the caller's colours and overriding them with those the group names. The "window" value stays a
 * list of strings in the item; fromWindowValues() makes numbers of it later, and toWindowValues()
 * produces the same four-part list for writeGeometry().
 */
#include "core/widgets/userassistfile.h"

#include "core/settings/inifile.h"
#include "core/text/regularfile.h"

#include <QSettings>

namespace {

QColor namedColor(const QVariant& value)
{
    // A name that Qt does not know gives an invalid colour; the caller's default is not put back.
    QColor color;
    color.setNamedColor(value.toString());
    return color;
}

// The ini layer turns an unquoted value with commas into a list; a help
// text written that way is put back together instead of being lost.
QString textPiece(const QVariant& value)
{
    // For example, t1=one,two arrives as a list of two strings and becomes "one, two".
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// An empty list is blank too, so a group with no "window" key and one with an empty value are
// treated alike.
bool blank(const QStringList& values)
{
    for (const QString& v : values) {
        if (!v.trimmed().isEmpty())
            return false;
    }
    return true;
}

}  // namespace

UserAssistGeometry UserAssistGeometry::fromWindowValues(const QStringList& values)
{
    UserAssistGeometry g;
    // Each part falls back on its own: {"10", "x", "-5"} gives x 10, y 0, width 400 and height
    // 200. Only sizes must be positive, since a window may lie left of or above its widget.
    auto number = [&values](int index, int fallback, bool positive) {
        if (index >= values.size())
            return fallback;
        bool ok = false;
        const int n = values.at(index).trimmed().toInt(&ok, 10);
        if (!ok || (positive && n <= 0))
            return fallback;
        return n;
    };
    g.x = number(0, g.x, false);
    g.y = number(1, g.y, false);
    g.width = number(2, g.width, true);
    g.height = number(3, g.height, true);
    return g;
}

QStringList UserAssistGeometry::toWindowValues() const
{
    return {QString::number(x), QString::number(y), QString::number(width), QString::number(height)};
}

namespace UserAssistFile {

UserAssistFileContent read(const QString& path, const QColor& borderColor, const QColor& backColor,
    const QColor& textColor)
{
    UserAssistFileContent content;
    const RegularFile::ReadResult checked = RegularFile::check(path);
    if (!checked.ok()) {
        // A file that is not ok but also not refused leaves the content empty, with no message.
        if (checked.refused())
            content.refusal = checked.message();
        return content;
    }

    QSettings ini(path, QSettings::IniFormat);
    // The codec has to be set before the first access, because QSettings parses the file with it.
    ini.setIniCodec("UTF-8");
    const QStringList groups = ini.childGroups();
    for (const QString& group : groups) {
        UserAssistItem item;
        item.group = group;
        item.borderColor = borderColor;
        item.backColor = backColor;
        item.textColor = textColor;

        ini.beginGroup(group);
        const QStringList keys = ini.childKeys();
        for (const QString& key : keys) {
            const QVariant value = ini.value(key);
            // The comparison is case-sensitive; a key in other letter case becomes part of the
            // text.
            if (key == QLatin1String("window"))
                item.window = value.toStringList();
            else if (key == QLatin1String("borderColor"))
                item.borderColor = namedColor(value);
            else if (key == QLatin1String("backColor"))
                item.backColor = namedColor(value);
            else if (key == QLatin1String("textColor"))
                item.textColor = namedColor(value);
            else
                item.texts << textPiece(value);
        }
        // Closed before the check below, so that the next beginGroup() starts from the top level
        // again.
        ini.endGroup();

        if (blank(item.window)) {
            content.missingWindow = true;
            content.groupWithoutWindow = group;
            return content;
        }
        content.items << item;
    }
    return content;
}

bool writeGeometry(const QString& path, const QString& group, const UserAssistGeometry& geometry)
{
    const IniWriteResult written = IniFile::write(path, IniFile::WriteOptions(), [&](QSettings& ini) {
        // QSettings takes the slash as the group separator, so this sets the key "window" inside
        // the group.
        ini.setValue(group + QStringLiteral("/window"), geometry.toWindowValues());
    });
    return written.ok();
}

}  // namespace UserAssistFile

/*
 * Colours the rows of a file system list: data takes the foreground role from the settings record
 * and leaves the other roles to the base class, while dateColour picks the shade for the date
 * column.
 */
#include "compare/filemodel.h"

#include "compare/comparesettings.h"

#include <QDateTime>

FileModel::FileModel(QObject* parent)
    : QFileSystemModel(parent)
{
}

QColor FileModel::dateColour(const QDate& date, const QDate& today, const QColor& fore, const QColor& todayFore)
{
    if (fore == todayFore)
        return fore;
    if (date == today)
        return todayFore;
    if (date == today.addDays(-1)) {
        QColor faded = todayFore;
        // Whole-number arithmetic takes a fifth off: an opaque 255 becomes 255 - 51 = 204.
        faded.setAlpha(faded.alpha() - faded.alpha() / 5);
        return faded;
    }
    return fore;
}

QVariant FileModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::ForegroundRole)
        return QFileSystemModel::data(index, role);
    const CompareSettings* s = CompareSettings::Instance();
    // Column 3 is the modification date. Today is asked for on each call, so a repaint after
    // midnight uses the new day.
    if (index.column() == 3)
        return dateColour(lastModified(index).date(), QDate::currentDate(), s->color_forecolor,
            s->color_today_forecolor);
    return s->color_forecolor;
}

bool FileModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return QFileSystemModel::setData(index, value, role);
}

/*
 * Splits a grep result text into self-contained entries and turns such an entry back into a path
 * and a position. entries carries the last file line forward and puts it in front of each hit, so
 * parseEntry can work on one entry without the rest of the text.
 */
#include "app/grephits.h"

#include "search/grep/greppath.h"

#include <QFileInfo>
#include <QVector>

namespace GrepHits {
namespace {

const QString FileMark = QStringLiteral("::");

}  // namespace

QStringList entries(const QString& resultText, bool headersOnly)
{
    QStringList list;
    QString file;
    QString suffix;
    for (QString line : resultText.split(QLatin1Char('\n'))) {
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (line.size() < 2)
            continue;
        if (line.startsWith(FileMark)) {
            file = line;
            suffix = QFileInfo(grepPathFromLine(line.mid(FileMark.size()))).suffix();
            continue;
        }
        if (!headersOnly || suffix == QLatin1String("h") || suffix == QLatin1String("hpp"))
            list.append(file + QLatin1Char('\n') + line);
    }
    return list;
}

Hit parseEntry(const QString& entry)
{
    Hit hit;
    const int lineBreak = entry.indexOf(QLatin1Char('\n'));
    QString path = entry.left(lineBreak < 0 ? entry.size() : lineBreak).trimmed();
    if (path.startsWith(FileMark))
        path.remove(0, FileMark.size());
    hit.path = grepPathFromLine(path.trimmed());
    if (lineBreak < 0)
        return hit;
    // The numbers are fields between ":"; a number wider than its five
    // characters widens its field.
    const QVector<QStringRef> fields = entry.midRef(lineBreak + 1).split(QLatin1Char(':'));
    // From "   12:    5:int a;" the fields are 12, 5 and the text; further colons in the text only
    // add fields behind the two that are read.
    if (fields.size() >= 2) {
        hit.line = fields.at(0).trimmed().toInt();
        hit.column = fields.at(1).trimmed().toInt();
    }
    return hit;
}

}  // namespace GrepHits

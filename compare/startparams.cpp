/*
 * Works out which files and lines a start refers to. read tries the command line first and turns
 * to the parameter file only when no file was named, then removes that file and normalizes
 * whichever result it has.
 */
#include "compare/startparams.h"

#include "core/text/regularfile.h"
#include "platform/absolutename.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <algorithm>

StartParams StartParams::fromCommandLine(const QStringList& arguments)
{
    StartParams p;
    bool options = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (options && arg == QLatin1String("--")) {
            options = false;
            continue;
        }
        const bool leftOption = arg == QLatin1String("-l1");
        bool isNumber = false;
        // The number is looked up ahead of the option test, with 0 for a missing argument. With
        // "-l1 20 a.txt b.txt" leftLine becomes 20 and the names follow; with "-l1 a.txt" there is
        // no number, so "-l1" itself becomes the left file.
        const int line = i + 1 < arguments.size() ? arguments.at(i + 1).toInt(&isNumber) : 0;
        // Only the whole argument is the option (a file "-l1.txt" is a
        // name), and only with a number after it.
        if (options && isNumber && (leftOption || arg == QLatin1String("-l2"))) {
            (leftOption ? p.leftLine : p.rightLine) = line;
            // Steps over the number, which would otherwise be taken as a file name.
            ++i;
        } else if (p.left.isEmpty()) {
            p.left = arg;
        } else {
            p.right = arg;
        }
    }
    return p;
}

namespace {

QString unquoted(const QString& name)
{
    // A single quote character both starts and ends with a quote; the length test leaves it as it
    // is.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

StartParams StartParams::fromParaFile(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    StartParams p;
    p.left = unquoted(ini.value(QStringLiteral("fname1")).toString());
    p.right = unquoted(ini.value(QStringLiteral("fname2")).toString());
    // The 1 stands in for a missing key only; text that is no number gives 0, which normalize
    // raises to 1.
    p.leftLine = ini.value(QStringLiteral("line1"), 1).toInt();
    p.rightLine = ini.value(QStringLiteral("line2"), 1).toInt();
    return p;
}

StartParams StartParams::read(const QString& folder, const QStringList& arguments, const QString& currentFolder)
{
    const QString para = folder + QStringLiteral("mekkelpara.ini");
    StartParams p = fromCommandLine(arguments);
    // Start lines alone do not count as naming a file: after "-l1 20" a usable parameter file
    // replaces the whole record, lines included.
    if (p.left.isEmpty()) {
        const RegularFile::ReadResult checked = RegularFile::check(para);
        if (checked.ok())
            p = fromParaFile(para);
        else if (checked.status != RegularFile::ReadResult::Missing)
            p.refusedParaFile = checked.message();
    }
    // The file carries the parameters of exactly one start.
    QFile::remove(para);
    p.normalize(currentFolder);
    return p;
}

void StartParams::normalize(const QString& currentFolder)
{
    for (QString* name : {&left, &right})
        *name = Platform::absoluteName(*name, currentFolder);
    leftLine = std::max(1, leftLine);
    rightLine = std::max(1, rightLine);
}

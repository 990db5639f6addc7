#include "platform/absolutename.h"

#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <sys/stat.h>

namespace Platform {
namespace {

// The folder that ".." after path leads to, path being absolute and free
// of "." and "..". Only a link as its last part makes that differ from
// the name without that part; a path the system cannot follow keeps the
// name's own parent (nothing can be opened there anyway).
QString parentOf(const QString& path)
{
    QString real = path;
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(native.constData(), nullptr)) {
            real = QFile::decodeName(resolved);
            std::free(resolved);
        }
    }
    const int slash = real.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : real.left(slash);
}

}  // namespace

QString absoluteName(const QString& name, const QString& folder)
{
    if (name.isEmpty())
        return name;
    const QString full = name.startsWith(QLatin1Char('/')) ? name : folder + QLatin1Char('/') + name;
    QString path = QStringLiteral("/");
    for (const QString& part : full.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            path = parentOf(path);
            continue;
        }
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += part;
    }
    return path;
}

}  // namespace Platform

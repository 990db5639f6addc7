/*
 * Brings folders and file paths into fixed forms. grepFolder and folderList give folders their
 * closing "/", the first after resolving the path, the second by text alone. grepPathLine and
 * grepPathFromLine are a pair that writes a path on one line and reads it back, so an escape
 * changed in one has to change in the other.
 */
#include "search/grep/greppath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString grepFolder(const QString& path)
{
    QString folder = path;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative path is taken from the current directory: in /work, "src\..\lib" ends as
    // "/work/lib/". cleanPath drops a closing slash except at the root, hence the test before one
    // is added.
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList folderList(const QStringList& entries)
{
    QStringList folders;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        const QString folder = entry.endsWith(QLatin1Char('/')) ? entry : entry + QLatin1Char('/');
        // Compared after the slash is added, so "/a" and "/a/" count as one.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

namespace {

// Characters that would split a line of a plain-text view or of a blob, or
// that the views and the hit menu would change (a tab becomes a blank).
bool needsEscape(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029;
}

}  // namespace

QString grepPathLine(const QString& path)
{
    // A plain path that begins with a quote could be read back as a quoted one. A backslash alone
    // needs no quoting.
    const bool quoted = path.startsWith(QLatin1Char('"'))
        || std::any_of(path.begin(), path.end(), needsEscape);
    if (!quoted)
        return path;
    QString line = QStringLiteral("\"");
    for (const QChar c : path) {
        switch (c.unicode()) {
        case '\n':
            line += QLatin1String("\\n");
            break;
        case '\r':
            line += QLatin1String("\\r");
            break;
        case '\t':
            line += QLatin1String("\\t");
            break;
        case '\\':
            line += QLatin1String("\\\\");
            break;
        case '"':
            line += QLatin1String("\\\"");
            break;
        default:
            if (needsEscape(c))
                line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                line += c;
        }
    }
    return line + QLatin1Char('"');
}

QString grepPathFromLine(const QString& line)
{
    if (line.size() < 2 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
        return line;
    QString path;
    const int end = line.size() - 1;
    for (int i = 1; i < end; ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"'))
            return line;    // an unescaped quote: not written by grepPathLine
        if (c != QLatin1Char('\\')) {
            path += c;
            continue;
        }
        if (++i >= end)
            return line;
        switch (line.at(i).unicode()) {
        case 'n':
            path += QLatin1Char('\n');
            break;
        case 'r':
            path += QLatin1Char('\r');
            break;
        case 't':
            path += QLatin1Char('\t');
            break;
        case '\\':
        case '"':
            path += line.at(i);
            break;
        case 'u': {
            bool ok = false;
            const ushort u = i + 4 < end ? line.midRef(i + 1, 4).toUShort(&ok, 16) : 0;
            if (!ok)
                return line;
            path += QChar(u);
            i += 4;
            break;
        }
        default:
            return line;
        }
    }
    return path;
}

/*
 * Works on strings alone: nothing here opens a file or touches a window, and the two compiled
 * patterns are all that is kept between calls.
 */
#include "app/sourcejump.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace SourceJump {

QString headerFileFor(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    const QString suffix = info.suffix();
    if (suffix != QLatin1String("cpp") && suffix != QLatin1String("c"))
        return QString();
    // Only the name's last suffix is replaced, never a folder's ".c".
    return sourcePath.left(sourcePath.size() - suffix.size()) + QLatin1Char('h');
}

Search headerSearch(const QString& cursorLine, const QString& word)
{
    // "int Foo::bar(int x)" gives "int", "Foo" and "bar(int x)". Both patterns start at the first
    // column, so an indented line matches neither and the word itself is searched.
    static const QRegularExpression member(QStringLiteral("^([A-Za-z_0-9\\*&]+)\\s+([A-Za-z_0-9]+)::(.+)"));
    static const QRegularExpression qualified(QStringLiteral("^([A-Za-z_0-9]+)::(.+)"));
    const auto classDeclaration = [](const QString& name) {
        // At least one character other than ";" must follow the name, so the forward declaration
        // "class Foo;" is passed over.
        return QStringLiteral("class\\s+") + name + QStringLiteral("[^;]+");
    };

    Search search;
    search.keyword = word;
    const QRegularExpressionMatch m = member.match(cursorLine);
    if (m.hasMatch()) {
        if (m.captured(2) == word) {
            search.keyword = classDeclaration(m.captured(2));
            search.regexp = true;
        } else {
            const QString rest = m.captured(3);
            const int paren = rest.indexOf(QLatin1Char('('));
            // With the cursor on "bar" in the line above, rest is "bar(int x)" and the keyword
            // becomes "bar".
            search.keyword = paren > 0 ? rest.left(paren) : rest;
        }
    } else {
        const QRegularExpressionMatch q = qualified.match(cursorLine);
        if (q.hasMatch()) {
            search.keyword = classDeclaration(q.captured(1));
            search.regexp = true;
        }
    }
    search.keyword = search.keyword.trimmed();
    return search;
}

bool pathListHasFolder(const QString& pathList, const QString& folder)
{
    for (QString line : pathList.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith(QLatin1Char('/')))
            line += QLatin1Char('/');
        // The comparison is exact, including case. Each line ends in "/" by now, so a folder given
        // without it is never found.
        if (line == folder)
            return true;
    }
    return false;
}

}  // namespace SourceJump

#include "core/text/utilities.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRegExp>

void splitPath(QString path, QString& folder, QString& name)
{
    // The last character is skipped so that "a/b/" splits as "a/" and "b".
    const int pos = path.size() < 2 ? -1 : path.lastIndexOf('/', path.size() - 2);
    if (pos < 0)
        return;
    folder = path.left(pos + 1);
    name = path.mid(pos + 1);
    if (name.endsWith('/'))
        name.chop(1);
}

void escapeRegExp(QString& text)
{
    text = QRegExp::escape(text);
}

void setComboItems(QComboBox* combo, const QStringList& items)
{
    combo->clear();
    combo->insertItems(0, items);
}

void addHistory(QStringList& list, QString text, int max)
{
    if (text.trimmed().isEmpty())
        return;
    list.insert(0, text);
    list.removeDuplicates();
    if (list.size() > max)
        list.removeLast();
}

void addNamedHistory(QStringList& list, const QString& name, const QString& entry, QString tail, int max)
{
    if (entry.trimmed().isEmpty())
        return;
    // The name is often a path or a free label holding "." or "(": it is
    // compared as text, and only the data part is a pattern.
    const QRegExp rest(tail, Qt::CaseSensitive, QRegExp::RegExp);
    for (int i = 0; i < list.size(); ++i) {
        const QString& e = list.at(i);
        if (e.startsWith(name) && rest.exactMatch(e.mid(name.size()))) {
            list.removeAt(i);
            break;
        }
    }
    list.insert(0, entry);
    if (list.size() > max)
        list.removeLast();
}

bool makePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QStringList parts = path.split('/');
    // An absolute path starts with an empty part, which is the root; a
    // relative path is created below the current folder, first level
    // included.
    QString current;
    int first = 0;
    if (parts.first().isEmpty()) {
        current = "/";
        first = 1;
    }
    for (int i = first; i < parts.size(); ++i) {
        // A doubled or trailing "/" names the same folder.
        if (parts.at(i).isEmpty())
            continue;
        current += parts.at(i);
        if (!QFileInfo(current).isDir())
            QDir().mkdir(current);
        current += '/';
    }
    return QFileInfo(path).isDir();
}

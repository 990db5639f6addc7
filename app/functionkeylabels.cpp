#include "app/functionkeylabels.h"

namespace Commands {

QString functionKeyPrefix(int modifier)
{
    switch (modifier) {
    case 1:
        return QStringLiteral("Shift+");
    case 2:
        return QStringLiteral("Ctrl+");
    case 3:
        return QStringLiteral("Alt+");
    default:
        return QString();
    }
}

QVector<FunctionKeyLabel> functionKeyLabels(
    int modifier, const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames)
{
    const QString prefix = functionKeyPrefix(modifier);
    QVector<FunctionKeyLabel> labels;
    for (int n = 1; n <= 12; ++n) {
        FunctionKeyLabel l;
        l.key = prefix + QString("F%1").arg(n);
        // The key table accepts each key once, so at most one command
        // matches; the lowest name keeps the choice stable all the same.
        for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it) {
            if (it.value() == l.key && (l.command.isEmpty() || it.key() < l.command))
                l.command = it.key();
        }
        if (!l.command.isEmpty())
            l.label = shortNames.value(l.command);
        labels.append(l);
    }
    return labels;
}

}  // namespace Commands

/*
 * Reads one ini group into two parallel lists, sorting names and values as pairs so that both keep
 * the same index.
 */
#include "core/settings/languagelist.h"

#include "core/settings/inikeys.h"

#include <QSettings>

#include <algorithm>
#include <utility>
#include <vector>

LanguageList LanguageList::read(QSettings& ini)
{
    ini.beginGroup(QStringLiteral("langlist"));
    std::vector<std::pair<QString, QString>> entries;
    // The value is looked up by the key as childKeys() gave it; asWritten changes only the name
    // kept.
    for (const QString& key : ini.childKeys())
        entries.emplace_back(IniKeys::asWritten(key), ini.value(key).toString());
    ini.endGroup();
    std::sort(entries.begin(), entries.end());
    LanguageList list;
    for (const auto& entry : entries) {
        list.names << entry.first;
        list.values << entry.second;
    }
    return list;
}

/*
 * Filters what a save stores by comparing it with the values remembered from the last read or
 * successful write. The store callback runs inside the ini write, where a key is skipped, merged
 * or set, and again through remember once that write succeeded. History keys must be registered
 * before remember, which passes over keys it does not know.
 */
#include "core/settings/sharedkeys.h"

#include "core/settings/historymerge.h"

#include <QSettings>
#include <QStringList>

bool SharedKeys::isShared(const QString& key)
{
    static const QStringList keys{QStringLiteral("color/diffbackcolor"), QStringLiteral("color/diffdeletecolor"),
        QStringLiteral("color/diffinsertcolor"), QStringLiteral("autodifftop"), QStringLiteral("whitespace"),
        QStringLiteral("sameline"), QStringLiteral("backupJumpline")};
    return keys.contains(key);
}

void SharedKeys::mergeAsHistory(const QString& key, int limit)
{
    m_historyLimits.insert(key, limit);
}

void SharedKeys::remember(const Store& store)
{
    store([this](const QString& key, const QVariant& value) {
        if (isShared(key) || m_historyLimits.contains(key))
            m_remembered.insert(key, value);
    });
}

IniWriteResult SharedKeys::write(const QString& path, const IniFile::WriteOptions& options, const Store& store)
{
    const IniWriteResult result = IniFile::write(path, options, [this, &store](QSettings& ini) {
        store([this, &ini](const QString& key, const QVariant& value) {
            if (isShared(key)) {
                // A shared key not yet remembered is stored. With 1 remembered and 1 held now, a 2
                // in the file stays; with 0 held now, 0 replaces it.
                const auto it = m_remembered.constFind(key);
                if (it != m_remembered.constEnd() && it.value() == value)
                    return;
            }
            const auto history = m_historyLimits.constFind(key);
            if (history != m_historyLimits.constEnd()) {
                HistoryMerge::Request merge;
                merge.mine = value.toStringList();
                merge.seen = m_remembered.value(key).toStringList();
                merge.onFile = IniFile::readKey(ini, key).toStringList();
                merge.limit = history.value();
                ini.setValue(key, HistoryMerge::merge(merge));
                return;
            }
            ini.setValue(key, value);
        });
    });
    // After a failure the old values stay remembered, so the next write still sees the user's
    // change.
    if (result.ok())
        remember(store);
    return result;
}

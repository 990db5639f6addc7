#include "core/settings/sharedkeys.h"

#include <QSettings>
#include <QStringList>

bool SharedKeys::isShared(const QString& key)
{
    static const QStringList keys{QStringLiteral("color/diffbackcolor"), QStringLiteral("color/diffdeletecolor"),
        QStringLiteral("color/diffinsertcolor"), QStringLiteral("autodifftop"), QStringLiteral("whitespace"),
        QStringLiteral("sameline"), QStringLiteral("backupJumpline")};
    return keys.contains(key);
}

void SharedKeys::remember(const Store& store)
{
    store([this](const QString& key, const QVariant& value) {
        if (isShared(key))
            m_remembered.insert(key, value);
    });
}

IniWriteResult SharedKeys::write(const QString& path, const IniFile::WriteOptions& options, const Store& store)
{
    const IniWriteResult result = IniFile::write(path, options, [this, &store](QSettings& ini) {
        store([this, &ini](const QString& key, const QVariant& value) {
            if (isShared(key)) {
                const auto it = m_remembered.constFind(key);
                if (it != m_remembered.constEnd() && it.value() == value)
                    return;
            }
            ini.setValue(key, value);
        });
    });
    if (result.ok())
        remember(store);
    return result;
}

#pragma once

// The key table of "tavrin.ini": for every key its member of the settings
// record, its default, how it is converted and which writers store it. Only
// the settings record uses it.

#include "core/settings/sharedkeys.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class Settings;

namespace SettingsKeys {

// The writers that store a key; a key of none is read only.
enum Writer : unsigned {
    ReadOnly = 0,
    ByFont = 1u << 0,
    ByOptions = 1u << 1,
    ByPrint = 1u << 2,
    BySort = 1u << 3,
    ByUniq = 1u << 4,
    BySession = 1u << 5,
    AnyWriter = ByFont | ByOptions | ByPrint | BySort | ByUniq | BySession,
};

// A stored value by key; invalid when the key is missing.
using Source = std::function<QVariant(const QString& key)>;

struct Key {
    QStringList names;  // the ini keys; a font has three
    unsigned writers;
    std::function<void(Settings&, const Source&)> read;  // missing keys give the default
    // Hands the key names and the values to store to a setter.
    std::function<void(const Settings&, const SharedKeys::Setter&)> write;
    // A history list that other processes store too keeps at most this
    // many entries, and its writer merges it into the file's (0: no list).
    int historyLimit = 0;
};

const std::vector<Key>& table();

}  // namespace SettingsKeys

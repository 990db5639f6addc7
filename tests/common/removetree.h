#pragma once

// Removing a folder that holds names Qt cannot read.

#include <QFile>
#include <QString>

#include <filesystem>
#include <system_error>

// Removes a folder and all it holds, by the bytes of the names: Qt's own
// removal reads names through the locale's codec and passes over those it
// cannot read back (bytes that are not UTF-8). False when anything stays.
[[nodiscard]] inline bool removeTree(const QString& folder)
{
    const std::filesystem::path native(QFile::encodeName(folder).toStdString());
    std::error_code error;
    std::filesystem::remove_all(native, error);
    return !error;
}

#pragma once

// The settings record's values for the text engines, which take their
// limits in their requests and read no settings themselves: code detection
// and file loading.

#include "core/text/detectionsettings.h"
#include "core/text/loading.h"

#include <optional>

class Settings;

namespace LoadSettings {

// codechksize, newfile/detectsize, newfile/codeset and newfile/lb.
DetectionSettings detection(const Settings& settings);

// The format of a new document (newfile/codeset, newfile/lb).
TextFormat newFileFormat(const Settings& settings);

// maxFileSize in bytes (Loading::SizeLimit).
qint64 sizeLimit(const Settings& settings);

// The request to load path, in format or (nothing) with its format
// detected, under maxFileSize and the detection values.
FileLoadRequest request(const Settings& settings, const QString& path,
    std::optional<TextFormat> format = std::nullopt);

}  // namespace LoadSettings

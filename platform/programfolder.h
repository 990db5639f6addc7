#pragma once

#include <QString>

namespace Platform {

// The program folder: every ini, key, language, help, temp and parameter
// file lives here. Always ends with "/".
//
// It is the folder of the running executable, replaced by the environment
// variable TAVRIN_APPDIR. When the executable's folder is not writable (a
// system-wide install), a per-user folder is used instead; it is filled on
// first use with copies of the files shipped beside the executable.
//
// This is the only place that asks Qt for the executable's folder.
QString programFolder();

// The folder of the running executable, ending with "/"; where the shipped
// files and the sibling programs are.
QString executableFolder();

// The decision behind programFolder(), apart from the environment so that
// it can be tested: envFolder is TAVRIN_APPDIR (may be empty), perUserFolder
// the fallback for an executable folder that cannot be written.
QString resolveProgramFolder(const QString& envFolder, const QString& exeFolder, bool exeFolderWritable,
    const QString& perUserFolder);

}  // namespace Platform

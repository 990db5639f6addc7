#pragma once

#include <QString>

// A folder of the grep path list as the engine compares it: "\\" turned into
// "/", absolute, cleaned, with a trailing "/".
QString grepFolder(const QString& path);

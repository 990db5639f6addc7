#pragma once

#include <QString>
#include <QStringList>

// A folder of the grep path list as the engine compares it: "\\" turned into
// "/", absolute, cleaned, with a trailing "/".
QString grepFolder(const QString& path);

// The folders of a path list as the grep panel and its logs keep it: the
// non-empty entries, each ending in "/", each once, in their order.
QStringList folderList(const QStringList& entries);

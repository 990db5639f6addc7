#pragma once

// A tree in which a link's ".." leads elsewhere than the text of its path
// suggests, since the kernel takes ".." in the folder the link really lies
// in. In root:
//   deep/x/l1/     a folder, reached as l1/ through the link l1
//   deep/x/l2/c    the real file
//   l1 -> deep/x/l1
//   l2/            a folder, holding a decoy file c where asked
// A link l1/a whose text is "../l2/c" leads to deep/x/l2/c, not to l2/c.

#include "common/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace LinkedFolders {

// The bytes of the decoy.
inline const QByteArray Decoy("DECOY\n");

// Makes the tree in root, the real file holding real; false when a step
// failed.
[[nodiscard]] inline bool make(const QString& root, const QByteArray& real, bool decoy)
{
    return writeFile(root + QStringLiteral("/deep/x/l2/c"), real) && QDir().mkpath(root + QStringLiteral("/deep/x/l1"))
        && QDir().mkpath(root + QStringLiteral("/l2")) && (!decoy || writeFile(root + QStringLiteral("/l2/c"), Decoy))
        && QFile::link(root + QStringLiteral("/deep/x/l1"), root + QStringLiteral("/l1"));
}

// Puts a link with the given text into deep/x/l1, where it is reached as
// l1/name.
[[nodiscard]] inline bool addLink(const QString& root, const QString& name, const QByteArray& text)
{
    return ::symlink(text.constData(), QFile::encodeName(root + QStringLiteral("/deep/x/l1/") + name).constData()) == 0;
}

}  // namespace LinkedFolders

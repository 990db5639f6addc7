#pragma once

// A file name from outside (a command line, a hand-over, a parameter file,
// a workgroup) made absolute so that it names the file the kernel opens
// under it. ".." is not text to cancel the name before it: after a folder
// that is a symbolic link it leads to the parent of the link's target, as
// it does for `cat`, so the link is followed before ".." is taken.

#include <QString>

namespace Platform {

// name against folder (absolute) when it is relative; "." and empty parts
// dropped. Links are followed only where a ".." comes after them; the rest
// of the name stays as given, the last part too (a save writes through a
// link there). An empty name stays empty.
QString absoluteName(const QString& name, const QString& folder);

}  // namespace Platform

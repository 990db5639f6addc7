#pragma once

#include <QString>

namespace Platform {

// The per-user folder for the sockets and lock files that processes of
// this suite use to find each other: "tavrin/" inside the user's runtime
// folder ($XDG_RUNTIME_DIR, which Qt checks to be owned by the user and
// closed to others), created with access for the user alone. Ends with
// "/". Empty when there is no such folder or it cannot be made private;
// callers then run without cross-process features rather than fall back
// to a shared place.
QString runtimeFolder();

// The same, only where the session names the user's runtime folder
// ($XDG_RUNTIME_DIR); empty where it names none. Without it, Qt makes up a
// folder under TMPDIR for runtimeFolder() (at the root of the file system
// when TMPDIR names no folder), which writers that must not depend on
// TMPDIR do without.
QString sessionRuntimeFolder();

// The same below a given base folder (for tests); empty on failure.
QString privateSubFolder(const QString& base, const QString& name);

}  // namespace Platform

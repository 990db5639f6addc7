#pragma once

namespace Platform {

// A write beyond the process's file-size limit (ulimit -f) raises SIGXFSZ,
// which by default ends the process on the spot: the unsaved text is lost
// and a half-written temp file stays behind. Ignored, the write fails with
// EFBIG instead, and the writer reports it like a full disk. Called first
// thing by every program of the suite.
void ignoreFileSizeSignal();

}  // namespace Platform

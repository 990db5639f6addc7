#pragma once

// The current search options: those of the find or replace bar used last,
// shared by every window of the process. The highlight of a taken keyword,
// the extraction view, the highlight of the grep results and the regular-
// expression replace follow them. The settings record keeps them, and
// stores them with the other options.

#include "core/text/findpattern.h"

namespace CurrentSearch {

FindOptions options();
void setOptions(const FindOptions& options);

}  // namespace CurrentSearch

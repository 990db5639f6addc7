#pragma once

// How many entries each history list of "tavrin.ini" keeps: the commands
// that add to a list and the merge at close (HistoryMerge) hold it to the
// same length.

namespace HistoryLimits {

constexpr int Replace = 100;     // "replacehist"
constexpr int Search = 100;      // "history", "pathhistory"
constexpr int GrepMask = 30;     // "maskhistory"
constexpr int ColumnText = 20;   // "mojihist", "swaphist", "swapendhist"
constexpr int LinePresets = 50;  // "uniq/history", "sort/history"

}  // namespace HistoryLimits

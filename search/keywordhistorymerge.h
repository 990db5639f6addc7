#pragma once

class KeywordHistory;

// Takes in what another editor process wrote to "keywordhistory.ini": the
// file's entries in their order, then this process's entries that the file
// does not hold, up to the history's limit. Nothing is written.
void mergeKeywordHistoryFile(KeywordHistory& history);

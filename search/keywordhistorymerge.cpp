/*
 * Joins the history in memory with the one on disk, the file's entries coming first.
 */
#include "search/keywordhistorymerge.h"

#include "core/settings/keywordhistory.h"

void mergeKeywordHistoryFile(KeywordHistory& history)
{
    // Copied before Load, which brings in the file's entries.
    const QList<KeywordHistoryEntry> mine = history.entries();
    history.Load();
    for (const KeywordHistoryEntry& e : mine) {
        KeywordHistoryEntry found;
        if (history.entries().size() >= KeywordHistory::AddLimit)
            break;
        if (history.Find(e.keyword, found) < 0)
            history.Add(e.keyword, e.caseOption, e.word, e.regexp, history.entries().size());
    }
}

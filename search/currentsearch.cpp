/*
 * Reads and writes the options straight in the Settings instance, with no copy here; a true
 * replace_case means that case is ignored.
 */
#include "search/currentsearch.h"

#include "core/settings/settings.h"

namespace CurrentSearch {

FindOptions options()
{
    const Settings* s = Settings::Instance();
    return FindOptions{s->replace_case, s->replace_word, s->replace_regexp};
}

void setOptions(const FindOptions& options)
{
    Settings* s = Settings::Instance();
    s->replace_case = options.ignoreCase;
    s->replace_word = options.wholeWord;
    s->replace_regexp = options.regexp;
}

}  // namespace CurrentSearch

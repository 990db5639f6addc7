/*
 * Measures shared text ends through the raw UTF-16 searches and sorts a mixed diff list into one
 * list per side.
 */
#include "compare/engine/diff.h"

#include "compare/engine/sequencesearch.h"

int CommonPrefixLength(QStringView a, QStringView b)
{
    return CommonPrefix(a.utf16(), int(a.size()), b.utf16(), int(b.size()));
}

int CommonSuffixLength(QStringView a, QStringView b)
{
    return CommonSuffix(a.utf16(), int(a.size()), b.utf16(), int(b.size()));
}

void SplitDiffs(const QList<Diff>& diffs, QList<Diff>* left, QList<Diff>* right)
{
    if (!left || !right)
        return;
    // Emptied before diffs is read, so neither output may be the input list itself.
    left->clear();
    right->clear();
    for (const Diff& d : diffs) {
        if (d.operation != Diff::Delete)
            right->append(d);
        if (d.operation != Diff::Insert)
            left->append(d);
    }
}

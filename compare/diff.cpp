/*
 * Measures the common start and end of two texts and splits one edit list into a left and a right
 * list.
 */
#include "compare/diff.h"

int CommonPrefixLength(QStringView a, QStringView b)
{
    const int n = int(qMin(a.size(), b.size()));
    int i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

int CommonSuffixLength(QStringView a, QStringView b)
{
    const int na = int(a.size());
    const int nb = int(b.size());
    const int n = qMin(na, nb);
    int i = 0;
    while (i < n && a[na - 1 - i] == b[nb - 1 - i])
        ++i;
    return i;
}

void SplitDiffs(const QList<Diff>& diffs, QList<Diff>* left, QList<Diff>* right)
{
    if (!left || !right)
        return;
    // Both outputs are emptied before diffs is read, so neither may be the input list.
    left->clear();
    right->clear();
    for (const Diff& d : diffs) {
        // An Equal passes both tests and lands in both lists.
        if (d.operation != Diff::Delete)
            right->append(d);
        if (d.operation != Diff::Insert)
            left->append(d);
    }
}

#pragma once

#include <cstddef>
#include <vector>

// Number of leading positions at which a and b hold the same unit.
template <typename T>
int CommonPrefix(const T* a, int n, const T* b, int m)
{
    const int len = n < m ? n : m;
    int i = 0;
    while (i < len && a[i] == b[i])
        ++i;
    return i;
}

// Number of trailing positions at which a and b hold the same unit.
template <typename T>
int CommonSuffix(const T* a, int n, const T* b, int m)
{
    const int len = n < m ? n : m;
    int i = 0;
    while (i < len && a[n - 1 - i] == b[m - 1 - i])
        ++i;
    return i;
}

// Knuth-Morris-Pratt failure table: for each prefix of pattern, the length
// of its longest proper prefix that is also its suffix.
template <typename T>
std::vector<int> FailureTable(const T* pattern, int m)
{
    std::vector<int> fail(size_t(m), 0);
    for (int j = 1, k = 0; j < m; ++j) {
        while (k > 0 && pattern[j] != pattern[k])
            k = fail[size_t(k - 1)];
        if (pattern[j] == pattern[k])
            ++k;
        fail[size_t(j)] = k;
    }
    return fail;
}

// Position of the first occurrence of needle in haystack, -1 when there is
// none. Linear in the lengths whatever the texts: a plain scan first, and
// a Knuth-Morris-Pratt search once the plain scan has spent its budget on
// near matches (long runs of one character and the like).
template <typename T>
int FindSequence(const T* haystack, int n, const T* needle, int m)
{
    if (m == 0)
        return 0;
    if (m > n)
        return -1;
    long long budget = 4LL * (n + m) + 1024;
    const T first = needle[0];
    int i = 0;
    for (; i + m <= n; ++i) {
        if (haystack[i] != first)
            continue;
        int k = 1;
        while (k < m && haystack[i + k] == needle[k])
            ++k;
        if (k == m)
            return i;
        budget -= k;
        if (budget < 0)
            break;
    }
    if (i + m > n)
        return -1;

    const std::vector<int> fail = FailureTable(needle, m);
    for (int j = i, k = 0; j < n; ++j) {
        while (k > 0 && haystack[j] != needle[k])
            k = fail[size_t(k - 1)];
        if (haystack[j] == needle[k])
            ++k;
        if (k == m)
            return j - m + 1;
    }
    return -1;
}

// Length of the longest start of b that is also an end of a, at most the
// shorter length. Linear in the lengths.
template <typename T>
int OverlapLength(const T* a, int n, const T* b, int m)
{
    if (n == 0 || m == 0)
        return 0;
    if (n > m) {
        a += n - m;
        n = m;
    }
    const std::vector<int> fail = FailureTable(b, m);
    int k = 0;
    for (int j = 0; j < n; ++j) {
        while (k > 0 && (k == m || a[j] != b[k]))
            k = fail[size_t(k - 1)];
        if (a[j] == b[k])
            ++k;
    }
    return k;
}

#pragma once

// Named presets of the sort and uniq keys: one string each, the name, "."
// and a fixed-width code (numbers in four characters, zero-filled with the
// sign in front; flags "1" or "0"), newest first in the settings' lists.

#include "tools/linetools.h"

#include <QString>
#include <QStringList>

namespace LinePresets {

// The characters after the name: "." and the code.
constexpr int SortTail = 29;
constexpr int UniqTail = 26;
// Key starts and lengths that fit their four-character fields.
constexpr int FieldMin = -999;
constexpr int FieldMax = 9999;
bool Fits(int value);

QString EncodeSort(const QString& name, const LineTools::SortOptions& options);
QString EncodeUniq(const QString& name, const LineTools::UniqOptions& options);
// A preset read back; an entry shorter than its code reads as far as it
// goes (missing fields 0 or clear, the name the whole entry).
struct SortPreset {
    QString name;
    LineTools::SortOptions options;
};
struct UniqPreset {
    QString name;
    LineTools::UniqOptions options;
};
SortPreset DecodeSort(const QString& entry);
UniqPreset DecodeUniq(const QString& entry);
// The names of the entries, for the pattern combo.
QStringList Names(const QStringList& entries, int tail);
// Puts the entry first; an older entry of the same name (compared
// literally) goes, and the list keeps at most HistoryLimits::LinePresets
// entries.
void Push(QStringList& entries, const QString& name, const QString& entry, int tail);

}  // namespace LinePresets

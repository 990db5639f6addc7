#pragma once

#include <QList>
#include <QString>

// One stretch of a comparison of a left text with a right text.
struct Diff {
    enum Operation : qint32 {
        Delete = 0,  // only in the left text
        Insert = 1,  // only in the right text
        Equal = 2,   // in both
    };

    Operation operation = Equal;
    QString text;

    Diff() = default;
    Diff(Operation op, const QString& t) : operation(op), text(t) {}

    bool operator==(const Diff& other) const
    {
        return operation == other.operation && text == other.text;
    }
    bool operator!=(const Diff& other) const { return !(*this == other); }
};
Q_DECLARE_TYPEINFO(Diff, Q_MOVABLE_TYPE);

// Number of leading positions at which a and b hold the same character.
int CommonPrefixLength(QStringView a, QStringView b);

// Number of trailing positions at which a and b hold the same character.
int CommonSuffixLength(QStringView a, QStringView b);

// Splits a comparison into the left list (Delete and Equal diffs) and the
// right list (Insert and Equal diffs). Does nothing when a list is missing.
void SplitDiffs(const QList<Diff>& diffs, QList<Diff>* left, QList<Diff>* right);

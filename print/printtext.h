#pragma once

// The text being printed: one string with the offsets of its lines. The
// print commands hand it a snapshot of the document (moved in, so a large
// document is copied only once, when the snapshot is taken); every page of
// every output reads its lines from here.

#include <QString>
#include <QVector>

class PrintText
{
public:
    PrintText() : starts{0} {}
    // Lines are separated by "\n"; a text without one is a single line, an
    // empty text one empty line.
    explicit PrintText(QString text);

    int lineCount() const { return starts.size(); }
    // Line n (0-based) without its line break.
    QString line(int n) const;

private:
    QString text;
    QVector<int> starts;  // offset of each line in text
};

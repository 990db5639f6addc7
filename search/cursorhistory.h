#pragma once

// A window's list of recent cursor places across files, newest first, with
// no two equal entries and at most a given number of them. The find,
// replace and grep commands record the cursor in it before they move it far;
// the user walks back through it.

#include <QList>
#include <QObject>
#include <QString>

struct CursorHistoryEntry {
    QString fileName;  // full path, empty for an unnamed document
    int line = 0;      // from 1
    int column = 0;    // display column

    bool operator==(const CursorHistoryEntry& o) const
    {
        return fileName == o.fileName && line == o.line && column == o.column;
    }
};

class CursorHistory : public QObject
{
public:
    explicit CursorHistory(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Moves an equal entry to the front, or puts a new one there and drops
    // the oldest beyond maximum.
    void AddPosition(const QString& fileName, int line, int column, int maximum);

    int count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    CursorHistoryEntry at(int index) const { return m_entries.at(index); }

private:
    QList<CursorHistoryEntry> m_entries;
};

// Steps through a cursor history. Position 0 means the user is not stepping
// (a new place is recorded); each step goes one entry older and wraps from
// the oldest to the newest.
class CursorHistoryWalk
{
public:
    int position() const { return m_position; }
    void reset() { m_position = 0; }
    // The index of the entry to go to next; -1 for an empty history.
    int step(int count);

private:
    int m_position = 0;
};

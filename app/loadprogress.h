#pragma once

// The loads a window has in flight, as its status bar tells them: which
// file is being loaded and how far the loads are. A load has two parts,
// reading and decoding the file, then building its document.

#include <QMap>
#include <QString>

class LoadProgress
{
public:
    // A load of path begins; the id names it in the calls below.
    quint64 Start(const QString& path);
    // Percent (0 to 100) of the file read and decoded.
    void Reading(quint64 id, int percent);
    // Percent (0 to 100) of the text built into its document.
    void Building(quint64 id, int percent);
    void Finish(quint64 id);

    bool Active() const { return !m_loads.isEmpty(); }
    // The loads' mean progress, 0 to 100.
    int Percent() const;
    // "読み込み中: a.txt", with "ほか N 件" for more loads; empty when none runs.
    QString Message() const;

private:
    struct Load {
        QString name;
        int percent = 0;
    };

    // The share of a load's progress that reading takes: building the
    // document takes several times as long.
    static constexpr int ReadingShare = 20;

    quint64 m_next = 0;
    QMap<quint64, Load> m_loads;
};

/*
 * Keeps one entry per running load, maps its two stages onto a single percentage, and reduces all
 * entries to one mean and one line of text.
 */
#include "app/loadprogress.h"

#include <QFileInfo>

quint64 LoadProgress::Start(const QString& path)
{
    m_loads.insert(++m_next, Load{QFileInfo(path).fileName(), 0});
    return m_next;
}

void LoadProgress::Reading(quint64 id, int percent)
{
    auto it = m_loads.find(id);
    if (it == m_loads.end())
        return;
    // Half read gives 50 * 20 / 100 = 10.
    it->percent = qBound(0, percent, 100) * ReadingShare / 100;
}

void LoadProgress::Building(quint64 id, int percent)
{
    auto it = m_loads.find(id);
    if (it == m_loads.end())
        return;
    // Starts where reading ends: half built gives 20 + 50 * 80 / 100 = 60.
    it->percent = ReadingShare + qBound(0, percent, 100) * (100 - ReadingShare) / 100;
}

void LoadProgress::Finish(quint64 id)
{
    m_loads.remove(id);
}

int LoadProgress::Percent() const
{
    if (m_loads.isEmpty())
        return 0;
    int sum = 0;
    for (const Load& load : m_loads)
        sum += load.percent;
    // A finished load no longer counts, so the mean can fall: 90 and 10 give 50, then 10 once the
    // first is removed.
    return sum / m_loads.size();
}

QString LoadProgress::Message() const
{
    if (m_loads.isEmpty())
        return QString();
    // The load started first names the others; a text made by a command
    // from an unnamed document has no name to show.
    const QString& name = m_loads.first().name;
    QString message = name.isEmpty() ? QStringLiteral("読み込み中") : QStringLiteral("読み込み中: %1").arg(name);
    if (m_loads.size() > 1)
        message += QStringLiteral(" ほか %1 件").arg(m_loads.size() - 1);
    return message;
}

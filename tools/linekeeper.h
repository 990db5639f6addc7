#pragma once

// Which lines a run of the uniq family or a line filter keeps, decided one
// line at a time, so that the text in memory and a file read line by line
// share one set of rules.

#include "tools/linetools.h"

#include <QRegExp>
#include <QStringView>

#include <array>

namespace LineTools {

// A key's characters of a line; empty when the line is too short.
inline QStringView CutKey(QStringView line, const KeyRange& range)
{
    if (range.first >= line.size())
        return QStringView();
    return line.mid(range.first, qMin(range.count, int(line.size()) - range.first));
}

// Lines go in with Add() in text order; the kept ones come out through emit,
// in text order, as soon as they are known: Uniq keeps the last line of each
// run of adjacent lines with equal keys, UnUniq every line of a run of two
// or more, Only the lines that stand alone, Contain and NotContain the lines
// that the pattern matches or does not match. A line given to Add() must
// stay valid until the next Add() or Finish().
template <typename Emit>
class LineKeeper
{
public:
    LineKeeper(Kind kind, const std::array<KeyRange, 3>& ranges, Qt::CaseSensitivity cs, const QString& pattern,
        Emit emit)
        : m_kind(kind), m_ranges(ranges), m_cs(cs), m_emit(emit)
    {
        if (!keyed()) {
            m_expression = QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
            m_valid = m_expression.isValid();
        }
    }

    void Add(QStringView line)
    {
        if (!keyed()) {
            const bool matches = m_valid && m_expression.indexIn(line.toString()) >= 0;
            if (matches == (m_kind == Kind::Contain))
                m_emit(line);
            return;
        }
        if (m_runLength > 0 && equal(m_previous, line)) {
            ++m_runLength;
            if (m_kind == Kind::UnUniq) {
                if (m_runLength == 2)
                    m_emit(m_previous);
                m_emit(line);
            }
        } else {
            endRun();
            m_runLength = 1;
        }
        m_previous = line;
    }

    void Finish()
    {
        if (keyed())
            endRun();
        m_runLength = 0;
    }

private:
    bool keyed() const { return m_kind == Kind::Uniq || m_kind == Kind::UnUniq || m_kind == Kind::Only; }

    bool equal(QStringView a, QStringView b) const
    {
        if (m_ranges[0].count == 0)
            return a.compare(b, m_cs) == 0;
        for (const KeyRange& range : m_ranges) {
            if (range.count > 0 && CutKey(a, range).compare(CutKey(b, range), m_cs) != 0)
                return false;
        }
        return true;
    }

    // The run that ended with the previous line.
    void endRun()
    {
        if (m_runLength == 0)
            return;
        if (m_kind == Kind::Uniq || (m_kind == Kind::Only && m_runLength == 1))
            m_emit(m_previous);
    }

    const Kind m_kind;
    const std::array<KeyRange, 3> m_ranges;
    const Qt::CaseSensitivity m_cs;
    Emit m_emit;
    QRegExp m_expression;
    bool m_valid = false;
    QStringView m_previous;
    int m_runLength = 0;  // lines of the running run so far
};

}  // namespace LineTools

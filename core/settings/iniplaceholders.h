#pragma once

// QSettings writes an ini file with the UTF-8 codec one UTF-16 unit at a
// time: a character outside the Basic Multilingual Plane (a surrogate pair)
// and a lone surrogate come out as nothing. Its reader decodes each run of
// text between escapes, quotes and commas on its own and drops a U+FEFF at
// the start of a run. So before QSettings writes, every such unit of a text
// value is put as a placeholder made of characters that the codec writes as
// they are and that no value holds; in what QSettings wrote, the
// placeholders then become the pair's own UTF-8 bytes, or QSettings' escape
// "\xhhhh" for a lone surrogate and U+FEFF, which reads back exactly.

#include <QByteArray>
#include <QChar>

class QSettings;

class IniPlaceholders
{
public:
    // Puts placeholders in the text values of every key of ini that hold
    // such units. Nothing is placed when no value needs it, or (a file full
    // of every private-use character) when no character is free to mark them.
    void hide(QSettings& ini);
    bool placed() const { return !m_marker.isNull(); }
    // What QSettings wrote, each placeholder replaced by its unit's bytes.
    QByteArray restore(const QByteArray& written) const;

private:
    QChar m_marker;  // starts every placeholder; null when none was placed
};

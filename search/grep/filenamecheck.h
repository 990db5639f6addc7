#pragma once

// Wildcard file masks of the grep panel: blank-separated parts such as
// "*.cpp *.h", matched against the file name only and in any letter case.
// A "^" anywhere turns the whole mask into a list of names to leave out.

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

class FileNameCheck
{
public:
    FileNameCheck() = default;
    // A copy builds its own expressions: copying a QRegExp writes to the
    // original, so copies may be taken on several threads at once.
    FileNameCheck(const FileNameCheck& other);
    FileNameCheck& operator=(const FileNameCheck& other);

    void setMask(const QString& mask);
    // Not safe to call on one object from several threads at once
    // (QRegExp keeps its match state); give each thread its own copy.
    bool match(const QString& fileName) const;

    const QStringList& masks() const { return m_masks; }
    bool inverted() const { return m_invert; }

private:
    void compile();

    QStringList m_masks;
    QVector<QRegExp> m_patterns;
    bool m_invert = false;
};

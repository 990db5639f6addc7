#pragma once

// The result text of an Auto Grep search as the panel shows it: a file line
// ("::" + the path as grepPathLine writes it) followed by that file's hit
// lines ("  LLLLL:CCCCC:" + the line), then separator and summary lines. Reading such lines back, routing
// them into the panel's three views, and the load summary's sizes.

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

namespace GrepResults {

// A size for the load summary: below 1000 its digits, else one decimal and
// "k", "M", "G" or "T" (999 "999", 1000 "1.0k", 999999 "1.0M").
QString formatSize(quint64 n);

// Whether a line is a hit line: blanks and digits, ":", blanks and digits,
// ":".
bool isHitLine(const QString& line);

// What a cursor on a result line opens.
struct Target {
    QString path;       // empty: the line opens nothing
    int line = 1;
    int column = 1;
};

// The target of the line at blockNumber of a result view: a file line opens
// its file at 1:1; a hit line opens the file of the nearest file line above
// it at the hit's line and column. Every other line (summary, separator,
// edited text), and a hit above which the walk meets no file line, opens
// nothing. The walk up stops at a line that begins with a letter (a
// summary line of an earlier result).
Target targetAt(const QTextDocument& document, int blockNumber);

// The header suffixes, function patterns and file mask of a language.
struct Language {
    QString mask;                  // "*.cpp *.h"
    QStringList headerSuffixes;    // empty: no header view
    QStringList functionPatterns;  // five, empty ones skipped
};
// From a language file's "suffix=", "splitext=" and "regexp1=" to
// "regexp5=" values.
Language language(const QString& suffixList, const QString& splitext, const QStringList& patterns);

// Routes result lines into the three views: the lines of a file whose
// suffix is a header suffix go whole to the header view; a hit whose text
// matches a function pattern goes to the function view, every other hit to
// the normal view, each view getting the file line just above the file's
// first hit in it.
class Router
{
public:
    struct Output {
        QStringList normal;
        QStringList header;
        QStringList function;
    };

    void setHeaderSuffixes(const QStringList& suffixes) { m_headerSuffixes = suffixes; }
    void setFunctionPatterns(const QStringList& patterns);
    const QStringList& headerSuffixes() const { return m_headerSuffixes; }
    bool hasFunctionPatterns() const { return !m_patterns.isEmpty(); }

    // Forgets the file of earlier lines; at the start of each search.
    void reset();
    void route(const QVector<QString>& lines, Output* out);

private:
    QStringList m_headerSuffixes;
    QVector<QRegExp> m_patterns;
    bool m_inHeaderFile = false;   // the last "::" line named a header file
    QString m_pendingHeader;
    bool m_pendingNormal = false;
    bool m_pendingFunction = false;
};

}  // namespace GrepResults

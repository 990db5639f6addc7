#pragma once

// One language definition read from a ".lst" file of the program folder's
// "list/" folder: highlighting words, comment markers and the options the
// Auto Grep panel uses (file suffixes, function patterns, header suffixes).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class LanguageDef
{
public:
    // The bound of a language file. A real one lists some hundred words in
    // a few kilobytes. Every pattern line costs a compiled expression, which
    // each highlighted line runs: a file at this bound is still read and
    // applied in a moment, and a larger one is refused with a message
    // naming it.
    static constexpr qint64 SizeLimit = qint64(256) * 1024;

    // Last-modified time of the file, taken just before it was read.
    QDateTime fileTime;
    // The file it was read from, and why it was not read (empty when it was).
    QString path;
    QString problem;

    // "suffix=": file suffixes separated by "/" (for the grep file mask).
    QString suffix;
    // "regexp1=" to "regexp5=": function patterns, each "*" written as "\*".
    QString regexp[5];
    // "splitext=": header suffixes separated by "/".
    QString splitext;

    // Comment markers, regular expressions.
    QString singleLine;
    QString multiLineStart;
    QString multiLineEnd;

    // Word sections, in file order. "reserve" and "keywords" hold patterns
    // used unchanged; "WordReserve" and "WordKeywords" hold words that the
    // highlighter encloses in word boundaries.
    QStringList reserve;
    QStringList keywords;
    QStringList WordReserve;
    QStringList WordKeywords;

    // Parses the text of a language file into a definition (file time left
    // empty). Lines may end in LF, CR LF or CR.
    static LanguageDef Parse(const QString& text);
};

// Definitions are shared: a holder keeps its definition alive even after
// the language configuration has read a newer version of the file.
using LanguageDefPtr = std::shared_ptr<const LanguageDef>;

#pragma once

// Counts the line breaks of a text as its code units go by: CR LF pairs,
// lone CRs and lone LFs, and which kind came first. A CR at the end of what
// was fed waits for the next unit, which may be its LF.
//
// Code detection feeds it the units of a file's bytes; the loader feeds it
// the decoded text, to tell the user about a file that mixes line breaks.

#include "core/text/textformat.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class LineBreakTally
{
public:
    void add(quint32 unit)
    {
        if (unit > '\r') {
            resolveCr();
            return;
        }
        if (unit == '\n') {
            note(waitingCr ? LineBreak::CRLF : LineBreak::LF);
            waitingCr = false;
            return;
        }
        resolveCr();
        waitingCr = unit == '\r';
    }

    void addText(const QString& text);

    // The text ended: a CR still waiting is a lone CR.
    void finish() { resolveCr(); }

    // True while the last unit fed was a CR: the next unit decides its kind.
    bool waiting() const { return waitingCr; }
    bool any() const { return first.has_value(); }

    // The line break of the text: CR when CRs are more than twice the LFs,
    // LF when LFs are more than twice the CRs (each pair counting as one of
    // each), else CRLF. It is never a kind the text does not hold: without a
    // CR LF pair, the more frequent of lone CR and lone LF, the first on a
    // tie. Nothing for a text without a line break.
    std::optional<LineBreak> decided() const;

    // More than one kind of line break.
    bool mixed() const;
    // What the user is told about a text that mixes them: how many of each
    // kind, and that a save writes them all as saved.
    QString mixedFinding(LineBreak saved) const;
    quint64 count(LineBreak kind) const { return counts[LineBreaks::index(kind)]; }

private:
    void resolveCr()
    {
        if (waitingCr)
            note(LineBreak::CR);
        waitingCr = false;
    }
    void note(LineBreak kind)
    {
        ++counts[LineBreaks::index(kind)];
        if (!first)
            first = kind;
    }

    quint64 counts[LineBreakCount] = {};
    std::optional<LineBreak> first;
    bool waitingCr = false;
};

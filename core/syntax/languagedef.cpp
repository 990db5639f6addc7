/*
 * Turns the text of a language file into a LanguageDef in one pass over its lines. Parse keeps
 * three independent states: a flag for the options, a flag for the comment markers, and the
 * current word section. A header line switches its state on; the two flags drop at "splitext=" and
 * "multiLineEnd=", while a word section lasts until another word header. Keys that never appear
 * leave their fields empty.
 */
#include "core/syntax/languagedef.h"

#include <QRegularExpression>

namespace {

enum class WordSection { None, Reserve, WordReserve, Keywords, WordKeywords };

// Takes the value after key when line begins with it.
bool takeValue(const QString& line, const QString& key, QString& value)
{
    // On a mismatch value stays untouched, so Parse can try several keys with one variable.
    if (!line.startsWith(key))
        return false;
    value = line.mid(key.length());
    return true;
}

QStringList splitLines(const QString& text)
{
    // Any line break counts; a file saved on another system must read the
    // same, and a value must never keep a stray CR.
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    // CR LF is matched before a lone CR, so "a\r\nb" gives two lines, without an empty one
    // between.
    return text.split(lineBreak);
}

}  // namespace

LanguageDef LanguageDef::Parse(const QString& text)
{
    LanguageDef def;
    bool optionSection = false;
    bool commentSection = false;
    WordSection wordSection = WordSection::None;

    for (const QString& line : splitLines(text)) {
        // Tested ahead of every section, so a word starting with "//" cannot be listed;
        // "singleLine=//" still works, as it begins with its key.
        if (line.startsWith("//"))
            continue;
        if (line.contains("[langoption]")) {
            optionSection = true;
            continue;
        }
        if (optionSection) {
            // The option section ends only at "splitext=", so a key line met
            // later (even inside a word section) still sets its value.
            QString value;
            if (takeValue(line, "suffix=", value))
                def.suffix = value;
            for (int n = 0; n < 5; ++n) {
                // "regexp1=a*b" stores "a\*b" in regexp[0], so the star matches itself instead of
                // repeating the "a".
                if (takeValue(line, QString("regexp%1=").arg(n + 1), value))
                    def.regexp[n] = value.replace("*", "\\*");
            }
            if (takeValue(line, "splitext=", value)) {
                def.splitext = value;
                optionSection = false;
            }
        }
        if (line.startsWith("[comment]")) {
            commentSection = true;
            continue;
        }
        if (commentSection) {
            QString value;
            if (takeValue(line, "singleLine=", value))
                def.singleLine = value;
            if (takeValue(line, "multiLineStart=", value))
                def.multiLineStart = value;
            if (takeValue(line, "multiLineEnd=", value)) {
                def.multiLineEnd = value;
                commentSection = false;
            }
        }
        if (line.startsWith("[reserve]")) {
            wordSection = WordSection::Reserve;
            continue;
        }
        if (line.startsWith("[WordReserve]")) {
            wordSection = WordSection::WordReserve;
            continue;
        }
        if (line.startsWith("[keywords]")) {
            wordSection = WordSection::Keywords;
            continue;
        }
        if (line.startsWith("[WordKeywords]")) {
            wordSection = WordSection::WordKeywords;
            continue;
        }
        // Only the test trims; a stored word keeps its surrounding blanks.
        if (line.trimmed().isEmpty())
            continue;
        switch (wordSection) {
        // Key lines fall through to here too, and are dropped while no word section is open.
        case WordSection::None:
            break;
        case WordSection::Reserve:
            def.reserve.append(line);
            break;
        case WordSection::WordReserve:
            def.WordReserve.append(line);
            break;
        case WordSection::Keywords:
            def.keywords.append(line);
            break;
        case WordSection::WordKeywords:
            def.WordKeywords.append(line);
            break;
        }
    }
    return def;
}

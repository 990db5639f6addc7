#include "core/text/expressionlinebreaks.h"

#include "core/text/expressionshape.h"

#include <QVector>
#include <QStringList>

#include <optional>

namespace {

const QChar LineFeed(QLatin1Char('\n'));
// A line break in single lines: the line end, in a group so that a
// quantifier after it ("\n+", "\n??") applies to it, which the engine
// refuses for a bare "$".
const QLatin1String LineEnd("(?:$)");

bool isLineBreak(QChar c)
{
    return c == QChar(QChar::ParagraphSeparator) || c == LineFeed;
}

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int d = -1;
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d < base ? d : -1;
}

// The value of the digits of pattern in [from, to), or -1 when one is no
// digit of the base (or there are none, or too many to be a character).
long numberIn(const QString& pattern, int from, int to, int base)
{
    if (from >= to || to - from > 8)
        return -1;
    long value = 0;
    for (int i = from; i < to; ++i) {
        const int d = digitValue(pattern.at(i), base);
        if (d < 0)
            return -1;
        value = value * base + d;
    }
    return value;
}

// The end of the run of at most max digits of the base from from.
int digitsEnd(const QString& pattern, int from, int base, int max)
{
    int end = from;
    while (end < pattern.size() && end - from < max && digitValue(pattern.at(end), base) >= 0)
        ++end;
    return end;
}

// An escape of the expression, as the expression engine reads it: its
// length from the backslash on, whether it stands for the line feed, and
// what it is to the shape of the expression.
struct Escape {
    enum What {
        Character,    // a character or a class of them ("\x41", "\d", "\p{L}", "\.")
        Assertion,    // "\b", "\B"
        TextEnd,      // "\A", "\z", "\Z": the start or the end of the text
        Reference,    // a backreference ("\1", "\g{-1}", "\k<name>")
        // Digits that are a backreference or an octal character by the
        // number of groups before them, which the reader could not count.
        ReferenceOrOctal,
        Quote,        // "\Q"
        QuoteEnd,     // "\E" outside quoted text: nothing
        SearchStart,  // "\G", where the search began
        Other,        // anything else ("\K", "\R", a call "\g<1>", an unknown letter)
    };
    int length = 2;
    bool lineFeed = false;
    What what = Character;
};

// The index of the first closer at or after from, or of the last character
// when there is none: an unterminated escape takes the rest, which the
// engine refuses.
int closedBy(const QString& pattern, int from, QChar closer)
{
    const int close = pattern.indexOf(closer, from);
    return close < 0 ? pattern.size() - 1 : close;
}

// A backslash and a number of two or more digits that does not begin with
// 8 or 9 is a backreference where at least that many capture groups open
// before it, else up to three octal digits; any other number is a
// backreference. groupsBefore: the capture groups that open before the
// escape, none where the reader could not count them. Sets the escape's
// length and kind, and returns the octal character's code (-1 for none).
long readNumbered(Escape& e, const QString& pattern, int at, std::optional<int> groupsBefore)
{
    const int digitsFrom = at + 1;
    const int digits = digitsEnd(pattern, digitsFrom, 10, 8);
    const long number = numberIn(pattern, digitsFrom, digits, 10);
    e.length = digits - at;
    e.what = Escape::Reference;
    if (number >= 0 && (number < 10 || pattern.at(digitsFrom) >= QLatin1Char('8')))
        return -1;
    // A number too long for the reader to take is the engine's to read.
    if (number < 0 || !groupsBefore) {
        e.what = Escape::ReferenceOrOctal;
        return -1;
    }
    if (number <= *groupsBefore)
        return -1;
    const int octal = digitsEnd(pattern, digitsFrom, 8, 3);
    e.length = octal - at;
    e.what = Escape::Character;
    return numberIn(pattern, digitsFrom, octal, 8);
}

Escape readEscape(const QString& pattern, int at, std::optional<int> groupsBefore)
{
    Escape e;
    const int n = pattern.size();
    if (at + 1 >= n) {
        e.length = 1;
        e.what = Escape::Other;
        return e;
    }
    const int from = at + 2;
    const QChar after = from < n ? pattern.at(from) : QChar();
    // "{digits}" from from: sets the escape's length and returns the value.
    const auto braced = [&](int digitsFrom, int base) -> long {
        if (after != QLatin1Char('{'))
            return -1;
        const int close = pattern.indexOf(QLatin1Char('}'), digitsFrom);
        if (close < 0)
            return -1;
        e.length = close + 1 - at;
        return numberIn(pattern, digitsFrom, close, base);
    };
    // A name or number up to its closer ("{...}", "<...>", "'...'").
    const auto named = [&](const QString& openers) {
        if (after.isNull() || !openers.contains(after))
            return false;
        const QChar closer = after == QLatin1Char('{') ? QLatin1Char('}')
            : after == QLatin1Char('<')                ? QLatin1Char('>')
                                                       : after;
        e.length = closedBy(pattern, from + 1, closer) + 1 - at;
        return true;
    };
    long value = -1;
    const QChar letter = pattern.at(at + 1);
    switch (letter.unicode()) {
    case 'n':
        value = '\n';
        break;
    case 'x':
        value = braced(from + 1, 16);
        if (e.length == 2) {
            const int end = digitsEnd(pattern, from, 16, 2);
            e.length = end - at;
            value = numberIn(pattern, from, end, 16);
        }
        break;
    case 'o':
        value = braced(from + 1, 8);
        break;
    case '0': {
        // "\0" and up to two more octal digits.
        const int end = digitsEnd(pattern, from, 8, 2);
        e.length = end - at;
        value = numberIn(pattern, at + 1, end, 8);
        break;
    }
    case 'c':
        // "\c" takes the character after it as its own ("\c[", "\cJ").
        if (from < n) {
            e.length = 3;
            value = after.toUpper() == QLatin1Char('J') ? '\n' : -1;
        }
        break;
    case 'N':
        if (pattern.midRef(from, 3) == QLatin1String("{U+"))
            value = braced(from + 3, 16);
        break;
    case 'p':
    case 'P':
        if (!named(QStringLiteral("{")) && from < n)
            e.length = 3;
        break;
    case 'a': case 'e': case 'f': case 'r': case 't':
    case 'd': case 'D': case 'w': case 'W': case 's': case 'S': case 'h': case 'H': case 'v': case 'V':
        break;
    case 'b': case 'B':
        e.what = Escape::Assertion;
        break;
    case 'A': case 'z': case 'Z':
        e.what = Escape::TextEnd;
        break;
    case 'Q':
        e.what = Escape::Quote;
        break;
    case 'G':
        e.what = Escape::SearchStart;
        break;
    case 'E':
        e.what = Escape::QuoteEnd;
        break;
    case 'k':
        e.what = named(QStringLiteral("{<'")) ? Escape::Reference : Escape::Other;
        break;
    case 'g':
        // "\g<1>" and "\g'name'" call a group; "\g1", "\g-1" and
        // "\g{name}" refer back to one.
        if (after == QLatin1Char('<') || after == QLatin1Char('\''))
            e.what = Escape::Other;
        else if (named(QStringLiteral("{")))
            e.what = Escape::Reference;
        else {
            const int sign = after == QLatin1Char('-') || after == QLatin1Char('+') ? 1 : 0;
            const int end = digitsEnd(pattern, from + sign, 10, 8);
            e.length = end - at;
            e.what = end > from + sign ? Escape::Reference : Escape::Other;
        }
        break;
    default:
        if (letter >= QLatin1Char('1') && letter <= QLatin1Char('9')) {
            value = readNumbered(e, pattern, at, groupsBefore);
        } else if (letter.isLetterOrNumber() && letter.unicode() < 0x80) {
            e.what = Escape::Other;
        }
        break;
    }
    e.lineFeed = value == '\n';
    return e;
}

// A POSIX class ("[:alpha:]") opening at the "[" at i inside a character
// class: the index of its closing "]", or -1 when it is none and the "["
// stands for itself. It is read as the expression engine reads it.
int posixClassEnd(const QString& pattern, int i)
{
    if (i + 1 >= pattern.size())
        return -1;
    const QChar terminator = pattern.at(i + 1);
    if (terminator != QLatin1Char(':') && terminator != QLatin1Char('.') && terminator != QLatin1Char('='))
        return -1;
    for (int j = i + 2; j + 1 < pattern.size(); ++j) {
        const QChar c = pattern.at(j);
        const QChar next = pattern.at(j + 1);
        if (c == QLatin1Char('\\') && (next == QLatin1Char(']') || next == QLatin1Char('\\')))
            ++j;
        else if ((c == QLatin1Char('[') && next == terminator) || c == QLatin1Char(']'))
            return -1;
        else if (c == terminator && next == QLatin1Char(']'))
            return j + 1;
    }
    return -1;
}

// The options that the reading of an expression depends on, as they stand
// at a place in it.
struct Modes {
    // "x": white space is ignored, "#" opens a comment.
    bool extended = false;
    // "m": "^" is a line start; the whole text is compiled with it on.
    bool multiline = true;
};

// An option setting opening at the "(" at i ("(?x)", "(?-x:", "(?^)"):
// the index of its ")" or ":", and the modes after it; -1 when the "(" opens
// anything else.
struct OptionSetting {
    int end = -1;
    Modes modes;
    // It sets "n" on or off, which decides whether a "(" captures.
    bool capturing = false;
};

OptionSetting readOptionSetting(const QString& pattern, int i, Modes modes)
{
    OptionSetting setting;
    if (pattern.midRef(i, 2) != QLatin1String("(?"))
        return setting;
    bool on = true;
    int j = i + 2;
    for (; j < pattern.size(); ++j) {
        const QChar c = pattern.at(j);
        if (c == QLatin1Char('-')) {
            on = false;
        } else if (c == QLatin1Char('^')) {
            modes.extended = false;
            modes.multiline = false;
        } else if (c == QLatin1Char('x')) {
            modes.extended = on;
        } else if (c == QLatin1Char('m')) {
            modes.multiline = on;
        } else if (c == QLatin1Char('n')) {
            setting.capturing = true;
        } else if (!QStringLiteral("iJsU").contains(c)) {
            break;
        }
    }
    if (j < pattern.size() && (pattern.at(j) == QLatin1Char(')') || pattern.at(j) == QLatin1Char(':'))) {
        setting.end = j;
        setting.modes = modes;
    }
    return setting;
}

// The name of a verb that opens at the "(" at i ("(*plb:" gives "plb"),
// empty when the "(" opens none.
QStringRef assertionVerb(const QString& pattern, int i)
{
    if (pattern.midRef(i, 2) != QLatin1String("(*"))
        return QStringRef();
    const int colon = pattern.indexOf(QLatin1Char(':'), i + 2);
    return pattern.midRef(i + 2, colon < 0 ? 0 : colon - i - 2);
}

// A lookbehind opening at the "(" at i: "(?<=", "(?<!" or a verb of one
// ("(*plb:", "(*negative_lookbehind:" ...).
bool isLookbehind(const QString& pattern, int i)
{
    if (pattern.midRef(i, 4) == QLatin1String("(?<=") || pattern.midRef(i, 4) == QLatin1String("(?<!"))
        return true;
    const QStringRef verb = assertionVerb(pattern, i);
    return verb.endsWith(QLatin1String("lb")) || verb.endsWith(QLatin1String("lookbehind"));
}

// A lookahead opening at the "(" at i: "(?=", "(?!", "(?*" or a verb of one
// ("(*pla:", "(*napla:", "(*negative_lookahead:" ...).
bool isLookahead(const QString& pattern, int i)
{
    const QStringRef opening = pattern.midRef(i, 3);
    if (opening == QLatin1String("(?=") || opening == QLatin1String("(?!") || opening == QLatin1String("(?*"))
        return true;
    const QStringRef verb = assertionVerb(pattern, i);
    return verb.endsWith(QLatin1String("la")) || verb.endsWith(QLatin1String("lookahead"));
}

bool isUpperCaseName(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') || c == QLatin1Char('=')
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// What a "(" opens, as the engine reads it: a group, a backreference
// ("(?P=name)"), or something outside the compiled code's core that its
// ")" ends at once (a verb, a call of a group, a callout, a setting at the
// start). Option settings and comments are read apart.
struct Opening {
    enum What { Group, Reference, Ended };
    What what = Group;
    // A group of the core, and which; another group (atomic, a branch reset,
    // a conditional, a verb's group) is read as non-capturing.
    bool core = true;
    ExpressionShape::Group kind = ExpressionShape::Group::Capturing;
    // The index of its last character: of the ")" where the "(" opens no
    // group. Never before the "(": an opening cut short takes the rest of
    // the expression, which the engine refuses.
    int end = -1;
    // A verb or setting that ties the matches to the search as a whole
    // ("(*COMMIT)", "(*NOTEMPTY_ATSTART)").
    bool tiedToTheSearch = false;
    // A branch reset ("(?|"), whose alternatives number their groups alike.
    bool branchReset = false;
};

// The end of a callout's text ("(?C"...")"), its ")".
int calloutEnd(const QString& pattern, int from)
{
    const QString openers = QStringLiteral("`'\"^%#${");
    if (from < pattern.size() && openers.contains(pattern.at(from))) {
        const QChar closer = pattern.at(from) == QLatin1Char('{') ? QLatin1Char('}') : pattern.at(from);
        int j = from + 1;
        // A doubled closer stands for itself.
        for (; j < pattern.size(); ++j) {
            if (pattern.at(j) != closer)
                continue;
            if (j + 1 < pattern.size() && pattern.at(j + 1) == closer)
                ++j;
            else
                break;
        }
        from = j;
    }
    return closedBy(pattern, from, QLatin1Char(')'));
}

Opening readOpening(const QString& pattern, int i)
{
    using Kind = ExpressionShape::Group;
    Opening o;
    const int n = pattern.size();
    const auto ended = [&](int from, Opening::What what) {
        o.what = what;
        o.core = false;
        o.end = closedBy(pattern, from, QLatin1Char(')'));
        return o;
    };
    const auto group = [&](Kind kind, int end) {
        o.kind = kind;
        o.end = end < i ? n - 1 : qMin(end, n - 1);
        return o;
    };
    const auto otherGroup = [&](int end) {
        o.core = false;
        return group(Kind::NonCapturing, end);
    };
    // A name up to its closer: a group whose name is not closed takes the
    // rest of the expression.
    const auto named = [&](int from, QChar closer) { return group(Kind::Capturing, closedBy(pattern, from, closer)); };
    const QChar next = i + 1 < n ? pattern.at(i + 1) : QChar();
    const QChar third = i + 2 < n ? pattern.at(i + 2) : QChar();
    const QChar fourth = i + 3 < n ? pattern.at(i + 3) : QChar();
    if (next == QLatin1Char('*')) {
        // "(*VERB)", "(*MARK:name)", "(*:name)", a setting at the start
        // ("(*UCP)"); the lower-case names open groups ("(*atomic:").
        int j = i + 2;
        while (j < n && isUpperCaseName(pattern.at(j)))
            ++j;
        if (j < n && (pattern.at(j) == QLatin1Char(')') || pattern.at(j) == QLatin1Char(':'))) {
            const QStringRef name = pattern.midRef(i + 2, j - i - 2);
            o.tiedToTheSearch = name == QLatin1String("COMMIT") || name == QLatin1String("NOTEMPTY_ATSTART");
            return ended(j, Opening::Ended);
        }
        return otherGroup(i + 2 + assertionVerb(pattern, i).size());
    }
    if (next != QLatin1Char('?'))
        return group(Kind::Capturing, i);
    switch (third.unicode()) {
    case ':':
        return group(Kind::NonCapturing, i + 2);
    case '=':
    case '!':
        return group(Kind::Lookaround, i + 2);
    case '<':
        if (fourth == QLatin1Char('=') || fourth == QLatin1Char('!'))
            return group(Kind::Lookaround, i + 3);
        if (fourth == QLatin1Char('*'))
            return otherGroup(i + 3);
        return named(i + 3, QLatin1Char('>'));
    case '\'':
        return named(i + 3, QLatin1Char('\''));
    case 'P':
        if (fourth == QLatin1Char('<'))
            return named(i + 4, QLatin1Char('>'));
        if (fourth == QLatin1Char('=')) {
            // A backreference by name, which the core holds.
            Opening reference = ended(i + 3, Opening::Reference);
            reference.core = true;
            return reference;
        }
        return ended(i + 3, Opening::Ended);
    case 'C':
        o.what = Opening::Ended;
        o.core = false;
        o.end = calloutEnd(pattern, i + 3);
        return o;
    case '(':
        // A condition: an assertion, which is read as a group of its own,
        // or a reference up to its ")".
        if (fourth == QLatin1Char('?') || fourth == QLatin1Char('*'))
            return otherGroup(i + 1);
        return otherGroup(closedBy(pattern, i + 3, QLatin1Char(')')));
    case '|':
        o.branchReset = true;
        return otherGroup(i + 2);
    case '>':
    case '*':
        return otherGroup(i + 2);
    default:
        // "(?R)", "(?1)", "(?+1)", "(?-1)", "(?&name)": a call.
        return ended(i + 2, Opening::Ended);
    }
}

// A quantifier's repeat counts at i ("{2}", "{0,3}", "{1,}"): the index of
// its "}" and whether it may repeat none; -1 where the "{" stands for
// itself.
struct Counted {
    int end = -1;
    bool mayTakeNone = false;
};

Counted readCounted(const QString& pattern, int i)
{
    Counted counted;
    const int min = digitsEnd(pattern, i + 1, 10, 8);
    if (min == i + 1 || min >= pattern.size())
        return counted;
    int end = min;
    int maxFrom = -1;
    if (pattern.at(end) == QLatin1Char(',')) {
        maxFrom = end + 1;
        end = digitsEnd(pattern, maxFrom, 10, 8);
    }
    if (end >= pattern.size() || pattern.at(end) != QLatin1Char('}'))
        return counted;
    counted.end = end;
    counted.mayTakeNone = numberIn(pattern, i + 1, min, 10) == 0;
    return counted;
}

}  // namespace

ExpressionLineBreaks readLineBreaks(const QString& pattern)
{
    ExpressionLineBreaks out;
    QString& inLines = out.inLines;
    QString& acrossLines = out.acrossLines;
    inLines.reserve(pattern.size());
    acrossLines.reserve(pattern.size());
    // The shapes of the two forms, which differ in their line breaks only.
    ExpressionShape inLinesShape;
    ExpressionShape acrossLinesShape;
    const auto shapes = [&](const auto& step) {
        step(inLinesShape);
        step(acrossLinesShape);
    };
    const auto character = [&] { shapes([](ExpressionShape& shape) { shape.character(); }); };
    const auto assertion = [&] { shapes([](ExpressionShape& shape) { shape.assertion(); }); };
    const auto outsideCore = [&] { shapes([](ExpressionShape& shape) { shape.outsideCore(); }); };
    // A line of its own would take its ends for the text's.
    const auto textEnd = [&] {
        out.anchoredToTheText = true;
        assertion();
    };
    const auto copy = [&](int from, int length) {
        inLines += pattern.midRef(from, length);
        acrossLines += pattern.midRef(from, length);
    };
    const auto lineBreak = [&](const QStringRef& asTyped) {
        inLines += LineEnd;
        acrossLines += asTyped;
        out.held = true;
        inLinesShape.emptyItem();
        acrossLinesShape.character();
    };
    const int n = pattern.size();
    bool inClass = false;
    bool quoted = false;
    Modes modes;
    // The modes outside each group that is open.
    QVector<Modes> outside;
    // The capture groups opened so far, none once the reader cannot count
    // them.
    std::optional<int> groups = 0;
    // Each step reads from i on and leaves i at the last character it read;
    // the walk goes on after the furthest of that and the step's start, so
    // that no reading, whatever the expression holds, can take it back or
    // hold it in place.
    for (int i = 0, at = 0; i < n; i = qMax(i, at) + 1) {
        at = i;
        const QChar c = pattern.at(i);
        const QChar next = i + 1 < n ? pattern.at(i + 1) : QChar();
        if (quoted) {
            // Everything up to "\E" stands for itself.
            if (c == QLatin1Char('\\') && next == QLatin1Char('E')) {
                quoted = false;
                copy(i++, 2);
                continue;
            }
            if (!inClass)
                character();
            if (isLineBreak(c)) {
                inLines += c;
                acrossLines += LineFeed;
                out.held = out.held || !inClass;
            } else {
                copy(i, 1);
            }
            continue;
        }
        if (c == QLatin1Char('\\')) {
            const Escape e = readEscape(pattern, i, groups);
            if (e.what == Escape::Quote) {
                quoted = true;
                copy(i++, 2);
                continue;
            }
            if (e.lineFeed && !inClass) {
                lineBreak(pattern.midRef(i, e.length));
            } else if (next == QLatin1Char('Z') && !inClass) {
                // The end of the text, as Python's "\Z": not also before a
                // line feed that ends it, as the engine's own "\Z" is.
                inLines += pattern.midRef(i, 2);
                acrossLines += QLatin1String("\\z");
                textEnd();
            } else {
                copy(i, e.length);
                if (!inClass) {
                    switch (e.what) {
                    case Escape::Character:
                        character();
                        break;
                    case Escape::Assertion:
                        assertion();
                        break;
                    case Escape::TextEnd:
                        textEnd();
                        break;
                    case Escape::Reference:
                        shapes([](ExpressionShape& shape) { shape.reference(); });
                        break;
                    case Escape::ReferenceOrOctal:
                        out.mayNameALineBreak = true;
                        outsideCore();
                        break;
                    case Escape::QuoteEnd:
                        break;
                    case Escape::SearchStart:
                        out.tiedToTheSearch = true;
                        outsideCore();
                        break;
                    case Escape::Quote:
                    case Escape::Other:
                        outsideCore();
                        break;
                    }
                }
            }
            i += e.length - 1;
            continue;
        }
        if (isLineBreak(c)) {
            if (inClass) {
                inLines += QLatin1String("\\n");
                acrossLines += QLatin1String("\\n");
            } else if (modes.extended) {
                // White space, which the expression ignores.
                inLines += LineFeed;
                acrossLines += LineFeed;
            } else {
                lineBreak(QStringRef());
                acrossLines += QLatin1String("\\n");
            }
            continue;
        }
        if (inClass) {
            const int posixEnd = c == QLatin1Char('[') ? posixClassEnd(pattern, i) : -1;
            if (posixEnd >= 0) {
                copy(i, posixEnd + 1 - i);
                i = posixEnd;
                continue;
            }
            inClass = c != QLatin1Char(']');
            copy(i, 1);
            continue;
        }
        if (pattern.midRef(i, 7) == QLatin1String("[[:<:]]") || pattern.midRef(i, 7) == QLatin1String("[[:>:]]")) {
            // The start and the end of a word, as "\b" takes no character.
            copy(i, 7);
            assertion();
            i += 6;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A "]" first in the class, after a "^" or not, is one of its
            // characters.
            inClass = true;
            character();
            int end = i + 1;
            if (end < n && pattern.at(end) == QLatin1Char('^'))
                ++end;
            if (end < n && pattern.at(end) == QLatin1Char(']'))
                ++end;
            copy(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char('#') && modes.extended) {
            // A comment up to the line break, which is white space.
            int end = i;
            while (end < n && !isLineBreak(pattern.at(end)))
                ++end;
            copy(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            if (pattern.midRef(i, 3) == QLatin1String("(?#")) {
                const int last = closedBy(pattern, i + 3, QLatin1Char(')'));
                copy(i, last + 1 - i);
                i = last;
                continue;
            }
            out.looksBack = out.looksBack || isLookbehind(pattern, i);
            out.looksAhead = out.looksAhead || isLookahead(pattern, i);
            // An option setting holds for the rest of its group, or of the
            // group it opens.
            const OptionSetting setting = readOptionSetting(pattern, i, modes);
            if (setting.end >= 0) {
                if (pattern.at(setting.end) == QLatin1Char(':')) {
                    outside.append(modes);
                    shapes([](ExpressionShape& shape) { shape.open(ExpressionShape::Group::NonCapturing); });
                }
                modes = setting.modes;
                if (setting.capturing)
                    groups.reset();
                copy(i, setting.end + 1 - i);
                i = setting.end;
                continue;
            }
            // The opening is copied as it stands: a name, a condition, a
            // verb's name or a callout's text stands for itself.
            const Opening opening = readOpening(pattern, i);
            if (!opening.core)
                outsideCore();
            out.tiedToTheSearch = out.tiedToTheSearch || opening.tiedToTheSearch;
            if (opening.branchReset)
                groups.reset();
            else if (groups && opening.what == Opening::Group && opening.kind == ExpressionShape::Group::Capturing)
                ++*groups;
            switch (opening.what) {
            case Opening::Group:
                outside.append(modes);
                shapes([&](ExpressionShape& shape) { shape.open(opening.kind); });
                break;
            case Opening::Reference:
                shapes([](ExpressionShape& shape) { shape.reference(); });
                break;
            case Opening::Ended:
                break;
            }
            copy(i, opening.end + 1 - i);
            i = opening.end;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (!outside.isEmpty())
                modes = outside.takeLast();
            shapes([](ExpressionShape& shape) { shape.close(); });
            copy(i, 1);
            continue;
        }
        if (c == QLatin1Char('^')) {
            // In multi-line mode, not preceded by a character of a line: a
            // line start, also after the line feed that ends the text.
            // Else the start of the text, as the engine takes it.
            inLines += c;
            acrossLines += modes.multiline ? QLatin1String("(?<![^\\n])") : QLatin1String("^");
            if (modes.multiline)
                assertion();
            else
                textEnd();
            continue;
        }
        const bool quantifier = c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?');
        const Counted counted = c == QLatin1Char('{') ? readCounted(pattern, i) : Counted();
        if ((quantifier || counted.end >= 0) && inLinesShape.quantifiable()) {
            int end = counted.end >= 0 ? counted.end : i;
            const bool mayTakeNone = counted.end >= 0 ? counted.mayTakeNone : c != QLatin1Char('+');
            const QChar mode = end + 1 < n ? pattern.at(end + 1) : QChar();
            const bool possessive = mode == QLatin1Char('+');
            if (possessive || mode == QLatin1Char('?'))
                ++end;
            shapes([&](ExpressionShape& shape) { shape.quantifier(mayTakeNone, possessive); });
            copy(i, end + 1 - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('|'))
            shapes([](ExpressionShape& shape) { shape.alternative(); });
        else if (c == QLatin1Char('$') && modes.multiline)
            assertion();
        else if (c == QLatin1Char('$'))
            textEnd();
        else if (!(modes.extended && c.isSpace()))
            character();
        copy(i, 1);
    }
    // The whole text is matched in stretches, partially.
    out.interpreted = inLinesShape.finish(false) || acrossLinesShape.finish(out.held);
    return out;
}

QString ExpressionLineBreaks::started(const QString& form) const
{
    QString start;
    if (interpreted)
        start += QLatin1String("(*NO_JIT)");
    if (looksAhead)
        start += QLatin1String("(*NO_START_OPT)");
    return start + form;
}

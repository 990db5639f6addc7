#include "core/text/expressionlinebreaks.h"

#include "core/text/expressionshape.h"

#include <QVector>
#include <QStringList>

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
// length from the backslash on, and whether it stands for the line feed.
struct Escape {
    int length = 2;
    bool lineFeed = false;
};

Escape readEscape(const QString& pattern, int at)
{
    Escape e;
    const int n = pattern.size();
    if (at + 1 >= n) {
        e.length = 1;
        return e;
    }
    const int from = at + 2;
    // "{digits}" from from: sets the escape's length and returns the value.
    const auto braced = [&](int digitsFrom, int base) -> long {
        if (from >= n || pattern.at(from) != QLatin1Char('{'))
            return -1;
        const int close = pattern.indexOf(QLatin1Char('}'), digitsFrom);
        if (close < 0)
            return -1;
        e.length = close + 1 - at;
        return numberIn(pattern, digitsFrom, close, base);
    };
    long value = -1;
    switch (pattern.at(at + 1).unicode()) {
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
            value = pattern.at(from).toUpper() == QLatin1Char('J') ? '\n' : -1;
        }
        break;
    case 'N':
        if (pattern.midRef(from, 3) == QLatin1String("{U+"))
            value = braced(from + 3, 16);
        break;
    default:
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

// An option setting opening at the "(" at i ("(?x)", "(?-x:", "(?^)"):
// the index of its ")" or ":", and the extended mode after it; -1 when the
// "(" opens anything else. ungreedy: it turns quantifiers lazy ("(?U)").
struct OptionSetting {
    int end = -1;
    bool extended = false;
    bool ungreedy = false;
};

OptionSetting readOptionSetting(const QString& pattern, int i, bool extended)
{
    OptionSetting setting;
    if (pattern.midRef(i, 2) != QLatin1String("(?"))
        return setting;
    bool on = true;
    bool ungreedy = false;
    int j = i + 2;
    for (; j < pattern.size(); ++j) {
        const QChar c = pattern.at(j);
        if (c == QLatin1Char('-'))
            on = false;
        else if (c == QLatin1Char('^'))
            extended = false;
        else if (c == QLatin1Char('x'))
            extended = on;
        else if (c == QLatin1Char('U'))
            ungreedy = ungreedy || on;
        else if (!QStringLiteral("iJmnsx").contains(c))
            break;
    }
    if (j < pattern.size() && (pattern.at(j) == QLatin1Char(')') || pattern.at(j) == QLatin1Char(':'))) {
        setting.end = j;
        setting.extended = extended;
        setting.ungreedy = ungreedy;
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

// What a "(" opens, as the engine reads it: a group of some kind, or
// something that its ")" ends at once (a verb, a call of a group, a
// backreference, a callout). Option settings and comments are read apart.
struct Opening {
    enum What { Group, Verb, Setting, Call, Reference, Callout };
    What what = Group;
    ExpressionShape::Group kind = ExpressionShape::Group::Capturing;
    // The index of its last character: of the ")" where the "(" opens no
    // group.
    int end = -1;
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
    const int close = pattern.indexOf(QLatin1Char(')'), from);
    return close < 0 ? pattern.size() - 1 : close;
}

Opening readOpening(const QString& pattern, int i)
{
    using Kind = ExpressionShape::Group;
    Opening o;
    const int n = pattern.size();
    const auto closing = [&](int from, Opening::What what) {
        const int close = pattern.indexOf(QLatin1Char(')'), from);
        o.what = what;
        o.end = close < 0 ? n - 1 : close;
        return o;
    };
    const auto group = [&](Kind kind, int end) {
        o.kind = kind;
        o.end = qMin(end, n - 1);
        return o;
    };
    const QChar next = i + 1 < n ? pattern.at(i + 1) : QChar();
    const QChar third = i + 2 < n ? pattern.at(i + 2) : QChar();
    if (next == QLatin1Char('*')) {
        // "(*VERB)", "(*MARK:name)", "(*:name)", a setting at the start
        // ("(*UCP)"); the lower-case names open groups ("(*atomic:").
        int j = i + 2;
        while (j < n && isUpperCaseName(pattern.at(j)))
            ++j;
        if (j < n && (pattern.at(j) == QLatin1Char(')') || pattern.at(j) == QLatin1Char(':'))) {
            static const QStringList verbs = {QStringLiteral("ACCEPT"), QStringLiteral("COMMIT"),
                QStringLiteral("PRUNE"), QStringLiteral("SKIP"), QStringLiteral("THEN"), QStringLiteral("MARK"),
                QString()};
            const QString name = pattern.mid(i + 2, j - i - 2);
            return closing(j, verbs.contains(name) ? Opening::Verb : Opening::Setting);
        }
        const QStringRef verb = assertionVerb(pattern, i);
        if (verb == QLatin1String("atomic") || verb == QLatin1String("asr") || verb == QLatin1String("atomic_script_run"))
            return group(Kind::Atomic, i + 2 + verb.size());
        if (isLookahead(pattern, i) || isLookbehind(pattern, i))
            return group(Kind::Assertion, i + 2 + verb.size());
        return group(Kind::Other, i + 2 + verb.size());
    }
    if (next != QLatin1Char('?'))
        return group(Kind::Capturing, i);
    switch (third.unicode()) {
    case ':':
    case '|':
        return group(Kind::Other, i + 2);
    case '>':
        return group(Kind::Atomic, i + 2);
    case '=':
    case '!':
    case '*':
        return group(Kind::Assertion, i + 2);
    case '<': {
        const QChar fourth = i + 3 < n ? pattern.at(i + 3) : QChar();
        if (fourth == QLatin1Char('=') || fourth == QLatin1Char('!') || fourth == QLatin1Char('*'))
            return group(Kind::Assertion, i + 3);
        return group(Kind::Capturing, pattern.indexOf(QLatin1Char('>'), i + 3));
    }
    case '\'':
        return group(Kind::Capturing, pattern.indexOf(QLatin1Char('\''), i + 3));
    case 'P':
        if (pattern.midRef(i + 3, 1) == QLatin1String("<"))
            return group(Kind::Capturing, pattern.indexOf(QLatin1Char('>'), i + 4));
        return closing(i + 3, pattern.midRef(i + 3, 1) == QLatin1String("=") ? Opening::Reference : Opening::Call);
    case 'C':
        o.what = Opening::Callout;
        o.end = calloutEnd(pattern, i + 3);
        return o;
    case '(':
        // A condition: an assertion, which is read as a group of its own,
        // or a reference up to its ")".
        if (i + 3 < n && (pattern.at(i + 3) == QLatin1Char('?') || pattern.at(i + 3) == QLatin1Char('*')))
            return group(Kind::Other, i + 1);
        return group(Kind::Other, pattern.indexOf(QLatin1Char(')'), i + 3));
    default:
        // "(?R)", "(?1)", "(?+1)", "(?-1)", "(?&name)": a call.
        return closing(i + 2, Opening::Call);
    }
}

// A quantifier's repeat counts at i ("{2}", "{0,3}", "{1,}"): the index of
// its "}" and whether it repeats nothing; -1 where the "{" stands for itself.
struct Counted {
    int end = -1;
    bool none = false;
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
    const bool noneAtLeast = numberIn(pattern, i + 1, min, 10) == 0;
    counted.none = noneAtLeast && (maxFrom < 0 || (end > maxFrom && numberIn(pattern, maxFrom, end, 10) == 0));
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
    const auto item = [&] { shapes([](ExpressionShape& shape) { shape.item(true); }); };
    const auto assertion = [&] { shapes([](ExpressionShape& shape) { shape.assertion(); }); };
    const auto copy = [&](int from, int length) {
        inLines += pattern.midRef(from, length);
        acrossLines += pattern.midRef(from, length);
    };
    const auto lineBreak = [&](const QStringRef& asTyped) {
        inLines += LineEnd;
        acrossLines += asTyped;
        out.held = true;
        // The line end takes no character.
        inLinesShape.item(false);
        acrossLinesShape.item(true);
    };
    const int n = pattern.size();
    bool inClass = false;
    bool quoted = false;
    bool extended = false;
    bool ungreedy = false;
    // The extended mode outside each group that is open.
    QVector<bool> outside;
    for (int i = 0; i < n; ++i) {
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
                item();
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
            if (next == QLatin1Char('Q')) {
                quoted = true;
                copy(i++, 2);
                continue;
            }
            const Escape e = readEscape(pattern, i);
            if (e.lineFeed && !inClass) {
                lineBreak(pattern.midRef(i, e.length));
            } else if (next == QLatin1Char('Z') && !inClass) {
                // The end of the text, as Python's "\Z": not also before a
                // line feed that ends it, as the engine's own "\Z" is.
                inLines += pattern.midRef(i, 2);
                acrossLines += QLatin1String("\\z");
                assertion();
            } else {
                copy(i, e.length);
                const QChar after = i + 2 < n ? pattern.at(i + 2) : QChar();
                if (!inClass && next == QLatin1Char('g') && (after == QLatin1Char('<') || after == QLatin1Char('\'')))
                    shapes([](ExpressionShape& shape) { shape.verbOrCall(); });
                else if (!inClass && QStringLiteral("bBAzGK").contains(next))
                    assertion();
                else if (!inClass && next != QLatin1Char('E'))
                    item();
            }
            i += e.length - 1;
            continue;
        }
        if (isLineBreak(c)) {
            if (inClass) {
                inLines += QLatin1String("\\n");
                acrossLines += QLatin1String("\\n");
            } else if (extended) {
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
        if (c == QLatin1Char('[')) {
            // A "]" first in the class, after a "^" or not, is one of its
            // characters.
            inClass = true;
            item();
            int end = i + 1;
            if (end < n && pattern.at(end) == QLatin1Char('^'))
                ++end;
            if (end < n && pattern.at(end) == QLatin1Char(']'))
                ++end;
            copy(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char('#') && extended) {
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
                const int close = pattern.indexOf(QLatin1Char(')'), i + 3);
                const int last = close < 0 ? n - 1 : close;
                copy(i, last + 1 - i);
                i = last;
                continue;
            }
            out.looksBack = out.looksBack || isLookbehind(pattern, i);
            out.looksAhead = out.looksAhead || isLookahead(pattern, i);
            // An option setting holds for the rest of its group, or of the
            // group it opens.
            const OptionSetting setting = readOptionSetting(pattern, i, extended);
            if (setting.end >= 0) {
                ungreedy = ungreedy || setting.ungreedy;
                const bool opensGroup = pattern.at(setting.end) == QLatin1Char(':');
                if (opensGroup) {
                    outside.append(extended);
                    shapes([](ExpressionShape& shape) { shape.open(ExpressionShape::Group::Other); });
                }
                extended = setting.extended;
                copy(i, setting.end + 1 - i);
                i = setting.end;
                continue;
            }
            // The opening is copied as it stands: a name, a condition, a
            // verb's name or a callout's text stands for itself.
            const Opening opening = readOpening(pattern, i);
            switch (opening.what) {
            case Opening::Group:
                outside.append(extended);
                shapes([&](ExpressionShape& shape) { shape.open(opening.kind); });
                break;
            case Opening::Verb:
            case Opening::Call:
                shapes([](ExpressionShape& shape) { shape.verbOrCall(); });
                break;
            case Opening::Reference:
                item();
                break;
            case Opening::Setting:
            case Opening::Callout:
                break;
            }
            copy(i, opening.end + 1 - i);
            i = opening.end;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (!outside.isEmpty())
                extended = outside.takeLast();
            shapes([](ExpressionShape& shape) { shape.close(); });
            copy(i, 1);
            continue;
        }
        if (c == QLatin1Char('^')) {
            // Not preceded by a character of a line: a line start, also
            // after the line feed that ends the text.
            inLines += c;
            acrossLines += QLatin1String("(?<![^\\n])");
            assertion();
            continue;
        }
        const bool quantifier = c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?');
        const Counted counted = c == QLatin1Char('{') ? readCounted(pattern, i) : Counted();
        if ((quantifier || counted.end >= 0) && inLinesShape.quantifiable()) {
            int end = counted.end >= 0 ? counted.end : i;
            const QChar mode = end + 1 < n ? pattern.at(end + 1) : QChar();
            const bool possessive = mode == QLatin1Char('+');
            const bool lazy = mode == QLatin1Char('?') || (ungreedy && !possessive);
            if (possessive || mode == QLatin1Char('?'))
                ++end;
            shapes([&](ExpressionShape& shape) { shape.quantifier(counted.none, lazy, possessive); });
            copy(i, end + 1 - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('|'))
            shapes([](ExpressionShape& shape) { shape.alternative(); });
        else if (c == QLatin1Char('$'))
            assertion();
        else if (!(extended && c.isSpace()))
            item();
        copy(i, 1);
    }
    out.interpreted = inLinesShape.finish() || acrossLinesShape.finish();
    return out;
}

#pragma once

// Whether a regular expression lies inside the core that the matching
// engine's compiled (JIT) code matches right. The engine that the system
// ships (PCRE2 10.42) matches some expressions wrongly when compiled, which
// its interpreter matches right: "(?>x+?)b" finds nothing in "xxb",
// "(?>[0-9]+|[0-9a-f]+)h" finds "ah" in "12ah" where the match is "12ah",
// "(,)*+x|b" keeps a capture of a failed attempt, "(?:.|)a*x" finds nothing
// in "x". A list of such shapes is never complete, so the compiled code is
// kept only for an expression made entirely of the core that users type
// every day and that comparisons with the interpreter show it matches right:
// characters, character escapes and classes, ".", anchors and word
// boundaries, capturing, named and non-capturing groups, alternatives that
// each take a character, greedy and lazy quantifiers, possessive quantifiers
// on a single character or class, backreferences, lookaheads and
// lookbehinds, option settings. Everything else (atomic groups, possessive
// groups, verbs, calls, conditionals, "\K", callouts, alternatives that may
// take nothing, and whatever the reader does not recognise) is matched by
// the interpreter: a misreading costs speed, never a wrong match.
// The reader of an expression walks it once and tells an ExpressionShape
// what it meets, in order; the opening syntax of groups, escapes, classes
// and comments are the reader's business.

#include <QVector>

class ExpressionShape
{
public:
    enum class Group {
        Capturing,     // "(", "(?<name>", "(?'name'", "(?P<name>"
        NonCapturing,  // "(?:", an option group "(?i:"
        Lookaround,    // "(?=", "(?!", "(?<=", "(?<!": takes no character
    };

    // One character: a literal, a class, "." or an escape of one.
    void character();
    // A backreference, which may take no character.
    void reference();
    // Something that takes no character but may be quantified: the line end
    // that stands for a line break in single lines, "(?:$)".
    void emptyItem();
    // An anchor or word boundary ("^", "\b").
    void assertion();
    // A quantifier after the last item: mayTakeNone for a least count of
    // none ("*", "?", "{0,2}"), possessive for one that gives no repeat back.
    void quantifier(bool mayTakeNone, bool possessive);
    // Whether a "*", "+", "?" or "{" here quantifies the item before it.
    bool quantifiable() const { return m_pending.valid; }
    void open(Group kind);
    void alternative();
    void close();
    // Anything outside the core.
    void outsideCore();

    // After the whole expression: whether it is to be matched by the
    // interpreter. partially: the form is also matched as a stretch of a
    // text that goes on, where the compiled code and the interpreter tell a
    // partial match from none differently when a backreference names a group
    // that is not set ("(\n\1)", "\n(\1)"): such a form with a
    // backreference is interpreted.
    bool finish(bool partially);

private:
    struct Item {
        bool valid = false;
        bool takesCharacter = false;  // at least one, each time it matches
        bool single = false;          // one character or class
    };
    struct Open {
        Group kind = Group::NonCapturing;
        bool alternatives = false;
        bool everyAlternativeTakes = true;  // of those read so far
        bool alternativeTakes = false;      // the alternative being read
    };
    // The last item is done with: no quantifier follows it.
    void settle();
    void endAlternative();

    QVector<Open> m_open{Open()};  // the expression itself at the bottom
    Item m_pending;
    bool m_outside = false;
    bool m_references = false;
};

#pragma once

// The structure of a regular expression as far as the matching engine's
// compiled (JIT) code depends on it. The engine that the system ships
// (PCRE2 10.42) matches some shapes of expression wrongly when compiled,
// which its interpreter matches right:
// - a lazy quantifier inside an atomic group, or in a group with a
//   possessive quantifier: matches are missed ("(?>x+?)b" finds nothing
//   in "xxb");
// - a possessive quantifier on a group that holds a capturing group: a
//   capture of a failed attempt is kept ("(,)*+x|b" gives group 1 ","
//   where it took no part);
// - an alternative that takes no character, beside others ("(?:.|)a*x"
//   finds nothing in "x", "(?>.+|)." finds "x" in "ax");
// - a backtracking control verb ("(*PRUNE)", "(*SKIP)", "(*ACCEPT)"...),
//   whose effect differs from the interpreter's;
// - a call of a group ("(?1)", "(?R)", "(?&name)", "\g<1>"): a call of a
//   group with a possessive quantifier is missed ("(a++)b|(?1)" finds
//   nothing in "aa").
// The reader of an expression walks it once and tells an ExpressionShape
// what it meets, in order; the opening syntax of groups, escapes, classes
// and comments are the reader's business.

#include <QVector>

class ExpressionShape
{
public:
    enum class Group {
        Capturing,
        Atomic,      // "(?>", "(*atomic:", an atomic script run
        Assertion,   // a lookahead or lookbehind: takes no character
        Other,       // "(?:", "(?|", a conditional, an option group
    };

    // Something a quantifier may follow: a character, a class, a
    // backreference or a call (takesCharacters), or an empty item.
    void item(bool takesCharacters);
    // An assertion that takes no quantifier ("^", "\b").
    void assertion();
    // A quantifier after the last item: takesNone for "{0}", lazy for a
    // quantifier that prefers fewer repeats, possessive for one that gives
    // none back.
    void quantifier(bool takesNone, bool lazy, bool possessive);
    // Whether a "*", "+", "?" or "{" here quantifies the item before it.
    bool quantifiable() const { return m_pending.valid; }
    void open(Group kind);
    void alternative();
    void close();
    // A backtracking control verb, or a call of a group: the expression is
    // interpreted whatever else it holds.
    void verbOrCall();

    // After the whole expression: whether it is to be matched by the
    // interpreter.
    bool finish();

private:
    struct Item {
        bool valid = false;
        bool takesCharacters = false;
        bool group = false;
        bool holdsCapture = false;
        bool holdsLazy = false;
    };
    struct Open {
        Group kind = Group::Other;
        bool holdsCapture = false;
        bool holdsLazy = false;
        bool alternatives = false;
        bool emptyAlternative = false;
        bool alternativeTakes = false;  // the alternative being read
        bool anyTakes = false;          // one of those read so far
    };
    // The last item is done with: no quantifier follows it.
    void settle();
    void endAlternative();
    bool insideAtomic() const;

    QVector<Open> m_open{Open()};  // the expression itself at the bottom
    Item m_pending;
    bool m_faulty = false;
};

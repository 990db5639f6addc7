#pragma once

// Syntax highlighting of one text document from a language definition:
// reserved words and keywords, numbers and true/false, quoted strings,
// single-line and nestable multi-line comments and up to two find
// patterns, in the colours of the settings on the background of the
// editor's mode. In grep mode it colours the header lines of grep results.

#include "core/syntax/highlightscanner.h"

#include <QRegExp>
#include <QElapsedTimer>
#include <QSyntaxHighlighter>
#include <QTextBlockUserData>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVector>

#include <optional>

class QTextBlock;
class QTextDocument;

// Left on a block that holds a comment: the comment's range in the block
// (end exclusive), which the bracket matching skips; an empty range once
// the block holds no comment any more. The flag is true when the record is
// made.
struct BlockData : public QTextBlockUserData {
    bool flag = true;
    int start = 0;
    int end = 0;
};

class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Colour modes of SetColorMode.
    enum ColorMode { NormalMode = 0, EditLockMode = 1, ReadOnlyMode = 2 };

    // Attaches to the document (which becomes the parent; none for a
    // highlighter that only gives LineFormats). No rules and no
    // highlighting until SetLanguage; formats of mode 0.
    explicit Highlighter(QTextDocument* document);
    // The base destructor detaches the document, which reports a change;
    // it must not reach this class's slot once this part is gone.
    ~Highlighter() override;

    // Highlights another document (or none); use instead of setDocument, so
    // that edits which split or join lines are followed exactly.
    void Attach(QTextDocument* document);

    // Set by the owner right after construction: adds the grep header rule
    // and leaves the single-line comment rule out.
    bool grepMode = false;

    // What SetLanguage does with the find keywords' rules.
    enum FindWords { DropFindWords, KeepFindWords };
    // Rebuilds the rules for a file suffix and a language name (empty: the
    // language of the suffix) and highlights the document again. The find
    // patterns are removed too and must be given again, unless kept.
    void SetLanguage(const QString& suffix, const QString& name, FindWords findWords = DropFindWords);
    // No highlighting at all until the next SetLanguage.
    void ClearLanguage();
    // Formats for mode 0 (normal), 1 (edit lock) or 2 (read-only); takes
    // effect at the next highlighting.
    void SetColorMode(ColorMode mode);

    // Find keywords (rules "zFind_1", "zFind_2"): their matches are those
    // the find commands find in a line. A pattern without a keyword (or an
    // invalid expression) removes its rule.
    void SetFindWord(const FindPattern& pattern);
    void SetFindWords(const FindPattern& first, const FindPattern& second);

    // Highlighting of a document stops once a pass takes longer than this
    // plus MicrosecondsPerCharacter for each character highlighted in it, so
    // that no language file can hold the window still.
    static constexpr int TimeBudgetMs = 1000;
    static constexpr int MicrosecondsPerCharacter = 2;
    // Longer patterns are left out: compiling one alone can take minutes.
    static constexpr int MaxPatternLength = 4096;
    // Longer lines stay plain, find keywords included: each time such a
    // line changes, scanning it takes most of a second that nothing can
    // interrupt, and its colours triple the time of laying it out. A
    // comment open before such a line stays open after it.
    static constexpr int MaxColouredLine = 100000;

    // Why the language's highlighting stopped or left something out, in
    // Japanese, naming the language file; empty when nothing went wrong.
    // problemFound() reports it once, after the pass that met it.
    QString Problem() const { return m_problem; }

    // The formats of one line highlighted on its own, outside any comment:
    // for a view that formats its lines as it shows them, with no document
    // attached. Subject to the same time as a pass over a document.
    QVector<QTextLayout::FormatRange> LineFormats(const QString& text);

    // Highlights the whole document again from the first block.
    void RehighlightAll();
    // Highlights the whole document unless a full pass with the present
    // rules, formats and document has already run to its end.
    void EnsureHighlighted();

    // Net count of blocks that entered (+1) or left (-1) the "inside a
    // multi-line comment" state since the last full highlighting; an edit
    // that changes it has opened or closed a comment.
    int CommentCount() const { return m_commentCount; }
    // Whether the current language has multi-line comments.
    bool MultiLineEnabled() const { return m_scanner.MultiLineOn(); }

    void SetRule(const QString& name, const QString& pattern, const QTextCharFormat& format);
    void SetRuleRegExp(const QString& name, const QRegExp& pattern, const QTextCharFormat& format);
    // Rule "Value": true, false, decimal and hexadecimal numbers.
    void SetValueRule();

    // Names of the rules in the order they are applied.
    QStringList RuleNames() const { return m_scanner.RuleNames(); }
    // Whether any rule is set (a language's, the grep header's, a find
    // keyword's): without one the highlighter colours nothing.
    bool HasRules() const { return !m_scanner.RuleNames().isEmpty(); }

    // The state of a highlighted block: 1 when it ends inside an open
    // multi-line comment, else -1.
    static int BlockState(const QTextBlock& block);
    // How many multi-line comments are open at the end of a block.
    static int CommentDepth(const QTextBlock& block);

signals:
    void problemFound(const QString& message);

protected:
    void highlightBlock(const QString& text) override;

private:
    // The find rules; without a second pattern the second rule stays.
    void SetFindRules(const FindPattern& first, const FindPattern* second);
    int FormatSlot(const QTextCharFormat& format);
    void ReportProblem(const QString& message);
    // Scans a line starting inside depth comments; none when the time of
    // the pass is over, which stops the highlighting and says why.
    std::optional<HighlightScanner::Result> ScanInTime(const QString& text, int depth);
    // The deadline of the pass that highlights the block, or false when the
    // pass is over its time.
    bool StartBlock(int characters);
    void Watch(QTextDocument* document);
    void FollowSplitsAndJoins(int position, int removed, int added);

    HighlightScanner m_scanner;
    // Formats by slot (HighlightScanner::Slot), then the formats of rules
    // set with a format of their own.
    QVector<QTextCharFormat> m_formats;
    bool m_highlighting = false;
    int m_commentCount = 0;
    // Raised by every change of the rules, comment patterns or formats.
    quint64 m_generation = 1;
    // The generation of the full pass that is running; 0 outside one.
    quint64 m_passGeneration = 0;
    // The generation of the last full pass that ran to its end.
    quint64 m_doneGeneration = 0;
    // Blocks of the document after the last edit.
    int m_blockCount = 0;
    // The time of the highlighting that runs now: started by its first
    // block, ended by a full pass, an edit or the event loop.
    QElapsedTimer m_passClock;
    qint64 m_passBudgetUs = 0;
    QString m_languageFile;
    QString m_problem;
    // The find words' expression gave up on a line and it was said: once
    // for each setting of the find words.
    bool m_findWordGaveUpTold = false;
};

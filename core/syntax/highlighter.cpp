#include "core/syntax/highlighter.h"

#include "core/syntax/highlightsettings.h"
#include "core/syntax/languageconfig.h"
#include "core/text/searchgaveup.h"
#include "platform/debuglog.h"

#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>
#include <QTextBlock>
#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>

// A block's user state holds both its highlighting state (1: it ends inside
// a multi-line comment, -1: it does not) and how many comments are open at
// its end, so that any block can be highlighted on its own with the nesting
// that a pass from the first block would give it, and a change of the
// nesting carries on to the following blocks:
//   -1  state -1, nothing open
//    0  state 1, nothing open (a block that closed its last comment after
//       reporting it open, or an empty block keeping its old state)
//    1  state 1, one comment open
//    n  state 1, n comments open (n >= 2)
namespace {

int encodeState(int state, int depth)
{
    if (depth > 0)
        return depth;
    return state == 1 ? 0 : -1;
}

int decodeState(int userState)
{
    return userState >= 0 ? 1 : -1;
}

int decodeDepth(int userState)
{
    return userState > 0 ? userState : 0;
}

// Calls f(start, length, slot) for each run of characters with one format.
template <class F>
void forEachRun(const QVector<quint8>& cells, F f)
{
    int i = 0;
    while (i < cells.size()) {
        int j = i + 1;
        while (j < cells.size() && cells.at(j) == cells.at(i))
            ++j;
        if (cells.at(i) != HighlightScanner::NoFormat)
            f(i, j - i, cells.at(i));
        i = j;
    }
}

const char* const findRule1 = "zFind_1";
const char* const findRule2 = "zFind_2";

}  // namespace

Highlighter::Highlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    m_formats.resize(HighlightScanner::FirstCustomSlot);
    SetColorMode(NormalMode);
    // Attaching to a document posts a full re-highlight for later and
    // ignores edits until it has run. Nothing is highlighted before
    // SetLanguage, which highlights the whole document itself: run the
    // posted pass now, while there is nothing to colour, so that it does not
    // repeat that work after the document has been filled and so that edits
    // are highlighted from the start.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    Watch(document);
}

Highlighter::~Highlighter()
{
    if (QTextDocument* document = this->document())
        disconnect(document, &QTextDocument::contentsChange, this, &Highlighter::FollowSplitsAndJoins);
}

// Connected after the base class's own connection, so that it runs after the
// base class has highlighted the changed blocks.
void Highlighter::Watch(QTextDocument* document)
{
    if (!document)
        return;
    m_blockCount = document->blockCount();
    connect(document, &QTextDocument::contentsChange, this, &Highlighter::FollowSplitsAndJoins);
}

void Highlighter::Attach(QTextDocument* document)
{
    if (document == this->document())
        return;
    if (QTextDocument* old = this->document())
        disconnect(old, &QTextDocument::contentsChange, this, &Highlighter::FollowSplitsAndJoins);
    setDocument(document);
    // Another document has not been highlighted with the present rules.
    ++m_generation;
    Watch(document);
}

// After an edit the base class highlights the changed blocks and goes on to
// the next block only while a block's state differs from the one it had
// before the edit. A block made by splitting or joining lines has no such
// earlier state, so the block after it could keep the nesting of a line
// that no longer stands before it: that block is highlighted again, which
// carries on from there as far as the states change.
void Highlighter::FollowSplitsAndJoins(int position, int removed, int added)
{
    // The base class has highlighted the edit; the next one has its own time.
    m_passClock.invalidate();
    const int blockCount = document()->blockCount();
    const bool linesJoinedOrAdded = blockCount != m_blockCount;
    m_blockCount = blockCount;
    if (!m_highlighting || (removed == 0 && added == 0))
        return;
    const QTextBlock last = document()->findBlock(position + added);
    if (!linesJoinedOrAdded && document()->findBlock(position) == last)
        return;
    const QTextBlock next = last.next();
    if (!next.isValid())
        return;
    // The base class's own way on from a block, as it goes on after the
    // edit's blocks: inside the document's report of the edit it reports
    // nothing of its own. rehighlightBlock would end an edit block of its
    // own there, whose end tells the edit's moved cursor, modified state
    // and block count before the edit's report is over: a view that edits
    // on that early report (automatic reshaping) makes an edit that no
    // highlighter hears of, and the reports are spent before the window
    // hears them.
    const bool followed = QMetaObject::invokeMethod(this, "_q_reformatBlocks", Qt::DirectConnection,
        Q_ARG(int, next.position()), Q_ARG(int, 0), Q_ARG(int, 0));
    Q_ASSERT(followed);
    Q_UNUSED(followed);
}

int Highlighter::BlockState(const QTextBlock& block)
{
    return decodeState(block.userState());
}

int Highlighter::CommentDepth(const QTextBlock& block)
{
    return decodeDepth(block.userState());
}

void Highlighter::SetColorMode(ColorMode mode)
{
    ++m_generation;
    const HighlightSettings colors = HighlightSettings::Current();
    QColor background = colors.backcolor;
    if (mode == EditLockMode)
        background = colors.editlockbackcolor;
    else if (mode == ReadOnlyMode)
        background = colors.readonlybackcolor;

    auto make = [&background](const QColor& foreground) {
        QTextCharFormat format;
        format.setForeground(foreground);
        format.setBackground(background);
        return format;
    };
    m_formats[HighlightScanner::MultiLineCommentSlot] = make(colors.commentcolor);
    m_formats[HighlightScanner::SingleLineCommentSlot] = make(colors.commentcolor);
    m_formats[HighlightScanner::StringSlot] = make(colors.reteralcolor);
    m_formats[HighlightScanner::KeywordSlot] = make(colors.keywordcolor);
    m_formats[HighlightScanner::ReserveSlot] = make(colors.reservecolor);
    m_formats[HighlightScanner::ValueSlot] = make(colors.valuecolor);
    m_formats[HighlightScanner::GrepSlot] = make(colors.fnamecolor);
    m_formats[HighlightScanner::GrepSlot].setFontWeight(QFont::Bold);
    m_formats[HighlightScanner::FindWord1Slot] = make(colors.findcolor1);
    m_formats[HighlightScanner::FindWord2Slot] = make(colors.findcolor2);
}

void Highlighter::SetLanguage(const QString& suffix, const QString& name, FindWords findWords)
{
    ++m_generation;
    if (findWords == KeepFindWords) {
        for (const QString& rule : m_scanner.RuleNames()) {
            if (rule != findRule1 && rule != findRule2)
                m_scanner.RemoveRule(rule);
        }
    } else {
        m_scanner.ClearRules();
    }
    // A file without a language must not keep the comments of the last one.
    m_scanner.ClearComments();
    m_highlighting = true;
    m_problem.clear();
    m_languageFile.clear();

    if (grepMode) {
        m_scanner.SetRule("Grep", QRegExp("^::[^\n]*"), HighlightScanner::GrepSlot);
        SetValueRule();
    }
    if (suffix.isEmpty() && name.isEmpty())
        return;

    const LanguageDefPtr def = LanguageConfig::Instance()->GetLanguage(suffix, name);
    if (!def) {
        // A suffix without a language (a plain text file) is normal; a
        // language whose file is gone is worth a warning.
        const QString language = name.isEmpty() ? LanguageConfig::GetLanguageName(suffix) : name;
        if (!language.isEmpty())
            qCWarning(tavrinLog).noquote() << "language file missing:" << LanguageConfig::LanguageFilePath(language);
        return;
    }
    m_languageFile = QFileInfo(def->path).fileName();
    if (!def->problem.isEmpty())
        ReportProblem(def->problem);

    // Rules of one family are numbered on from the words to the patterns.
    int tooLong = 0;
    auto usable = [&tooLong](const QString& pattern) {
        if (pattern.size() <= MaxPatternLength)
            return true;
        ++tooLong;
        return false;
    };
    auto addRules = [this, &usable](const QStringList& entries, bool words, const QString& family, int* counter,
                        int slot) {
        for (const QString& entry : entries) {
            if (entry.isEmpty() || !usable(entry))
                continue;
            const QString name = family.arg((*counter)++);
            if (!m_scanner.SetTextRule(name, entry, words, slot))
                m_scanner.SetRule(name, QRegExp(words ? "\\b" + entry + "\\b" : entry), slot);
        }
    };
    int reserveCount = 0;
    addRules(def->WordReserve, true, "Reserve_%1", &reserveCount, HighlightScanner::ReserveSlot);
    addRules(def->reserve, false, "Reserve_%1", &reserveCount, HighlightScanner::ReserveSlot);
    int keywordCount = 0;
    addRules(def->WordKeywords, true, "KeyWord_%1", &keywordCount, HighlightScanner::KeywordSlot);
    addRules(def->keywords, false, "KeyWord_%1", &keywordCount, HighlightScanner::KeywordSlot);

    SetValueRule();

    if (usable(def->singleLine)) {
        m_scanner.SetSingleLineComment(def->singleLine);
        if (!grepMode)
            m_scanner.SetRule("Comment", QRegExp(def->singleLine), HighlightScanner::SingleLineCommentSlot);
    }
    if (usable(def->multiLineStart) && usable(def->multiLineEnd))
        m_scanner.SetMultiLineComment(def->multiLineStart, def->multiLineEnd);
    if (tooLong > 0) {
        ReportProblem(QStringLiteral("言語ファイル %1 のパターンのうち %2 個は %3 文字を超えるため使いません。")
                          .arg(m_languageFile)
                          .arg(tooLong)
                          .arg(MaxPatternLength));
    }

    RehighlightAll();
}

void Highlighter::ClearLanguage()
{
    ++m_generation;
    m_scanner.ClearRules();
    m_scanner.ClearComments();
    m_highlighting = false;
    RehighlightAll();
}

void Highlighter::SetFindRules(const FindPattern& first, const FindPattern* second)
{
    ++m_generation;
    m_findWordGaveUpTold = false;
    m_scanner.SetRule(findRule1, first, HighlightScanner::FindWord1Slot);
    if (second)
        m_scanner.SetRule(findRule2, *second, HighlightScanner::FindWord2Slot);
    RehighlightAll();
}

void Highlighter::SetFindWord(const FindPattern& pattern)
{
    SetFindRules(pattern, nullptr);
}

void Highlighter::SetFindWords(const FindPattern& first, const FindPattern& second)
{
    SetFindRules(first, &second);
}

void Highlighter::RehighlightAll()
{
    // rehighlight() reports a changed document when it ends, while it still
    // runs, and the editor answers a changed comment count with another full
    // pass. A pass asked for inside a pass with the same rules and formats
    // would only colour every block the same way again.
    if (m_passGeneration == m_generation)
        return;
    const quint64 outerGeneration = m_passGeneration;
    m_passGeneration = m_generation;
    m_commentCount = 0;
    if (outerGeneration == 0)
        m_passClock.invalidate();
    rehighlight();
    m_doneGeneration = m_passGeneration;
    m_passGeneration = outerGeneration;
}

void Highlighter::EnsureHighlighted()
{
    // Edits since a finished pass have been highlighted as they were made.
    if (m_doneGeneration != m_generation)
        RehighlightAll();
}

void Highlighter::SetRule(const QString& name, const QString& pattern, const QTextCharFormat& format)
{
    SetRuleRegExp(name, QRegExp(pattern), format);
}

void Highlighter::SetRuleRegExp(const QString& name, const QRegExp& pattern, const QTextCharFormat& format)
{
    ++m_generation;
    m_scanner.SetRule(name, pattern, FormatSlot(format));
}

void Highlighter::SetValueRule()
{
    ++m_generation;
    m_scanner.SetRule("Value", QRegExp("\\btrue\\b|\\bfalse\\b|\\b[0-9]+\\b|\\b0x[0-9A-Fa-f]+\\b"),
        HighlightScanner::ValueSlot);
}

int Highlighter::FormatSlot(const QTextCharFormat& format)
{
    for (int slot = HighlightScanner::FirstCustomSlot; slot < m_formats.size(); ++slot) {
        if (m_formats.at(slot) == format)
            return slot;
    }
    // Slots are one byte; a caller that invents hundreds of formats shares
    // the last one.
    if (m_formats.size() > 255) {
        m_formats[255] = format;
        return 255;
    }
    m_formats.append(format);
    return m_formats.size() - 1;
}

bool Highlighter::StartBlock(int characters)
{
    if (!m_passClock.isValid()) {
        m_passClock.start();
        m_passBudgetUs = qint64(TimeBudgetMs) * 1000;
        // Back in the event loop, the window has answered: a new time.
        QTimer::singleShot(0, this, [this] { m_passClock.invalidate(); });
    }
    m_passBudgetUs += qint64(characters) * MicrosecondsPerCharacter;
    const qint64 left = m_passBudgetUs / 1000 - m_passClock.elapsed();
    if (left <= 0)
        return false;
    m_scanner.SetDeadline(QDeadlineTimer(left));
    return true;
}

void Highlighter::ReportProblem(const QString& message)
{
    m_problem = message;
    // Told after the pass, not from inside the document's layout.
    QTimer::singleShot(0, this, [this, message] { emit problemFound(message); });
}

std::optional<HighlightScanner::Result> Highlighter::ScanInTime(const QString& text, int depth)
{
    if (text.size() > MaxColouredLine) {
        HighlightScanner::Result plain;
        plain.inComment = m_scanner.MultiLineOn() && depth > 0;
        plain.depth = m_scanner.MultiLineOn() ? depth : 0;
        return plain;
    }
    bool intime = StartBlock(text.size());
    HighlightScanner::Result result;
    if (intime && !text.isEmpty()) {
        result = m_scanner.Scan(text, depth);
        intime = !result.timedOut;
    }
    if (intime)
        return result;
    // The rest of the document stays plain until a language is set again.
    m_highlighting = false;
    ReportProblem(QStringLiteral("言語ファイル %1 のパターンの照合に時間がかかりすぎるため、"
                                 "この文書のシンタックスハイライトを停止しました。\n"
                                 "言語ファイルのパターンを確認してください。")
                      .arg(m_languageFile.isEmpty() ? QStringLiteral("(なし)") : m_languageFile));
    return std::nullopt;
}

QVector<QTextLayout::FormatRange> Highlighter::LineFormats(const QString& text)
{
    QVector<QTextLayout::FormatRange> ranges;
    if (!m_highlighting || text.isEmpty())
        return ranges;
    const std::optional<HighlightScanner::Result> result = ScanInTime(text, 0);
    if (!result)
        return ranges;
    forEachRun(result->cells, [&](int start, int length, quint8 slot) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = length;
        range.format = m_formats.at(slot);
        ranges.append(range);
    });
    return ranges;
}

void Highlighter::highlightBlock(const QString& text)
{
    if (!m_highlighting)
        return;
    const std::optional<HighlightScanner::Result> scanned =
        ScanInTime(text, m_scanner.MultiLineOn() ? decodeDepth(previousBlockState()) : 0);
    if (!scanned)
        return;
    const HighlightScanner::Result& result = *scanned;
    if (result.findWordGaveUp && !m_findWordGaveUpTold) {
        m_findWordGaveUpTold = true;
        ReportProblem(SearchGaveUp::message(QStringLiteral("強調表示"), currentBlock().blockNumber() + 1));
    }

    const int before = currentBlockState();
    const int previous = previousBlockState();
    const bool multiLine = m_scanner.MultiLineOn();
    const int openAtStart = multiLine ? decodeDepth(previous) : 0;

    if (text.isEmpty()) {
        int state = decodeState(before);
        if (multiLine && decodeState(previous) == 1)
            state = 1;
        setCurrentBlockState(encodeState(state, openAtStart));
    } else {
        forEachRun(result.cells,
            [this](int start, int length, quint8 slot) { setFormat(start, length, m_formats.at(slot)); });
        BlockData* data = dynamic_cast<BlockData*>(currentBlockUserData());
        if (result.hasCommentRange && !data && !currentBlockUserData()) {
            data = new BlockData;
            setCurrentBlockUserData(data);
        }
        // A block whose comment went keeps its record (the compare program
        // reads its flag) but no range: the bracket matching must not skip
        // brackets that now stand where the comment was.
        if (data) {
            data->start = result.hasCommentRange ? result.commentStart : 0;
            data->end = result.hasCommentRange ? result.commentEnd : 0;
        }
        setCurrentBlockState(encodeState(result.inComment ? 1 : -1, result.depth));
    }

    const int stateBefore = decodeState(before);
    const int stateAfter = decodeState(currentBlockState());
    if (stateAfter != stateBefore)
        m_commentCount += stateAfter == 1 ? 1 : -1;
}

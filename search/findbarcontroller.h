#pragma once

// The find and replace bars of a window: the four keyword lines, the three
// option buttons of each keyword, their state, and the find and replace
// commands that read them. The window builds the bars through it and hands
// its commands to it; everything else it asks of the window goes through
// FindBarHost.
//
// The class is split by job: findbarcontroller.cpp (the bars, the keyword
// lines and their histories, the options), findbarcontroller_find.cpp (the
// find commands, the keyword take, the extraction view) and
// findbarcontroller_replace.cpp (the replace commands).

#include "core/text/findpattern.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class FindBarHost;
class LineInputWidget;
class QPushButton;
class QTextCursor;
class QTextDocument;
class QToolBar;
class QWidget;
class TextEdit;

class FindBarController : public QObject
{
    Q_OBJECT

public:
    // A keyword with its own options: keywords 1 and 2 of the find bar, and
    // keyword 3, the replace target.
    enum class Bar { First, Second, Replace };
    enum class Option { IgnoreCase, WholeWord, Regexp };

    // window is the parent of the lines and buttons (and the owner of the
    // lines' popups).
    FindBarController(FindBarHost* host, QWidget* window);

    // ---- Building the bars ----
    // Part 1 of the find bar: keyword line 1 and its options; part 2:
    // keyword line 2 and its options.
    void CreateFindBar(QToolBar* bar, int part);
    void CreateReplaceBar(QToolBar* bar);

    // ---- Keyword lines ----
    // 2 keyword 2, 3 keyword 3, 4 the replacement, else keyword 1.
    LineInputWidget* GetKeywordWidget(int number) const;
    QString GetCurrentKeyword() const;
    // The keyword searched or registered last.
    QString LastKeyword() const { return m_findkeyword; }
    // Fills the four lines' lists again from the keyword history, keeping
    // their texts.
    void ReloadKeywordHistories();
    void AddKeywordHistory(const QString& keyword, const FindOptions& options);
    // A replacement made of all matches of keyword enters the history right
    // behind it, so the keyword searched last stays the newest entry.
    void AddReplacementHistory(const QString& replacement, const QString& keyword);

    // ---- Options ----
    bool IsOn(Bar bar, Option option) const;
    FindOptions Options(Bar bar) const;
    // Stores the option and shows it on its button; nothing is searched.
    void SetOption(Bar bar, Option option, bool on);
    void ToggleOption(Bar bar, Option option);
    // The options stored with a keyword of the history; none for another
    // keyword.
    void ApplyHistoryOptions(Bar bar, const QString& keyword);
    // A bar's keyword as it is searched: the one escape rule of the bar,
    // which its find, its highlight and (keyword 3) its replace commands
    // all take.
    QString SearchedKeyword(Bar bar, const QString& typed) const;

    // ---- Find ----
    // Searches the current document for keyword with the options of bar,
    // highlighting keyword and second; false when not found.
    bool FindKeyword(const QString& keyword, const QString& second, bool backward, Bar bar, bool fromStart);
    // The find command of a bar: its keyword, the other find-bar keyword
    // highlighted too (keyword 1 is registered first).
    void Find(Bar bar, bool backward);
    void SetFocusTextEditFind();
    void SetFocusTextEdit();
    void SetSearchKeyword(const QString& keyword);
    void SlipKeyword2();
    // The keyword take: the word at the cursor, longer runs on repeats.
    void GetSearchKeyword();
    void SetGrepSearchKeyword(const QString& keyword);
    void Extraction();
    void UnExtraction();
    void FindbarOn();
    void SetFindBar(const QString& keyword, const FindOptions& options);
    void SetReplaceBar(const QString& before, const QString& after, const FindOptions& options);

    // ---- Replace ----
    bool ReplaceBarShown() const;
    void ReplaceSkip();
    void ReplaceOne();
    void ReplaceAll();
    void ReplacebarOnOff();
    void ReplaceClose();
    void ReplaceChange();

    // ---- Keyword lines and the replace target ----
    LineInputWidget* CreateKeywordLine(int index, bool withReplaceHistory);
    void FillKeywordHistory(LineInputWidget* line, bool withReplaceHistory);
    // Selects the next match of pattern from the position on, and marks it
    // as the target of the next replace; false when there is none.
    bool FindReplaceTarget(TextEdit* editor, const FindPattern& pattern, int from);

private:
    QPushButton* CreateOptionButton(Bar bar, Option option);

    // The match becomes the editor's selection, shown in the middle of the
    // view when it needs scrolling.
    static void SelectMatch(TextEdit* editor, const FindMatch& match);
    // The status message of a keyword found nowhere.
    void ReportNotFound(const FindPattern& pattern);
    // An invalid expression is said so, with the engine's reason; false
    // when the pattern is not one.
    bool ReportInvalid(const FindPattern& pattern);
    // A search that the expression engine gave up is said so, with the line
    // where it stopped; false when the search did not give up.
    bool ReportGaveUp(const QTextDocument* document, const FindMatch& match, const QString& work);

    // What a replace command works on: the editor (null when the command
    // stops before it searches), keyword 3's pattern and the replacement
    // after the escape rules.
    struct ReplaceJob {
        TextEdit* editor = nullptr;
        QString keyword;  // as typed
        FindPattern pattern{QString(), FindOptions()};
        QString replacement;
    };
    // The common start of the replace commands. A command that edits
    // takes the replacement into its history and stops on a read-only or
    // locked document.
    ReplaceJob PrepareReplace(bool edits);
    // The presses of replace one and skip that follow one another on the
    // targets they select make a run, whose searches see the text as it
    // was before the run's first replacement, as a replace of them all
    // sees it: the run holds that text (none before its first
    // replacement, when the document is still that text) and how far its
    // replacements have moved the text after them.
    struct ReplaceRun {
        std::optional<QString> text;
        int shift = 0;
    };
    // A target to replace and the run it belongs to.
    struct HeldTarget {
        FindMatch match;
        ReplaceRun run;
    };
    // The target that the last search of the replace commands selected in
    // the editor's document, while the editor's selection still holds it;
    // invalid otherwise. A target taken as found goes on with its run; one
    // matched again (the document edited or the pattern changed since)
    // begins a run.
    HeldTarget HeldReplaceTarget(const TextEdit* editor, const FindPattern& pattern) const;
    // The document and the pattern are those that found the target (or
    // ended the run), the document unchanged since.
    bool TargetUnchanged(const QTextDocument* document, const FindPattern& pattern) const;
    // The match after a held target: the one a replace of them all takes
    // next, in the run's text, placed in the document.
    static FindMatch MatchAfterTarget(const QTextDocument* document, const FindPattern& pattern, const HeldTarget& held);
    // Nothing followed the last replacement of a run, and the cursor stays
    // at its end with the document and the pattern as they were: nothing
    // more is to be found.
    bool RunEndHeld(const TextEdit* editor, const FindPattern& pattern) const;
    void HoldRunEnd(const TextEdit* editor, const FindPattern& pattern);
    // FindReplaceTarget for a match already sought (invalid: none was
    // found), in the run given. A match that would change a hidden line of
    // the extraction view is no target: the walk passes over it, as a
    // replace of them all leaves it.
    bool SelectReplaceTarget(TextEdit* editor, const FindPattern& pattern, FindMatch match, const ReplaceRun& run);
    // The status, beep and focus of a replace command that has no target.
    void SayNoReplaceTarget(TextEdit* editor, const FindPattern& pattern, const FindMatch& match);
    void ReplaceAllProgress(int count, int position, int length);
    // Lets a running replace-all's window paint and see Escape, now and then.
    void LetEventsIn();

    FindBarHost* m_host;
    QWidget* m_window;
    QToolBar* m_findBar = nullptr;
    QToolBar* m_replaceBar = nullptr;
    LineInputWidget* le_keyword1 = nullptr;
    LineInputWidget* le_keyword2 = nullptr;
    LineInputWidget* le_keyword3 = nullptr;
    LineInputWidget* le_replace = nullptr;
    QPushButton* m_optionButtons[3][3] = {};
    QString m_findkeyword;
    // The match that the replace commands' own search selected last, with
    // what found it: the pattern and the document at that revision, and
    // the run it belongs to. At the end of a run, no match but the place
    // where the run left the cursor.
    struct ReplaceTarget {
        FindMatch match;
        QString searched;
        FindOptions options;
        QPointer<QTextDocument> document;
        int revision = -1;
        ReplaceRun run;
        std::optional<int> runEnd;
    };
    ReplaceTarget m_target;
    // When a running replace-all last let the window's events run.
    QElapsedTimer m_progressShown;
};

// The find and replace bars: the four keyword lines with their histories,
// the nine option buttons and their settings, the handlers that bring back
// the options stored with a keyword, and the calls scripts use to fill the
// bars.

#include "search/findbarcontroller.h"

#include "core/editor/textedit.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "search/findbarhost.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using Bar = FindBarController::Bar;
using Option = FindBarController::Option;

namespace {

// The face of one option button, whichever keyword it belongs to; name becomes the last part of
// the button's object name.
struct OptionLook {
    const char* name;
    const char* on;
    const char* off;
    QSize size;
    const char* toolTip;
    const char* statusTip;
};

// Indexed by Option, so the rows must keep the order of that enum.
const OptionLook optionLooks[3] = {
    {"case", ":/icon/AaOn.png", ":/icon/AaOff.png", QSize(24, 16), "大文字・小文字を同一視するかのオプションです",
        "大文字/小文字を同一視します"},
    {"word", ":/icon/WordOn.png", ":/icon/WordOff.png", QSize(32, 16), "単語と見なして検索するかのオプションです",
        "単語の場合のみヒットします"},
    {"regexp", ":/icon/[A-Z]On.png", ":/icon/[A-Z]Off.png", QSize(30, 16),
        "正規表現を使って検索するかのオプションです", "正規表現として検索します"},
};

// Where each option is stored: the row is the Bar, the column the Option. Bar::Second with
// Option::Regexp is [1][2], chk_key2_regexp. IsOn and SetOption both go through this table, so
// reading and writing cannot drift apart.
bool Settings::*const optionFields[3][3] = {
    {&Settings::chk_key1_case, &Settings::chk_key1_word, &Settings::chk_key1_regexp},
    {&Settings::chk_key2_case, &Settings::chk_key2_word, &Settings::chk_key2_regexp},
    {&Settings::chk_key3_case, &Settings::chk_key3_word, &Settings::chk_key3_regexp},
};

// Relies on the enumerators counting up from 0 in the order of the tables; a new or moved one
// needs its row or column there too.
int index(Bar bar)
{
    return int(bar);
}

int index(Option option)
{
    return int(option);
}

}  // namespace

// As a child of window the controller is deleted with it. The lines and buttons stay null until
// CreateFindBar and CreateReplaceBar make them.
FindBarController::FindBarController(FindBarHost* host, QWidget* window)
    : QObject(window), m_host(host), m_window(window)
{
}

// ---- Options ----

bool FindBarController::IsOn(Bar bar, Option option) const
{
    // The settings hold the state, not the buttons, so the answer is right even before a bar is
    // built.
    return Settings::Instance()->*optionFields[index(bar)][index(option)];
}

FindOptions FindBarController::Options(Bar bar) const
{
    return FindOptions{IsOn(bar, Option::IgnoreCase), IsOn(bar, Option::WholeWord), IsOn(bar, Option::Regexp)};
}

QString FindBarController::SearchedKeyword(Bar bar, const QString& typed) const
{
    // Keyword 3 as an expression keeps its own backslash escapes (an
    // escaped backslash matches a backslash, its backslash-n is the line
    // end); every other keyword takes the tab and line-break rules.
    if (bar == Bar::Replace && IsOn(bar, Option::Regexp))
        return typed;
    return KeywordEscape::apply(typed);
}

void FindBarController::SetOption(Bar bar, Option option, bool on)
{
    Settings::Instance()->*optionFields[index(bar)][index(option)] = on;
    // Without a button yet, the setting alone changes; CreateOptionButton picks the value up
    // later.
    if (QPushButton* button = m_optionButtons[index(bar)][index(option)]) {
        const OptionLook& look = optionLooks[index(option)];
        button->setIcon(QIcon(QLatin1String(on ? look.on : look.off)));
    }
}

void FindBarController::ToggleOption(Bar bar, Option option)
{
    SetOption(bar, option, !IsOn(bar, option));
}

void FindBarController::ApplyHistoryOptions(Bar bar, const QString& keyword)
{
    const Settings* s = Settings::Instance();
    KeywordHistoryEntry entry;
    if (!s->keywordHistory || s->keywordHistory->Find(keyword, entry) < 0)
        return;
    SetOption(bar, Option::IgnoreCase, entry.caseOption);
    SetOption(bar, Option::WholeWord, entry.word);
    SetOption(bar, Option::Regexp, entry.regexp);
}

QPushButton* FindBarController::CreateOptionButton(Bar bar, Option option)
{
    const OptionLook& look = optionLooks[index(option)];
    auto* button = new QPushButton(m_window);
    // Keywords count from 1 in object names: Bar::Replace with Option::Regexp gives
    // btn_key3_regexp.
    button->setObjectName(QStringLiteral("btn_key%1_%2").arg(index(bar) + 1).arg(QLatin1String(look.name)));
    button->setToolTip(QString::fromUtf8(look.toolTip));
    button->setStatusTip(QString::fromUtf8(look.statusTip));
    button->setIconSize(look.size);
    button->setFlat(true);
    // A click on the button leaves the focus where it was, in the text or in a keyword line.
    button->setFocusPolicy(Qt::NoFocus);
    // The button must be in the table before the next call: SetOption finds it there and gives it
    // its first icon, while the setting is written back unchanged.
    m_optionButtons[index(bar)][index(option)] = button;
    SetOption(bar, option, IsOn(bar, option));
    connect(button, &QPushButton::clicked, this, [this, bar, option] { ToggleOption(bar, option); });
    return button;
}

// ---- Keyword lines ----

void FindBarController::FillKeywordHistory(LineInputWidget* line, bool withReplaceHistory)
{
    // ReloadKeywordHistories passes all four lines, and those of a bar not built yet are null.
    if (!line)
        return;
    const Settings* s = Settings::Instance();
    QStringList list;
    // Past replacements come before the keywords, so the first entries of the replacement line are
    // replacements when there are any.
    if (withReplaceHistory)
        list = s->replacehist;
    if (s->keywordHistory)
        list += s->keywordHistory->KeywordList();
    line->setHistoryList(list);
}

LineInputWidget* FindBarController::CreateKeywordLine(int index, bool withReplaceHistory)
{
    auto* line = new LineInputWidget(m_window);
    FillKeywordHistory(line, withReplaceHistory);
    const QStringList list = line->historyList();
    if (!list.isEmpty())
        line->setText(list.size() > index ? list.at(index) : list.at(index - 1));
    const Settings* s = Settings::Instance();
    line->setLineMinimumWidth(100);
    line->setLineSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    line->setLineStyleSheet(QStringLiteral("QLineEdit{background-color:") + s->color_backcolor.name()
        + QStringLiteral(";}"));
    line->setLineFont(s->font_inp);
    return line;
}

// Called after each change to the keyword history made here. The host is told first, then the
// lines are refilled.
void FindBarController::ReloadKeywordHistories()
{
    m_host->KeywordHistoryChanged();
    LineInputWidget* lines[4] = {le_keyword1, le_keyword2, le_keyword3, le_replace};
    // The texts are taken before any list is replaced and put back after all are, so a half-typed
    // keyword outlasts the refill.
    QString texts[4];
    for (int i = 0; i < 4; ++i)
        texts[i] = lines[i] ? lines[i]->text() : QString();
    FillKeywordHistory(le_keyword1, false);
    FillKeywordHistory(le_keyword2, false);
    FillKeywordHistory(le_keyword3, false);
    FillKeywordHistory(le_replace, true);
    for (int i = 0; i < 4; ++i) {
        if (lines[i])
            lines[i]->setText(texts[i]);
    }
}

void FindBarController::AddKeywordHistory(const QString& keyword, const FindOptions& options)
{
    Settings* s = Settings::Instance();
    if (keyword.isEmpty() || !s->keywordHistory)
        return;
    // The last argument is the place in the history; 0 makes the keyword the newest entry.
    s->keywordHistory->Add(keyword, options.ignoreCase, options.wholeWord, options.regexp, 0);
    ReloadKeywordHistories();
}

void FindBarController::AddReplacementHistory(const QString& replacement, const QString& keyword)
{
    Settings* s = Settings::Instance();
    // A replacement equal to the keyword keeps the keyword's own entry.
    if (replacement.isEmpty() || replacement == keyword || !s->keywordHistory)
        return;
    KeywordHistory& history = *s->keywordHistory;
    KeywordHistoryEntry entry;
    // The place right behind the keyword; when Find gives -1 for an unknown keyword, this is 0,
    // the front. With the keyword at 2 and the replacement already at 0, behind starts as 3 and
    // drops to 2 below, since taking out entry 0 moves the keyword to 1.
    int behind = history.Find(keyword, entry) + 1;
    // Its older entry goes first, which moves the keyword up when it stood
    // before it.
    const int old = history.Find(replacement, entry);
    if (old >= 0 && old < behind)
        --behind;
    // A replacement is stored with all options off, so choosing it later in a keyword line turns
    // that keyword's three options off.
    history.Add(replacement, false, false, false, behind);
    ReloadKeywordHistories();
}

// The result is null while the bar of that line has not been built.
LineInputWidget* FindBarController::GetKeywordWidget(int number) const
{
    switch (number) {
    case 2:
        return le_keyword2;
    case 3:
        return le_keyword3;
    case 4:
        return le_replace;
    default:
        return le_keyword1;
    }
}

QString FindBarController::GetCurrentKeyword() const
{
    return le_keyword1 ? le_keyword1->text() : QString();
}

void FindBarController::SetFocusTextEdit()
{
    if (TextEdit* editor = m_host->FindEditor())
        editor->setFocus(Qt::OtherFocusReason);
}

// ---- Building the bars ----

void FindBarController::CreateFindBar(QToolBar* bar, int part)
{
    m_findBar = bar;
    bar->setIconSize(QSize(18, 18));
    // Line 1 starts with the newest keyword, line 2 with the one before.
    const Bar keyword = part == 1 ? Bar::First : Bar::Second;
    LineInputWidget* line = CreateKeywordLine(part == 1 ? 0 : 1, false);
    (keyword == Bar::First ? le_keyword1 : le_keyword2) = line;
    line->setObjectName(QStringLiteral("le_keyword%1").arg(index(keyword) + 1));
    // Connected after CreateKeywordLine has set the start text, so filling the line cannot replace
    // the saved options with those of a history entry.
    connect(line, &LineInputWidget::currentIndexChanged, this,
        [this, keyword](const QString& text) { ApplyHistoryOptions(keyword, text); });
    // Return in line 1 searches; in line 2 it only goes back to the text.
    if (keyword == Bar::First)
        connect(line, &LineInputWidget::lineEditReturn, this, &FindBarController::SetFocusTextEditFind);
    else
        connect(line, &LineInputWidget::lineEditReturn, this, &FindBarController::SetFocusTextEdit);
    connect(line, &LineInputWidget::lineEditEscape, this, &FindBarController::SetFocusTextEdit);
    bar->addWidget(line);
    for (Option option : {Option::IgnoreCase, Option::WholeWord, Option::Regexp})
        bar->addWidget(CreateOptionButton(keyword, option));
}

void FindBarController::CreateReplaceBar(QToolBar* bar)
{
    m_replaceBar = bar;
    le_keyword3 = CreateKeywordLine(0, false);
    le_keyword3->setObjectName(QStringLiteral("le_keyword3"));
    connect(le_keyword3, &LineInputWidget::currentIndexChanged, this,
        [this](const QString& text) { ApplyHistoryOptions(Bar::Replace, text); });
    le_replace = CreateKeywordLine(1, true);
    le_replace->setObjectName(QStringLiteral("le_replace"));
    // The replacement line starts with the replacement made last, so that
    // the two lines come back as they were used.
    const QStringList& replaced = Settings::Instance()->replacehist;
    if (!replaced.isEmpty())
        le_replace->setText(replaced.first());
    else if (le_keyword2)
        le_replace->setText(le_keyword2->text());
    connect(le_replace, &LineInputWidget::lineEditReturn, this, &FindBarController::ReplaceOne);
    connect(le_replace, &LineInputWidget::lineEditEscape, this, &FindBarController::SetFocusTextEdit);

    auto toolButton = [this](const char* name, const char* icon) {
        auto* b = new QToolButton(m_window);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoRaise(true);
        // Stepping through matches or swapping the texts with these buttons does not pull the
        // focus away from where the user works.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The button faces follow the keys the user gave the commands.
    auto textButton = [this](const char* name, const char* command, const char* key, const QString& marked,
                          const QString& plain, const QString& tip) {
        auto* b = new QToolButton(m_window);
        b->setObjectName(QLatin1String(name));
        const QString keyText = m_host->CommandShortcutText(QLatin1String(command));
        // The marked face shows a letter that works only with the expected key. With Alt+R on
        // replaceOneAct the button reads "(R)１つだけ置換"; with another key, or none, it loses the
        // "(R)". The comparison is on the exact text that the host returns.
        b->setText(keyText == QLatin1String(key) ? marked : plain);
        const QString fullTip = tip + QStringLiteral("\nショートカットキー：%1 ").arg(keyText);
        b->setToolTip(fullTip);
        b->setStatusTip(fullTip);
        return b;
    };
    QToolButton* next = toolButton("findnextbtn", ":/icon/go-down-5.png");
    next->setStatusTip(QStringLiteral("カーソル位置から下方向へ検索します"));
    // The arrows run the ordinary find command with keyword 3 and its options; the second argument
    // is the direction, true for upward.
    connect(next, &QToolButton::clicked, this, [this] { Find(Bar::Replace, false); });
    QToolButton* prev = toolButton("findprevbtn", ":/icon/go-up-5.png");
    prev->setStatusTip(QStringLiteral("カーソル位置から上方向へ検索します"));
    connect(prev, &QToolButton::clicked, this, [this] { Find(Bar::Replace, true); });
    QToolButton* skip = textButton("replaceSkipbtn", "replaceNextAct", "Alt+N", QStringLiteral("(N)置換スキップ"),
        QStringLiteral("置換スキップ"), QStringLiteral("該当箇所をスキップして、次を検索します"));
    connect(skip, &QToolButton::clicked, this, &FindBarController::ReplaceSkip);
    QToolButton* one = textButton("replaceOnebtn", "replaceOneAct", "Alt+R", QStringLiteral("(R)１つだけ置換"),
        QStringLiteral("１つだけ置換"), QStringLiteral("該当箇所を１つだけ置換し、次を検索します"));
    connect(one, &QToolButton::clicked, this, &FindBarController::ReplaceOne);
    QToolButton* all = textButton("replaceAllbtn", "replaceAllAct", "Alt+A", QStringLiteral("(A)以降全て置換"),
        QStringLiteral("以降全て置換"), QStringLiteral("カーソル以降の該当箇所を全て置換します"));
    connect(all, &QToolButton::clicked, this, &FindBarController::ReplaceAll);
    QToolButton* close = toolButton("replaceClosebtn", ":/icon/delete.png");
    close->setToolTip(QStringLiteral("置換バーを非表示にします"));
    close->setStatusTip(close->toolTip());
    connect(close, &QToolButton::clicked, this, &FindBarController::ReplaceClose);
    QToolButton* swap = toolButton("replaceChangebtn", ":/icon/swap.png");
    swap->setToolTip(QStringLiteral("検索文字列と置換文字列を入替えします"));
    swap->setStatusTip(swap->toolTip());
    connect(swap, &QToolButton::clicked, this, &FindBarController::ReplaceChange);

    // The order of the calls from here on is the order on the bar, whatever the order in which the
    // widgets were made.
    bar->setIconSize(QSize(18, 18));
    bar->addWidget(new QLabel(QStringLiteral("置換対象文字列　"), m_window));
    bar->addWidget(le_keyword3);
    for (Option option : {Option::IgnoreCase, Option::WholeWord, Option::Regexp})
        bar->addWidget(CreateOptionButton(Bar::Replace, option));
    bar->addWidget(next);
    bar->addWidget(prev);
    bar->addSeparator();
    bar->addWidget(swap);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("置換文字列　"), m_window));
    bar->addWidget(le_replace);
    bar->addWidget(skip);
    bar->addWidget(one);
    bar->addWidget(all);
    bar->addSeparator();
    bar->addWidget(close);
}

// ---- What scripts fill in ----

void FindBarController::SetFindBar(const QString& keyword, const FindOptions& options)
{
    le_keyword1->setText(keyword);
    SetSearchKeyword(keyword);
    // The options follow the text, so they win over any that ApplyHistoryOptions brings back when
    // the text changes, and they come before the search, which takes its options from the bar.
    SetOption(Bar::First, Option::IgnoreCase, options.ignoreCase);
    SetOption(Bar::First, Option::WholeWord, options.wholeWord);
    SetOption(Bar::First, Option::Regexp, options.regexp);
    FindKeyword(le_keyword1->text(), le_keyword2->text(), false, Bar::First, false);
}

// Needs the replace bar to be built. It only fills the bar: nothing is searched, replaced or added
// to a history here. The options again come after the texts, so that the script's choice stands.
void FindBarController::SetReplaceBar(const QString& before, const QString& after, const FindOptions& options)
{
    le_keyword3->setText(before);
    le_replace->setText(after);
    SetOption(Bar::Replace, Option::IgnoreCase, options.ignoreCase);
    SetOption(Bar::Replace, Option::WholeWord, options.wholeWord);
    SetOption(Bar::Replace, Option::Regexp, options.regexp);
}

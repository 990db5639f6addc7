// The find and replace bars: the four keyword lines with their histories,
// the nine option buttons and their settings, the handlers that bring back
// the options stored with a keyword, and the calls scripts use to fill the
// bars.

#include "app/mainwin.h"

#include "app/menulayout.h"
#include "core/editor/textedit.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "search/lineinputwidget.h"
#include "ui_mainwin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The values are indices into optionLooks, the columns of optionFields and optionButtons, and the
// names in CreateOptionButton. A new or reordered option has to be changed in all of these
// together.
enum Option { CaseOption = 0, WordOption = 1, RegexpOption = 2 };

// The pointers refer to string literals, so a look owns no text. Icon paths are read as Latin-1
// and have to stay within it; the tips are read as UTF-8 because they hold Japanese text.
struct OptionLook {
    const char* on;
    const char* off;
    QSize size;
    const char* toolTip;
    const char* statusTip;
};

// One row for each Option value, in the order of the enum.
const OptionLook optionLooks[3] = {
    {":/icon/AaOn.png", ":/icon/AaOff.png", QSize(24, 16), "大文字・小文字を同一視するかのオプションです",
        "大文字/小文字を同一視します"},
    {":/icon/WordOn.png", ":/icon/WordOff.png", QSize(32, 16), "単語と見なして検索するかのオプションです",
        "単語の場合のみヒットします"},
    {":/icon/[A-Z]On.png", ":/icon/[A-Z]Off.png", QSize(30, 16), "正規表現を使って検索するかのオプションです",
        "正規表現として検索します"},
};

// Pointers to members of Settings, with the bar as row and the option as column, so that one
// getter and one setter serve all nine settings. Bar 3 with WordOption is optionFields[2][1],
// which is chk_key3_word.
bool Settings::*const optionFields[3][3] = {
    {&Settings::chk_key1_case, &Settings::chk_key1_word, &Settings::chk_key1_regexp},
    {&Settings::chk_key2_case, &Settings::chk_key2_word, &Settings::chk_key2_regexp},
    {&Settings::chk_key3_case, &Settings::chk_key3_word, &Settings::chk_key3_regexp},
};

int barIndex(int bar)
{
    // Bar 2 gives row 1 and bar 3 gives row 2. Any other number, such as 0 or 7, gives row 0, so
    // the result is a valid row for every input.
    return bar == 2 || bar == 3 ? bar - 1 : 0;
}

}  // namespace

bool MainWin::FindOption(int bar, int option) const
{
    // The setting is the one source of the option's state; the button is not asked. Unlike bar,
    // option is used directly as an index and must be 0 to 2.
    return Settings::Instance()->*optionFields[barIndex(bar)][option];
}

// The setters, the button clicks and the keyword history all end here, which keeps a setting and
// its button's icon in step. Writing to the Settings field directly would leave the icon showing
// the old state.
void MainWin::SetKeyOption(int bar, int option, bool on)
{
    Settings::Instance()->*optionFields[barIndex(bar)][option] = on;
    // The setting is already stored at this point, so an option can be set before its bar is
    // built; CreateOptionButton then picks the value up.
    if (QPushButton* button = optionButtons[barIndex(bar)][option]) {
        const OptionLook& look = optionLooks[option];
        button->setIcon(QIcon(QLatin1String(on ? look.on : look.off)));
    }
}

QPushButton* MainWin::CreateOptionButton(int bar, int option)
{
    static const char* const names[3] = {"case", "word", "regexp"};
    const OptionLook& look = optionLooks[option];
    auto* button = new QPushButton(this);
    // The object name is made from bar and option, for example btn_key2_word for bar 2 and option
    // 1.
    button->setObjectName(QStringLiteral("btn_key%1_%2").arg(bar).arg(QLatin1String(names[option])));
    button->setToolTip(QString::fromUtf8(look.toolTip));
    button->setStatusTip(QString::fromUtf8(look.statusTip));
    button->setIconSize(look.size);
    button->setFlat(true);
    // Without focus of its own, a click on the button leaves the keyboard in the keyword line or
    // the editor.
    button->setFocusPolicy(Qt::NoFocus);
    // Here bar is used without barIndex, so it has to be 1, 2 or 3. The pointer must be stored
    // before the next call, which looks the button up to give it its first icon.
    optionButtons[bar - 1][option] = button;
    // Writes the setting back unchanged; the purpose is the icon that SetKeyOption chooses along
    // the way.
    SetKeyOption(bar, option, FindOption(bar, option));
    // The state is read at the moment of the click, so a change made meanwhile by a script or the
    // keyword history is inverted correctly.
    connect(button, &QPushButton::clicked, this, [this, bar, option] { SetKeyOption(bar, option, !FindOption(bar, option)); });
    return button;
}

// Fixed bar and option pairs behind plain member functions, which can be wired to actions by
// address and called from scripts.
void MainWin::SetKey1Case(bool on) { SetKeyOption(1, CaseOption, on); }
void MainWin::SetKey1Word(bool on) { SetKeyOption(1, WordOption, on); }
void MainWin::SetKey1Regexp(bool on) { SetKeyOption(1, RegexpOption, on); }
void MainWin::SetKey2Case(bool on) { SetKeyOption(2, CaseOption, on); }
void MainWin::SetKey2Word(bool on) { SetKeyOption(2, WordOption, on); }
void MainWin::SetKey2Regexp(bool on) { SetKeyOption(2, RegexpOption, on); }
void MainWin::SetKey3Case(bool on) { SetKeyOption(3, CaseOption, on); }
void MainWin::SetKey3Word(bool on) { SetKeyOption(3, WordOption, on); }
void MainWin::SetKey3Regexp(bool on) { SetKeyOption(3, RegexpOption, on); }
void MainWin::OnClick_key1_case() { SetKey1Case(!FindOption(1, CaseOption)); }
void MainWin::OnClick_key1_word() { SetKey1Word(!FindOption(1, WordOption)); }
void MainWin::OnClick_key1_regexp() { SetKey1Regexp(!FindOption(1, RegexpOption)); }
void MainWin::OnClick_key2_case() { SetKey2Case(!FindOption(2, CaseOption)); }
void MainWin::OnClick_key2_word() { SetKey2Word(!FindOption(2, WordOption)); }
void MainWin::OnClick_key2_regexp() { SetKey2Regexp(!FindOption(2, RegexpOption)); }
void MainWin::OnClick_key3_case() { SetKey3Case(!FindOption(3, CaseOption)); }
void MainWin::OnClick_key3_word() { SetKey3Word(!FindOption(3, WordOption)); }
void MainWin::OnClick_key3_regexp() { SetKey3Regexp(!FindOption(3, RegexpOption)); }

void MainWin::FillKeywordHistory(LineInputWidget* line, bool withReplaceHistory)
{
    if (!line)
        return;
    const Settings* s = Settings::Instance();
    QStringList list;
    // Replacement texts come first and search keywords follow: x, y and a, b become x, y, a, b. A
    // text found in both lists is handed over twice.
    if (withReplaceHistory)
        list = s->replacehist;
    if (s->keywordHistory)
        list += s->keywordHistory->KeywordList();
    line->setHistoryList(list);
}

// index is the position in the history whose text the new line starts with. It lets two lines
// built from the same history begin with different keywords.
LineInputWidget* MainWin::CreateKeywordLine(int index, bool withReplaceHistory)
{
    auto* line = new LineInputWidget(this);
    FillKeywordHistory(line, withReplaceHistory);
    const QStringList list = line->historyList();
    // With index 1, a history of one entry falls back to at(0), and a longer one gives at(1).
    // Index 0 never reaches the fallback, because the list is not empty here. A larger index would
    // need at least that many entries.
    if (!list.isEmpty())
        line->setText(list.size() > index ? list.at(index) : list.at(index - 1));
    const Settings* s = Settings::Instance();
    line->setLineMinimumWidth(100);
    line->setLineSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // The color's name() has the form #rrggbb, which a style sheet understands. It is read once,
    // while the line is being built.
    line->setLineStyleSheet(QStringLiteral("QLineEdit{background-color:") + s->color_backcolor.name()
        + QStringLiteral(";}"));
    line->setLineFont(s->font_inp);
    return line;
}

void MainWin::CreateFindBar(QToolBar* bar, int part)
{
    bar->setIconSize(QSize(18, 18));
    // Part 1 builds the first bar, and any other value builds the second.
    if (part == 1) {
        le_keyword1 = CreateKeywordLine(0, false);
        le_keyword1->setObjectName(QStringLiteral("le_keyword1"));
        connect(le_keyword1, &LineInputWidget::currentIndexChanged, this, &MainWin::On_le_keyword1_comboIndexChanged);
        // Return in the first line goes through SetFocusTextEditFind, while in the second line
        // Return and Escape both only give the focus back to the editor.
        connect(le_keyword1, &LineInputWidget::lineEditReturn, this, &MainWin::SetFocusTextEditFind);
        connect(le_keyword1, &LineInputWidget::lineEditEscape, this, &MainWin::SetFocusTextEdit);
        bar->addWidget(le_keyword1);
        for (int option = 0; option < 3; ++option)
            bar->addWidget(CreateOptionButton(1, option));
        return;
    }
    le_keyword2 = CreateKeywordLine(1, false);
    // The second line starts with the history's second entry, so that the two bars offer different
    // keywords where the history allows it.
    le_keyword2->setObjectName(QStringLiteral("le_keyword2"));
    connect(le_keyword2, &LineInputWidget::currentIndexChanged, this, &MainWin::On_le_keyword2_comboIndexChanged);
    connect(le_keyword2, &LineInputWidget::lineEditReturn, this, &MainWin::SetFocusTextEdit);
    connect(le_keyword2, &LineInputWidget::lineEditEscape, this, &MainWin::SetFocusTextEdit);
    bar->addWidget(le_keyword2);
    for (int option = 0; option < 3; ++option)
        bar->addWidget(CreateOptionButton(2, option));
}

void MainWin::CreateReplaceBar(QToolBar* bar)
{
    le_keyword3 = CreateKeywordLine(0, false);
    le_keyword3->setObjectName(QStringLiteral("le_keyword3"));
    connect(le_keyword3, &LineInputWidget::currentIndexChanged, this, &MainWin::On_le_keyword3_comboIndexChanged);
    le_replace = CreateKeywordLine(1, true);
    le_replace->setObjectName(QStringLiteral("le_replace"));
    // The second find bar has to be built before this one if its keyword is to be the first
    // replacement text. Without it, the text taken from the history stays.
    if (le_keyword2)
        le_replace->setText(le_keyword2->text());
    connect(le_replace, &LineInputWidget::lineEditReturn, this, &MainWin::ReplaceOne);
    connect(le_replace, &LineInputWidget::lineEditEscape, this, &MainWin::SetFocusTextEdit);

    // The button faces follow the keys the user gave the commands.
    auto shortcut = [this](const char* id) {
        // The actions need to exist with their shortcuts before the bar is built. Otherwise the
        // buttons get their plain faces and the tips name no key.
        QAction* action = Action(QLatin1String(id));
        return action ? action->shortcut().toString(QKeySequence::PortableText) : QString();
    };
    auto toolButton = [this](const char* name, const char* icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Captures shortcut by reference, which is valid because textButton is called only while this
    // method runs.
    auto textButton = [this, &shortcut](const char* name, const char* id, const char* key, const QString& marked,
                          const QString& plain, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        const QString keyText = shortcut(id);
        // The letter in front is shown only while it is true: with replaceNextAct on Alt+N the
        // button reads (N)置換スキップ, with another key just 置換スキップ. The comparison is by text, so key
        // has to be written in the portable form.
        b->setText(keyText == QLatin1String(key) ? marked : plain);
        const QString fullTip = tip + QStringLiteral("\nショートカットキー：%1 ").arg(keyText);
        b->setToolTip(fullTip);
        b->setStatusTip(fullTip);
        return b;
    };
    QToolButton* next = toolButton("findnextbtn", ":/icon/go-down-5.png");
    next->setStatusTip(QStringLiteral("カーソル位置から下方向へ検索します"));
    connect(next, &QToolButton::clicked, this, &MainWin::Findnext3);
    QToolButton* prev = toolButton("findprevbtn", ":/icon/go-up-5.png");
    prev->setStatusTip(QStringLiteral("カーソル位置から上方向へ検索します"));
    connect(prev, &QToolButton::clicked, this, &MainWin::Findprev3);
    QToolButton* skip = textButton("replaceSkipbtn", "replaceNextAct", "Alt+N", QStringLiteral("(N)置換スキップ"),
        QStringLiteral("置換スキップ"), QStringLiteral("該当箇所をスキップして、次を検索します"));
    connect(skip, &QToolButton::clicked, this, &MainWin::ReplaceSkip);
    QToolButton* one = textButton("replaceOnebtn", "replaceOneAct", "Alt+R", QStringLiteral("(R)１つだけ置換"),
        QStringLiteral("１つだけ置換"), QStringLiteral("該当箇所を１つだけ置換し、次を検索します"));
    connect(one, &QToolButton::clicked, this, &MainWin::ReplaceOne);
    QToolButton* all = textButton("replaceAllbtn", "replaceAllAct", "Alt+A", QStringLiteral("(A)以降全て置換"),
        QStringLiteral("以降全て置換"), QStringLiteral("カーソル以降の該当箇所を全て置換します"));
    connect(all, &QToolButton::clicked, this, &MainWin::ReplaceAll);
    QToolButton* close = toolButton("replaceClosebtn", ":/icon/delete.png");
    close->setToolTip(QStringLiteral("置換バーを非表示にします"));
    close->setStatusTip(close->toolTip());
    connect(close, &QToolButton::clicked, this, &MainWin::ReplaceClose);
    QToolButton* swap = toolButton("replaceChangebtn", ":/icon/swap.png");
    swap->setToolTip(QStringLiteral("検索文字列と置換文字列を入替えします"));
    swap->setStatusTip(swap->toolTip());
    connect(swap, &QToolButton::clicked, this, &MainWin::ReplaceChange);

    bar->setIconSize(QSize(18, 18));
    // The order of the addWidget calls is the order on the bar; the order in which the buttons
    // were created above plays no part.
    bar->addWidget(new QLabel(QStringLiteral("置換対象文字列　"), this));
    bar->addWidget(le_keyword3);
    for (int option = 0; option < 3; ++option)
        bar->addWidget(CreateOptionButton(3, option));
    bar->addWidget(next);
    bar->addWidget(prev);
    bar->addSeparator();
    bar->addWidget(swap);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("置換文字列　"), this));
    bar->addWidget(le_replace);
    bar->addWidget(skip);
    bar->addWidget(one);
    bar->addWidget(all);
    bar->addSeparator();
    bar->addWidget(close);
    // A first start puts the replace bar hidden on a row of its own above the
    // function keys; later starts keep the user's layout.
    if (Settings::Instance()->layouttoolbar.size() <= 1) {
        // The break belongs before functionBar and not before the new bar, since it is functionBar
        // that has to move down a row.
        insertToolBar(form->functionBar, bar);
        insertToolBarBreak(form->functionBar);
        bar->hide();
    }
}

void MainWin::ApplyHistoryOptions(int bar, const QString& text)
{
    const Settings* s = Settings::Instance();
    KeywordHistoryEntry entry;
    // A text that is not in the history leaves the options as the user last set them. One that is
    // found replaces all three, so no option of the previous keyword is left over.
    if (!s->keywordHistory || s->keywordHistory->Find(text, entry) < 0)
        return;
    SetKeyOption(bar, CaseOption, entry.caseOption);
    SetKeyOption(bar, WordOption, entry.word);
    SetKeyOption(bar, RegexpOption, entry.regexp);
}

void MainWin::On_le_keyword1_comboIndexChanged(const QString& text) { ApplyHistoryOptions(1, text); }
void MainWin::On_le_keyword2_comboIndexChanged(const QString& text) { ApplyHistoryOptions(2, text); }
void MainWin::On_le_keyword3_comboIndexChanged(const QString& text) { ApplyHistoryOptions(3, text); }

// Needs both keyword lines, so it may be called only after both find bars were built.
void MainWin::SetFindBar(const QString& keyword, bool chkCase, bool chkWord, bool chkRegexp)
{
    le_keyword1->setText(keyword);
    SetSearchKeyword(keyword);
    SetKey1Case(chkCase);
    SetKey1Word(chkWord);
    SetKey1Regexp(chkRegexp);
    // FindKeyword is given the bar but no options, so the three options have to be set before it.
    // The search runs forward and not from the start of the document.
    FindKeyword(le_keyword1->text(), le_keyword2->text(), false, 1, false);
}

// Only fills the bar. Unlike SetFindBar it calls no search, so nothing in the document is replaced
// until a command asks for it.
void MainWin::SetReplaceBar(const QString& before, const QString& after, bool chkCase, bool chkWord, bool chkRegexp)
{
    le_keyword3->setText(before);
    le_replace->setText(after);
    SetKey3Case(chkCase);
    SetKey3Word(chkWord);
    SetKey3Regexp(chkRegexp);
}

// Numbers 1 to 3 are the search lines of the bars and 4 is the replacement line; any other number
// gives the first line.
LineInputWidget* MainWin::GetKeywordWidget(int number) const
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

// Qt's isVisible is also false for a bar whose window is not shown, so the height is 0 until the
// window is on screen.
int MainWin::GetBottomBarsHeight() const
{
    int height = 0;
    if (form->replaceBar->isVisible())
        height += form->replaceBar->height();
    if (form->functionBar->isVisible())
        height += form->functionBar->height();
    if (statusBar()->isVisible())
        height += statusBar()->height();
    return height;
}

QString MainWin::GetCurrentKeyword() const
{
    // Before the first bar is built there is no line to read, and callers get an empty keyword.
    return le_keyword1 ? le_keyword1->text() : QString();
}

void MainWin::SetFocusTextEdit()
{
    // Without an open editor the focus stays where it is.
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->setFocus(Qt::OtherFocusReason);
}

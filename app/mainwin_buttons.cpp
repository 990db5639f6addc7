// The code, line-break and language buttons of the status bar. The code and
// line break belong to the document: the buttons show those of the current
// tab, and choosing in their menus changes the document's, which its next
// save uses.

#include "app/mainwin.h"

#include "core/text/textformat.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"
#include "platform/debuglog.h"

#include <QActionGroup>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Builds the status bar's buttons and keeps them in step with the current document. The buttons
// are not held in members: each is found again by its object name, so these constants tie creation
// to lookup. The Set…Button methods change just what is shown, while the …Chosen handlers,
// connected to the menus, also change the document. SetCurrentEncoding and CurrentEncoding are the
// path by which the code and line-break handlers write and read its format.
const QString CodeButtonName = QStringLiteral("codeButton");
const QString LineBreakButtonName = QStringLiteral("lbButton");
const QString LanguageButtonName = QStringLiteral("langButton");
const QString LanguageFileButtonName = QStringLiteral("langFileEditButton");

// Little-endian codes before their big-endian twins; "Default" (the
// locale's code) first, so that a document in it shows its own code.
const Codeset CodeMenuOrder[] = {Codeset::Default, Codeset::ShiftJis, Codeset::EucJp, Codeset::Iso2022Jp,
    Codeset::Utf8, Codeset::Utf8Bom, Codeset::Utf16Le, Codeset::Utf16LeBom, Codeset::Utf16Be, Codeset::Utf16BeBom,
    Codeset::Utf32Le, Codeset::Utf32LeBom, Codeset::Utf32Be, Codeset::Utf32BeBom};

// Makes a text button that opens a menu of mutually exclusive entries; an empty string in entries
// becomes a separator. No entry is checked at first, even the one matching text, until showEntry
// or the user checks one.
QToolButton* makeMenuButton(QWidget* parent, const QString& name, const QString& text, const QStringList& entries)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // Clicking the button must not take the keyboard focus from the editor.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setText(text);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(button);
    auto* group = new QActionGroup(button);
    group->setExclusive(true);
    for (const QString& entry : entries) {
        if (entry.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(PlainText::actionText(entry));
        // The plain name is kept as data because the visible text has gone through
        // PlainText::actionText. Lookups and handlers read the data, not the text.
        action->setData(entry);
        action->setCheckable(true);
        group->addAction(action);
    }
    button->setMenu(menu);
    return button;
}

// The menu entry of a button whose text is name; null when none.
QAction* findEntry(const QToolButton* button, const QString& name)
{
    // A null button is accepted, so callers can pass FindStatusButton's result straight on.
    if (!button || !button->menu())
        return nullptr;
    for (QAction* action : button->menu()->actions()) {
        // A separator has no data, which reads as an empty string; without the first test an empty
        // name would match it.
        if (!action->isSeparator() && action->data().toString() == name)
            return action;
    }
    return nullptr;
}

// Checks the entry name and shows it on the button; false (changing
// nothing) when the menu has no such entry.
bool showEntry(QToolButton* button, const QString& name)
{
    QAction* entry = findEntry(button, name);
    if (!entry)
        return false;
    // The exclusive group unchecks the previous entry. setChecked does not emit triggered, so
    // showing a document's value never runs a Chosen handler that would write it back.
    entry->setChecked(true);
    button->setText(PlainText::actionText(name));
    return true;
}

}  // namespace

// Works because addPermanentWidget makes the button a child of the status bar. Gives null until
// the button has been created, which callers have to allow for.
QToolButton* MainWin::FindStatusButton(const QString& name) const
{
    return statusBar()->findChild<QToolButton*>(name);
}

void MainWin::ShowDocumentButtons(bool shown)
{
    for (const QString& name : {CodeButtonName, LineBreakButtonName, LanguageButtonName, LanguageFileButtonName}) {
        if (QToolButton* button = FindStatusButton(name))
            button->setVisible(shown);
    }
}

void MainWin::CreateCodeButton(int stretch)
{
    QStringList entries;
    for (Codeset codeset : CodeMenuOrder)
        entries << Codesets::name(codeset);
    // "Shift-JIS" is just the text shown until SetCodeButton is first called with a name from the
    // menu.
    QToolButton* button = makeMenuButton(this, CodeButtonName, QStringLiteral("Shift-JIS"), entries);
    connect(button->menu(), &QMenu::triggered, this, &MainWin::CodeButtonChosen);
    statusBar()->addPermanentWidget(button, stretch);
}

void MainWin::CreateLineBreakButton(int stretch)
{
    QStringList entries;
    for (LineBreak lineBreak : {LineBreak::CR, LineBreak::LF, LineBreak::CRLF})
        entries << LineBreaks::name(lineBreak);
    QToolButton* button = makeMenuButton(this, LineBreakButtonName, QStringLiteral("CR"), entries);
    connect(button->menu(), &QMenu::triggered, this, &MainWin::LineBreakButtonChosen);
    statusBar()->addPermanentWidget(button, stretch);
}

void MainWin::CreateLanguageButtons(int stretch)
{
    QStringList entries = Settings::Instance()->langlistNames;
    // The empty string puts a separator between the languages and "off".
    entries << QString() << tr("off");
    QToolButton* button = makeMenuButton(this, LanguageButtonName, tr("off"), entries);
    connect(button->menu(), &QMenu::triggered, this, &MainWin::LanguageButtonChosen);
    statusBar()->addPermanentWidget(button, stretch);

    auto* fileButton = new QToolButton(this);
    fileButton->setObjectName(LanguageFileButtonName);
    fileButton->setFocusPolicy(Qt::NoFocus);
    fileButton->setAutoRaise(true);
    fileButton->setIcon(QIcon(QStringLiteral(":/icon/languange.png")));
    connect(fileButton, &QToolButton::clicked, this, &MainWin::OnLangFileEdit);
    statusBar()->addPermanentWidget(fileButton, stretch);
}

// A name that is not in the menu leaves the button as it was; SetLanguageButton falls back to
// "off" instead.
void MainWin::SetCodeButton(const QString& name)
{
    showEntry(FindStatusButton(CodeButtonName), name);
}

void MainWin::SetLineBreakButton(const QString& name)
{
    showEntry(FindStatusButton(LineBreakButtonName), name);
}

void MainWin::SetLanguageButton(const QString& language)
{
    QToolButton* button = FindStatusButton(LanguageButtonName);
    if (!button)
        return;
    const QString name = language.isEmpty() ? tr("off") : language;
    if (!showEntry(button, name))
        button->setText(tr("off"));
}

int MainWin::GetCodeButtonIndex() const
{
    const QToolButton* button = FindStatusButton(CodeButtonName);
    if (!button)
        return 0;
    // The number comes from Codesets::index, not from the place in CodeMenuOrder. Text that names
    // no code counts as Default.
    return Codesets::index(Codesets::fromName(button->text()).value_or(Codeset::Default));
}

int MainWin::GetLineBreakButtonIndex() const
{
    const QToolButton* button = FindStatusButton(LineBreakButtonName);
    if (!button)
        return 0;
    const std::optional<LineBreak> lineBreak = LineBreaks::fromName(button->text());
    // -1 means the button's text names no line break, while 0 is also returned when there is no
    // button.
    return lineBreak ? LineBreaks::index(*lineBreak) : -1;
}

// The choice becomes the document's own code or line break, which its next
// save uses; the split view's editor records the same.
void MainWin::SetCurrentEncoding(TextFormat format)
{
    TabPage* page = GetCurrentTabPage();
    if (!page)
        return;
    page->MainEditor()->SetEncoding(format);
    if (page->IsSplit())
        page->SplitOrMainEditor()->SetEncoding(format);
}

// Reads the main editor, which SetCurrentEncoding always writes, split or not. With no tab open it
// gives the format for new files.
TextFormat MainWin::CurrentEncoding() const
{
    const TabPage* page = GetCurrentTabPage();
    return page ? page->MainEditor()->GetEncoding() : LoadSettings::newFileFormat(*Settings::Instance());
}

void MainWin::CodeButtonChosen(QAction* action)
{
    const QString name = action->data().toString();
    SetCodeButton(name);
    // The whole format is read, one field changed and the whole written back, so the line break
    // survives: choosing UTF-8 in a document with LF keeps LF.
    TextFormat format = CurrentEncoding();
    format.codeset = Codesets::fromName(name).value_or(Codeset::Default);
    SetCurrentEncoding(format);
}

void MainWin::LineBreakButtonChosen(QAction* action)
{
    const QString name = action->data().toString();
    SetLineBreakButton(name);
    // An unknown name leaves the document alone, unlike an unknown code, which becomes Default.
    if (const std::optional<LineBreak> chosen = LineBreaks::fromName(name)) {
        TextFormat format = CurrentEncoding();
        format.lineBreak = *chosen;
        SetCurrentEncoding(format);
    }
}

void MainWin::LanguageButtonChosen(QAction* action)
{
    TabPage* page = GetCurrentTabPage();
    QToolButton* button = FindStatusButton(LanguageButtonName);
    if (!page || !button)
        return;
    TextEdit* editor = page->MainEditor();
    const QString language = action->data().toString();
    // Compared through the same tr call that made the entry, so the test holds in a translated
    // interface too.
    if (language == tr("off")) {
        editor->ClearLanguage();
        button->setText(tr("off"));
        return;
    }
    const bool applied = editor->SetLanguage(editor->GetSuffix(), language);
    // The button shows the language only if the editor accepted it for the file's suffix; a
    // refusal shows "off".
    button->setText(applied ? PlainText::actionText(language) : tr("off"));
}

void MainWin::OnLangFileEdit()
{
    const TextEdit* editor = GetCurrentTextEdit();
    const QString language = editor ? editor->GetLanguage() : QString();
    // A document without a language has no list file to open.
    if (language.isEmpty()) {
        ShowStatusMessage(QStringLiteral("この文書には言語が設定されていません。"), 5000);
        return;
    }
    // appDir is joined with no separator, so it has to end in one. A language named "Python" opens
    // list/Python.lst below it, as a document in the editor.
    const QString path = appDir + QStringLiteral("list/") + language + QStringLiteral(".lst");
    qCDebug(tavrinLog) << "OnLangFileEdit" << path;
    OpenPath(path);
}

/*
 * Arranges one row of a grid: the main editor in column 0, and in column 1 either the split editor
 * or the small view's panel. The pointers double as state, null meaning not open, so each closing
 * path has to reset them. ToggleSplitView closes the small view before it takes the column, while
 * smallviewVisible refuses to open over a split editor. While the small view is open, it and the
 * main editor are tied by signals and by the pointer set with SetLayoutEdit; CloseSmallView undoes
 * both before deleting the view.
 */
#include "core/widgets/tabpage.h"

#include "core/editor/fixedpitchfont.h"
#include "core/widgets/layoutedit.h"
#include "core/settings/settings.h"
#include "core/editor/textedit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

TabPage::TabPage(QWidget* parent)
    : QWidget(parent)
    , grid(new QGridLayout(this))
    , mainEditor(new TextEdit(nullptr, this))
{
    // Files dropped on the editor go to the window, which opens them.
    mainEditor->setAcceptDrops(false);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(mainEditor, 0, 0);
}

TabPage::~TabPage()
{
    // The main editor goes last: the split editor was built with its highlighter, and
    // CloseSmallView still calls it.
    delete splitEditor;
    splitEditor = nullptr;
    CloseSmallView();
    delete mainEditor;
}

TextEdit* TabPage::SplitOrMainEditor() const
{
    return splitEditor ? splitEditor : mainEditor;
}

TextEdit* TabPage::CurrentEditor() const
{
    // While the focus is in neither editor, such as in a dialog, this gives the main editor.
    return splitEditor && splitEditor->hasFocus() ? splitEditor : mainEditor;
}

TextEdit* TabPage::ToggleSplitView(QTextDocument* document)
{
    if (splitEditor) {
        grid->removeWidget(splitEditor);
        // Deleted at once, so a pointer returned by an earlier call is invalid from here on.
        delete splitEditor;
        splitEditor = nullptr;
        return nullptr;
    }
    // The second column holds one of the two.
    CloseSmallView();
    // The new editor takes its highlighter, window and command configuration from the main editor,
    // but its text from the document passed in.
    splitEditor = new TextEdit(mainEditor->GetHighlighter(), this);
    splitEditor->ShareDocument(document);
    splitEditor->SetEditorWindow(mainEditor->GetEditorWindow());
    splitEditor->SetCmdConfig(mainEditor->GetCmdConfig());
    splitEditor->setAcceptDrops(false);
    splitEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Both editors expand, so that the two columns share the page's width.
    mainEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(splitEditor, 0, 1);
    return splitEditor;
}

// ---- Small view ----

bool TabPage::smallviewVisible()
{
    if (smallView) {
        // True covers closing as well as opening; false means only that a split editor holds the
        // column.
        CloseSmallView();
        return true;
    }
    if (splitEditor)
        return false;
    OpenSmallView();
    return true;
}

void TabPage::SetSmallviewWidth(int svwidth)
{
    if (smallViewPanel)
        smallViewPanel->setFixedWidth(svwidth);
}

QPushButton* TabPage::MakeSmallViewButton(const QString& icon, const QString& toolTip)
{
    // The page is only the first parent. Adding the button row to the panel's layout later hands
    // the buttons to the panel, and they are destroyed with it.
    auto* button = new QPushButton(this);
    button->setMaximumWidth(20);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    // The focus stays in the editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TabPage::OpenSmallView()
{
    const Settings* s = Settings::Instance();

    smallView = new LayoutEdit(mainEditor, this);
    // The counterpart is SetLayoutEdit(nullptr) in CloseSmallView; the editor must not keep this
    // pointer after the view is deleted.
    mainEditor->SetLayoutEdit(smallView);
    smallView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    mainEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    zoomInButton = MakeSmallViewButton(QStringLiteral(":/icon/toggle_expand.png"),
        QStringLiteral("フォントサイズを大きくします"));
    zoomOutButton = MakeSmallViewButton(QStringLiteral(":/icon/toggle.png"),
        QStringLiteral("フォントサイズを小さくします"));
    refreshButton = MakeSmallViewButton(QStringLiteral(":/icon/token_quantifier.png"),
        QStringLiteral("再表示します"));
    closeButton = MakeSmallViewButton(QStringLiteral(":/icon/delete.png"), QStringLiteral("縮小ビューを閉じます"));

    buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(zoomInButton);
    buttonRow->addWidget(zoomOutButton);
    buttonRow->addWidget(refreshButton);
    buttonRow->addWidget(closeButton);
    buttonRow->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    connect(zoomInButton, &QPushButton::clicked, smallView, &LayoutEdit::ZoomIn);
    connect(zoomOutButton, &QPushButton::clicked, smallView, &LayoutEdit::ZoomOut);
    connect(refreshButton, &QPushButton::clicked, smallView, &LayoutEdit::Refresh);
    // The button calls the toggle, which closes here because the view is open whenever the button
    // can be clicked.
    connect(closeButton, &QPushButton::clicked, this, &TabPage::smallviewVisible);

    smallViewPanel = new QWidget(this);
    panelLayout = new QVBoxLayout(smallViewPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(buttonRow);
    panelLayout->addWidget(smallView);
    smallViewPanel->setContentsMargins(0, 0, 0, 0);
    // Measured in the font the view shows its text in; the view's own
    // zoom steps later set widths without the cap.
    QFont font = s->font_text;
    font.setPointSize(qMax(int(LayoutEdit::kMinZoom), s->smallview_fontsize));
    pageFont = fixedPitchFont(font);
    const int nineWidth = QFontMetrics(pageFont).horizontalAdvance(QLatin1Char('9'));
    // With a digit 5 pixels wide, 80 characters and a limit of 300, the panel gets min(400, 300) =
    // 300 pixels.
    smallViewPanel->setFixedWidth(qMin(nineWidth * s->smallview_char, s->smallview_width));
    grid->addWidget(smallViewPanel, 0, 1);

    mainEditor->CopyToLayoutEdit();
    smallView->SetLanguage(mainEditor->GetSuffix());
    connect(mainEditor, &TextEdit::CurrentPositionChanged, smallView, &LayoutEdit::slotCursorPositionChanged);
    connect(smallView, &LayoutEdit::NotifyLayoutEdit, mainEditor, &TextEdit::NotifyLayoutEdit);
    connect(smallView, &LayoutEdit::SetCursorPosition, mainEditor, &TextEdit::SetCursorPosition);
    // QWidget has two setFocus overloads; the cast picks the one without arguments.
    connect(smallView, &LayoutEdit::FocusIn, mainEditor, static_cast<void (QWidget::*)()>(&QWidget::setFocus));
    connect(smallView, &LayoutEdit::SetSmallviewWidth, this, &TabPage::SetSmallviewWidth);

    // Moves nothing; the editor reports its visible range to the view.
    mainEditor->SetCursorPosition(-1);
}

void TabPage::CloseSmallView()
{
    if (!smallView)
        return;
    // Cut first, so that nothing the view or the editor emits during the teardown reaches the
    // other side. The buttons' connections to the view end when it is deleted.
    disconnect(mainEditor, &TextEdit::CurrentPositionChanged, smallView, &LayoutEdit::slotCursorPositionChanged);
    disconnect(smallView, nullptr, mainEditor, nullptr);
    disconnect(smallView, nullptr, this, nullptr);
    // The editor lets go of the view before the view goes.
    mainEditor->SetLayoutEdit(nullptr);
    panelLayout->removeWidget(smallView);
    // The view is deleted immediately, unlike the panel, so this method must not be called from a
    // slot that handles one of the view's own signals.
    delete smallView;
    smallView = nullptr;

    // The close button may be the sender that got us here: the panel with
    // its buttons and layouts goes once that click has been handled.
    grid->removeWidget(smallViewPanel);
    // The panel remains a child of the page until the event loop deletes it; hiding it keeps it
    // from showing there meanwhile.
    smallViewPanel->hide();
    smallViewPanel->deleteLater();
    smallViewPanel = nullptr;
    panelLayout = nullptr;
    buttonRow = nullptr;
    // With every pointer null, OpenSmallView can build a new set even before the old panel is
    // gone.
    zoomInButton = zoomOutButton = refreshButton = closeButton = nullptr;
}

// The status bar (cursor information, messages, progress and the busy
// state) and the function-key bar.

#include "app/mainwin.h"

#include "core/settings/cmdconfig.h"
#include "core/text/displaycolumn.h"
#include "core/text/textformat.h"
#include "core/settings/settings.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"
#include "ui_mainwin.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QToolBar>

namespace {

// Pads with zeros up to the given number of digits and never cuts: 0x41 with four digits gives
// "0041", and a wider value keeps all its digits.
QString hex(uint value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

// The name is how the buttons are found again: SetFuncKeyText and SetFuncKeyCols look them up by
// it, and DoFunctionkey reads the key number from the two digits after "func". Button 3 is
// "func03", so the prefix length and the padding must stay in step with that reader.
QString functionButtonName(int n)
{
    return QStringLiteral("func%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

void MainWin::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(100, 10);
    progressBar->hide();
    bar->addPermanentWidget(progressBar);

    // Addresses of the members, so that the loop can fill them in; their order here is the order
    // of the labels from left to right.
    QLabel** labels[] = {&lineCountLabel, &charCountLabel, &lineLabel, &columnLabel, &charCodeLabel,
        &selectModeLabel};
    for (QLabel** label : labels) {
        *label = new QLabel(this);
        (*label)->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        bar->addPermanentWidget(*label);
    }

    CreateCodeButton(0);
    CreateLineBreakButton(0);
    CreateLanguageButtons(0);
    // No tab yet.
    ShowDocumentButtons(false);

    grepProgressBar = new QProgressBar(this);
    grepProgressBar->setFixedSize(30, 10);
    grepProgressBar->hide();
    bar->addPermanentWidget(grepProgressBar);
}

// Works the values out from the cursor itself, for moments when no editor has sent them, such as a
// tab switch. Without an editor the labels are emptied so that they do not go on describing a
// closed document.
void MainWin::ShowCursorInfo()
{
    const TextEdit* editor = GetCurrentTextEdit();
    if (!editor) {
        for (QLabel* label : {lineCountLabel, charCountLabel, lineLabel, columnLabel, charCodeLabel, selectModeLabel})
            label->clear();
        return;
    }
    const QTextCursor cursor = editor->textCursor();
    const QString text = cursor.block().text();
    const int inBlock = cursor.positionInBlock();
    // Block numbers start at 0, the shown line at 1. At the end of a line there is no character
    // under the cursor, and the null QChar passed instead is shown as u:0000.
    ShowCursorLabels(editor, cursor.blockNumber() + 1,
        DisplayColumn::At(text, 0, inBlock, Settings::Instance()->tabcolm),
        inBlock < text.size() ? text.at(inBlock) : QChar());
}

void MainWin::CursorInfo(int line, int column, QChar character)
{
    const TextEdit* editor = GetCurrentTextEdit();
    // Editors of other tabs report too (a load fills a tab in the
    // background); the labels describe the current editor only.
    const auto* from = qobject_cast<const TextEdit*>(sender());
    // A direct call has no sending editor, so it counts as coming from the current one.
    if (editor && (!from || from == editor))
        ShowCursorLabels(editor, line, column, character);
}

void MainWin::ShowCursorLabels(const TextEdit* editor, int line, int column, QChar character)
{
    const Settings* s = Settings::Instance();
    if (s->gyomoji) {
        const QTextDocument* document = editor->document();
        int characters = document->characterCount();
        // The document counts one separator for each block, the last one included: "ab" and "cd"
        // on two lines count 6 characters, less 2 blocks leaves 4.
        if (s->minus_crlf)
            characters -= document->blockCount();
        charCountLabel->setText(QStringLiteral("字数:%L1").arg(characters));
        lineCountLabel->setText(QStringLiteral("行数:%L1").arg(document->blockCount()));
    } else {
        charCountLabel->clear();
        lineCountLabel->clear();
    }
    lineLabel->setText(QStringLiteral("行：%L1").arg(line));
    columnLabel->setText(QStringLiteral("桁：%L1").arg(column));

    const QString unit = hex(character.unicode(), 4);
    // Stays null for other encodings and also when no codec is found; both then show the Unicode
    // value alone.
    QTextCodec* sjis = editor->GetEncoding().codeset == Codeset::ShiftJis ? Codesets::codec(Codeset::ShiftJis) : nullptr;
    if (sjis) {
        const QByteArray bytes = sjis->fromUnicode(QString(character));
        if (bytes.size() >= 2) {
            // The cast to uchar keeps a byte above 7f from being widened as a negative number. For
            // U+3042 the label reads (sjis:82a0)(u:3042).
            charCodeLabel->setText(QStringLiteral("(sjis:%1%2)(u:%3)")
                                       .arg(hex(uchar(bytes.at(0)), 2), hex(uchar(bytes.at(1)), 2), unit));
        } else {
            // One byte, as for "A": (sjis:41)(u:0041). An empty conversion has no first byte to
            // read and is shown as 00.
            charCodeLabel->setText(
                QStringLiteral("(sjis:%1)(u:%2)").arg(hex(bytes.isEmpty() ? 0 : uchar(bytes.at(0)), 2), unit));
        }
    } else {
        charCodeLabel->setText(QStringLiteral("(u:%1)").arg(unit));
    }

    selectModeLabel->clear();
    if (editor->IsBoxselMode())
        selectModeLabel->setText(QStringLiteral("◆矩形◆"));
    else if (editor->IsColsMode())
        selectModeLabel->setText(QStringLiteral("〓選択行〓"));
}

void MainWin::ShowStatusMessage(QString message, int timeout)
{
    statusBar()->showMessage(message, timeout);
}

void MainWin::ShowStatusBarMessage(const QString& text, int timeout)
{
    statusBar()->showMessage(text, timeout);
}

// Sets no range: the value counts within the one that the last caller of the shared bar left,
// which is 1 to 100 after BeingProcess.
void MainWin::SetProgressValue(int value)
{
    progressBar->show();
    progressBar->setValue(value);
}

void MainWin::ShowLoadProgress()
{
    if (!loadProgress.Active()) {
        progressBar->hide();
        statusBar()->clearMessage();
        return;
    }
    // The range is set on each call because the other users of this bar change it: BeingProcess
    // starts it at 1, and SetProgressPercent may leave it at 0 to 0.
    progressBar->setRange(0, 100);
    progressBar->setValue(loadProgress.Percent());
    progressBar->show();
    statusBar()->showMessage(loadProgress.Message());
}

void MainWin::SetGrepProgressValue(int value)
{
    // A value below 1 is the signal that the search is over, not a position to show.
    if (value < 1) {
        grepProgressBar->hide();
        return;
    }
    grepProgressBar->show();
    grepProgressBar->setValue(value);
}

// Pairs with EndProcess. Qt keeps override cursors on a stack, so each call here needs one
// EndProcess before the normal cursor comes back.
void MainWin::BeingProcess()
{
    ++busyDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progressBar->show();
    progressBar->setRange(1, 100);
    progressBar->setValue(1);
    statusBar()->showMessage(QStringLiteral("処理中...."));
}

void MainWin::EndProcess()
{
    statusBar()->showMessage(QStringLiteral("処理終了"), 2000);
    progressBar->setValue(100);
    progressBar->hide();
    // An end without a beginning must neither take the depth below zero nor restore a cursor that
    // was not set.
    if (busyDepth > 0)
        --busyDepth;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void MainWin::SetProgressPercent(int percent)
{
    if (percent < 0) {
        // A negative percent means the share is unknown: with a range of 0 to 0 Qt shows a moving
        // busy bar instead of a position.
        progressBar->setRange(0, 0);
        progressBar->setValue(0);
        return;
    }
    progressBar->setRange(0, 100);
    progressBar->setValue(percent);
}

void MainWin::SetProgressCount(int count, int all)
{
    // Done before the check of the total, so that a busy bar left by SetProgressPercent returns to
    // a normal one even when there is nothing to count.
    progressBar->setRange(0, 100);
    // Nothing to show for an empty total, and a share outside 0..100 (which
    // could not be converted back to int) leaves the bar as it is.
    if (all <= 0)
        return;
    // Divided as double, since count * 100 could overflow an int with large counts; 1 of 3 gives
    // 33.3 and is shown as 33.
    const double percent = double(count) / all * 100;
    if (percent >= 0 && percent <= 100)
        progressBar->setValue(int(percent));
}

void MainWin::CreateFunctionKeyBar()
{
    QToolBar* bar = form->functionBar;
    // Called for each added or moved tab, but the bar is built once: the first button stands for
    // all twelve.
    if (bar->findChild<QPushButton*>(functionButtonName(1)))
        return;
    bar->clear();
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setFixedHeight(30);
    for (int n = 1; n <= 12; ++n) {
        auto* button = new QPushButton(this);
        button->setObjectName(functionButtonName(n));
        // Stays disabled until SetFuncKeyText or SetFuncKeyCols gives the button a text.
        button->setEnabled(false);
        button->setFixedHeight(24);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The keys belong to the editor: a focused button would take the
        // typing (a space presses it).
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, &MainWin::DoFunctionkey);
        bar->addWidget(button);
        if (n % 4 == 0)
            bar->addSeparator();
    }
    bar->adjustSize();
}

// Fills the buttons for the held modifier key; 0 and any other number without a case mean the
// plain function keys. Called with 0, it also undoes SetFuncKeyCols, since the shortcuts come from
// the command table and not from the actions.
void MainWin::SetFuncKeyText(int modifier)
{
    if (!cmdConfig)
        return;
    QString prefix;
    switch (modifier) {
    case 1:
        prefix = QStringLiteral("Shift+");
        break;
    case 2:
        prefix = QStringLiteral("Ctrl+");
        break;
    case 3:
        prefix = QStringLiteral("Alt+");
        break;
    default:
        break;
    }
    const QHash<QString, QString> shortcuts = cmdConfig->Shortcuts();
    const QHash<QString, QString> shortNames = cmdConfig->ShortNames();
    const QHash<QString, QAction*> actions = cmdConfig->GetActionHash();
    for (int n = 1; n <= 12; ++n) {
        auto* button = form->functionBar->findChild<QPushButton*>(functionButtonName(n));
        if (!button)
            continue;
        const QString keyText = prefix + QStringLiteral("F%1").arg(n);
        // The table leads from command to key, so this searches it backwards by value. With
        // modifier 1 and n 5 it looks for "Shift+F5"; an empty result means that no command has
        // the key.
        const QString command = shortcuts.key(keyText);
        QAction* action = command.isEmpty() ? nullptr : actions.value(command);
        if (!action) {
            button->setEnabled(false);
            button->setText(QString());
            continue;
        }
        // Column mode may have taken the key off the action.
        action->setShortcut(QKeySequence(shortcuts.value(command), QKeySequence::NativeText));
        button->setEnabled(action->isEnabled());
        button->setText(PlainText::actionText(shortNames.value(command)));
    }
}

void MainWin::SetFuncKeyCols()
{
    if (!cmdConfig)
        return;
    const QHash<QString, QString> shortcuts = cmdConfig->Shortcuts();
    const QHash<QString, QAction*> actions = cmdConfig->GetActionHash();
    // F2 to F12 go to the editor's column-mode keys; F1 keeps its command.
    for (int n = 2; n <= 12; ++n) {
        const QString command = shortcuts.key(QStringLiteral("F%1").arg(n));
        // With the shortcut gone from the action, the window no longer catches the key press and
        // it reaches the editor.
        if (QAction* action = command.isEmpty() ? nullptr : actions.value(command))
            action->setShortcut(QKeySequence());
    }
    for (int n = 1; n <= 12; ++n) {
        if (auto* button = form->functionBar->findChild<QPushButton*>(functionButtonName(n))) {
            button->setEnabled(true);
            // Labels count from 0, so F1 takes entry 0. A missing entry gives an empty text, and
            // DoFunctionkey ignores a button without text.
            button->setText(colsFuncLabels.value(n - 1));
        }
    }
}

void MainWin::DoFunctionkey()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    TextEdit* editor = GetCurrentTextEdit();
    if (!button || button->text().isEmpty() || !editor)
        return;
    // Outside column mode the key is 0 and the editor has only the text to go by; in column mode
    // "func07" gives 7.
    const int key = editor->IsColsMode() ? button->objectName().mid(4, 2).toInt() : 0;
    // The buttons take no focus themselves, so it may still be outside the editor when one is
    // clicked.
    editor->setFocus(Qt::OtherFocusReason);
    editor->DoFunctionKey(button->text(), key);
}

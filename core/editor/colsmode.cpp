/*
 * Runs column mode for one text editor: it keeps an area of lines as two block numbers and edits
 * the visible ones at the cursor's display column. SetArea picks the area and has to come before
 * the operations. Edits from keys and dialogs go through Run, which hands the lines to a ColsEdit
 * operation, writes the result back as one undo step and marks the area again through ShowArea.
 * Run expects the cursor in the area's first line. A last line before the first stands for an
 * empty area.
 */
#include "core/editor/colsmode.h"

#include "core/editor/colsaligndialog.h"
#include "core/editor/colsnumberdialog.h"
#include "core/editor/colsselectdialog.h"
#include "core/editor/colsswapdialog.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/text/chartype.h"
#include "core/text/displaycolumn.h"
#include "core/widgets/prompt.h"
#include "platform/debuglog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace {

ColsMode::WordAsker& wordAsker()
{
    static ColsMode::WordAsker asker;
    return asker;
}

// A set asker takes the place of the input dialog, and only it gets historyName. In the dialog,
// text is the starting value and stays unchanged on cancel; true may still come with an empty
// text, so the callers test for that.
bool askWord(QWidget* parent, const QString& title, const QString& historyName, QString& text)
{
    if (wordAsker())
        return wordAsker()(parent, title, historyName, text);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(title);
    dialog.setTextValue(text);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

int tabWidth()
{
    return Settings::Instance()->tabcolm;
}

bool fillOn()
{
    // The setting names the opposite: true leaves short lines alone.
    return !Settings::Instance()->chk_emptyline;
}

}  // namespace

ColsMode::ColsMode(TextEdit* edit, QObject* parent) : QObject(parent), m_edit(edit)
{
}

ColsMode::~ColsMode()
{
    // If closing makes the dialog send ColsSelectDialogClose, ColsSelectClose has already cleared
    // the pointer and the delete does nothing.
    if (m_selectDialog) {
        m_selectDialog->close();
        delete m_selectDialog;
    }
    // -1 for both ends says that no area is left.
    emit ColsAreaChanged(-1, -1);
}

void ColsMode::SetWordAsker(WordAsker asker)
{
    wordAsker() = std::move(asker);
}

QWidget* ColsMode::ParentWidget() const
{
    return m_edit;
}

int ColsMode::FirstPosition() const
{
    const QTextBlock block = m_edit->document()->findBlockByNumber(m_firstLine);
    return block.isValid() ? block.position() : 0;
}

// A block's length counts its break, so one less is the position behind its last character: a
// block at 10 with "abc" has length 4 and gives 13.
int ColsMode::LastPosition() const
{
    const QTextBlock block = m_edit->document()->findBlockByNumber(m_lastLine);
    return block.isValid() ? block.position() + block.length() - 1 : 0;
}

int ColsMode::CursorColumn() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return ColsEdit::ColumnAt(cursor.block().text(), cursor.positionInBlock(), tabWidth());
}

// Steps before it tests, so line n itself is never the answer. Hidden lines are passed over; -1
// means that none is left in that direction.
int ColsMode::NextVisible(int n, int direction) const
{
    QTextBlock block = m_edit->document()->findBlockByNumber(n);
    do {
        block = direction > 0 ? block.next() : block.previous();
    } while (block.isValid() && !block.isVisible());
    return block.isValid() ? block.blockNumber() : -1;
}

// ---- Area ----

void ColsMode::SetArea()
{
    m_edit->BeginProcess();
    QTextCursor cursor = m_edit->textCursor();
    QTextDocument* doc = m_edit->document();
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        const QTextBlock endBlock = doc->findBlock(end);
        m_firstLine = doc->findBlock(start).blockNumber();
        m_lastLine = end == endBlock.position() ? endBlock.blockNumber() - 1 : endBlock.blockNumber();
        // The selection is given up and the cursor put in the first area line, where the
        // operations expect it.
        cursor.setPosition(start);
        m_edit->setTextCursor(cursor);
    } else {
        m_firstLine = cursor.blockNumber();
        const int column = CursorColumn();
        const bool atTextEnd = cursor.atEnd();
        if (atTextEnd) {
            // At the end of the text the last line is set before the first: an empty area.
            m_lastLine = m_firstLine - 1;
        } else {
            // The area grows downward while the character at the cursor's column is of the same
            // kind. An ASCII character asks for ASCII ones, and tabs and spaces match only
            // themselves: from "a" over "b" and "c" to a space, the line of "c" is the last. At a
            // line end the character read here is the paragraph separator.
            const QChar a = doc->characterAt(cursor.position());
            const bool ascii = CharType::IsAsciiChar(a);
            int line = m_firstLine;
            while (!m_abort) {
                const int next = NextVisible(line, 1);
                if (next < 0)
                    break;
                const QString text = doc->findBlockByNumber(next).text();
                const int index = DisplayColumn::IndexAtColumn(text, 0, text.size(), column, tabWidth());
                if (ColsEdit::ColumnAt(text, index, tabWidth()) < column)
                    break;
                // A line that ends exactly at the column still belongs to the area, but closes it.
                if (index >= text.size()) {
                    line = next;
                    break;
                }
                const QChar e = text.at(index);
                const bool sameKind = (!ascii || CharType::IsAsciiChar(e)) && (e == QLatin1Char('\t')) == (a == QLatin1Char('\t'))
                    && (e == QLatin1Char(' ')) == (a == QLatin1Char(' '));
                if (!sameKind)
                    break;
                line = next;
            }
            m_lastLine = line;
            // An empty last line leaves the area.
            if (doc->findBlockByNumber(m_lastLine).length() <= 1)
                --m_lastLine;
        }
    }
    emit ColsAreaChanged(m_firstLine, m_lastLine);
    m_edit->EndProcess();
}

// After Escape or with an empty area the list stays empty, and setting it takes the old marks
// away. SetArea sends the area but paints nothing, so its marks show only after this call.
void ColsMode::ShowArea()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!m_abort && !Empty()) {
        QTextCharFormat format;
        format.setBackground(Settings::Instance()->color_colscolor);
        format.setProperty(QTextFormat::FullWidthSelection, true);
        QTextBlock block = m_edit->document()->findBlockByNumber(m_firstLine);
        while (block.isValid() && block.blockNumber() <= m_lastLine) {
            if (block.isVisible()) {
                QTextEdit::ExtraSelection selection;
                selection.cursor = QTextCursor(block);
                selection.format = format;
                selections.append(selection);
            }
            block = block.next();
        }
    }
    m_edit->setExtraSelections(selections);
    emit ColsAreaChanged(m_firstLine, m_lastLine);
}

void ColsMode::RefreshArea()
{
    m_lastLine = qMin(m_lastLine, m_edit->document()->blockCount() - 1);
    ShowArea();
}

// A positive n takes in that many more visible lines below, a negative n gives lines up, and 999
// goes to the end of the text. The loop stops early when no visible line is left.
void ColsMode::ChangeArea(int n)
{
    if (n == 0)
        return;
    if (n == 999) {
        AreaToFileEnd();
        return;
    }
    const int direction = n > 0 ? 1 : -1;
    for (int i = 0; i < qAbs(n); ++i) {
        const int next = NextVisible(m_lastLine, direction);
        if (next < 0)
            break;
        m_lastLine = next;
    }
    ShowArea();
}

void ColsMode::AreaToFileEnd()
{
    m_lastLine = m_edit->document()->blockCount() - 1;
    ShowArea();
}

// ---- Keys ----

void ColsMode::KeyPress(QKeyEvent* event, const QString& keyText)
{
    // An empty key text is ruled out first, as it would equal the empty shortcut of a command that
    // has none.
    const auto isShortcut = [this, &keyText](const char* command) {
        return !keyText.isEmpty() && keyText == m_edit->CachedShortcut(QString::fromLatin1(command));
    };
    if (event->matches(QKeySequence::Save))
        return;
    // Has to come before the test for pasteAct below, which swallows its key: here the clipboard
    // goes into every visible line of the area.
    if (event->matches(QKeySequence::Paste)) {
        InsertText(QApplication::clipboard()->text(), false);
        return;
    }
    if (isShortcut("cvtupperAct")) {
        UpperCaseAtColumn();
        return;
    }
    if (isShortcut("undoAct")) {
        m_edit->Undo();
        return;
    }
    if (isShortcut("redoAct")) {
        m_edit->Redo();
        return;
    }
    if (isShortcut("copyAct") || isShortcut("pasteAct") || isShortcut("cutAct") || isShortcut("selectAllAct"))
        return;

    const bool control = event->modifiers() & Qt::ControlModifier;
    QTextCursor cursor = m_edit->textCursor();
    switch (event->key()) {
    case Qt::Key_Escape:
        // ShowArea at the end of this method then clears the marks. The flag holds until the next
        // Run.
        m_abort = true;
        break;
    case Qt::Key_Insert:
        m_edit->setOverwriteMode(!m_edit->overwriteMode());
        m_overwrite = m_edit->overwriteMode();
        break;
    case Qt::Key_Home:
        cursor.movePosition(QTextCursor::StartOfBlock);
        m_edit->setTextCursor(cursor);
        break;
    case Qt::Key_End:
        if (control) {
            emit ColsAreaJumpLine(m_lastLine);
        } else {
            cursor.movePosition(QTextCursor::EndOfBlock);
            m_edit->setTextCursor(cursor);
        }
        break;
    case Qt::Key_Left:
        // Left and Right stop at the line's ends, because the cursor has to stay in the area's
        // first line.
        if (!cursor.atBlockStart()) {
            cursor.movePosition(QTextCursor::Left);
            m_edit->setTextCursor(cursor);
        }
        break;
    case Qt::Key_Right:
        if (!cursor.atBlockEnd()) {
            cursor.movePosition(QTextCursor::Right);
            m_edit->setTextCursor(cursor);
        }
        break;
    case Qt::Key_Up:
        // Up gives up the last visible line but does not go above the first, so it cannot empty
        // the area.
        if (m_lastLine > m_firstLine) {
            const int previous = NextVisible(m_lastLine, -1);
            if (previous >= m_firstLine)
                m_lastLine = previous;
        }
        break;
    case Qt::Key_Down: {
        const int next = NextVisible(m_lastLine, 1);
        if (next >= 0)
            m_lastLine = next;
        break;
    }
    case Qt::Key_F2:
        SelectArea();
        break;
    case Qt::Key_F3:
        InsertWord();
        break;
    case Qt::Key_F4:
        InsertNumber();
        break;
    case Qt::Key_F5:
        DeleteWord(0);
        break;
    case Qt::Key_F6:
        DeleteWord(1);
        break;
    case Qt::Key_F7:
        DeleteToLineEdge(0);
        break;
    case Qt::Key_F8:
        DeleteToLineEdge(1);
        break;
    case Qt::Key_F9:
        AlignWord();
        break;
    case Qt::Key_F10:
        AppendWord();
        break;
    case Qt::Key_F11:
        Swap();
        break;
    case Qt::Key_F12:
        InsertNumberAdd();
        break;
    case Qt::Key_Backspace:
        if (control)
            DeleteWord(0);
        else
            TypeKey(event);
        break;
    case Qt::Key_Delete:
        if (control)
            DeleteWord(1);
        else
            TypeKey(event);
        break;
    case Qt::Key_Tab:
        if (!control)
            TypeKey(event);
        break;
    default:
        // For printable ASCII, Qt's key codes lie in the range of the characters' own codes. Other
        // keys, Return among them, edit nothing here, so typing cannot split a line.
        if (event->key() >= 0x20 && event->key() <= 0x7E) {
            if (control)
                qCDebug(tavrinLog) << "Ctrl + key=" << event->key();
            else
                TypeKey(event);
        }
        break;
    }
    // Up, Down and Escape only change members and need this call to become visible; Run has
    // already marked the area itself.
    ShowArea();
    m_edit->ensureCursorVisible();
}

void ColsMode::TypeKey(QKeyEvent* event)
{
    using Key = ColsEdit::Editor::Key;
    Key key = Key::Text;
    QString text = event->text();
    if (event->key() == Qt::Key_Backspace)
        key = Key::Backspace;
    else if (event->key() == Qt::Key_Delete)
        key = Key::Delete;
    else if (event->key() == Qt::Key_Tab)
        text = QStringLiteral("\t");
    if (key == Key::Text && text.isEmpty())
        return;
    const bool overwrite = m_overwrite;
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.Type(lines, key, text, overwrite); },
        true);
}

// ---- The common frame ----

void ColsMode::Run(const Operation& operation, bool updatesOff)
{
    // A new operation ends the effect of an earlier Escape, so the marks come back.
    m_abort = false;
    m_edit->BeginProcess();
    if (updatesOff)
        m_edit->setUpdatesEnabled(false);
    QTextCursor cursor = m_edit->textCursor();
    // Kept as a number, because replacing the area's text would drag a cursor inside it out of its
    // place.
    const int position = cursor.position();
    int shift = 0;
    if (!Empty()) {
        QTextDocument* doc = m_edit->document();
        QList<QTextBlock> blocks;
        QStringList lines;
        bool hidden = false;
        // blocks and lines grow together, so that result.lines.at(i) belongs to blocks.at(i).
        // Hidden lines go into neither.
        for (QTextBlock b = doc->findBlockByNumber(m_firstLine); b.isValid() && b.blockNumber() <= m_lastLine;
             b = b.next()) {
            if (!b.isVisible()) {
                hidden = true;
                continue;
            }
            blocks.append(b);
            lines.append(b.text());
        }
        const ColsEdit::Editor editor(CursorColumn(), tabWidth(), fillOn(),
            m_edit->IsExtractionView() ? ColsEdit::Editor::View::Extraction : ColsEdit::Editor::View::Whole);
        const ColsEdit::Result result = operation(editor, lines);
        const bool changed = result.lines != lines;
        const QString joined = changed ? result.lines.join(QLatin1Char('\n')) : QString();
        // The area holds whole lines: their new text as one piece tells
        // whether every one keeps within the line limit.
        QTextCursor area(doc);
        area.setPosition(FirstPosition());
        area.setPosition(LastPosition(), QTextCursor::KeepAnchor);
        // When the editor refuses the text, the document and the cursor stay as they are, since
        // shift is still 0.
        if (changed && m_edit->AcceptsInsert(area, joined)) {
            QTextCursor edit(doc);
            edit.beginEditBlock();
            if (!hidden) {
                // One removal and one insertion: a cheap undo step and one
                // layout pass, however long the area.
                edit.setPosition(FirstPosition());
                // The range stops before the last line's break, and joined has one break fewer
                // than there are lines, so the line count is kept.
                edit.setPosition(LastPosition(), QTextCursor::KeepAnchor);
                edit.insertText(joined);
            } else {
                // Hidden lines of the extraction view stay untouched.
                for (int i = blocks.size() - 1; i >= 0; --i) {
                    if (result.lines.at(i) == lines.at(i))
                        continue;
                    edit.setPosition(blocks.at(i).position());
                    edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                    edit.insertText(result.lines.at(i));
                }
            }
            edit.endEditBlock();
            shift = result.cursorShift;
        }
    }
    // The cursor may not leave the first area line, its end included; the next bound keeps it
    // inside the document when that line does not exist.
    const QTextBlock first = m_edit->document()->findBlockByNumber(m_firstLine);
    int target = position + shift;
    if (first.isValid())
        target = qBound(first.position(), target, first.position() + first.length() - 1);
    cursor.setPosition(qBound(0, target, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
    if (updatesOff)
        m_edit->setUpdatesEnabled(true);
    m_edit->EndProcess();
    ShowArea();
}

// ---- Operations ----

void ColsMode::InsertText(const QString& text, bool skipFirst)
{
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.Insert(lines, text, skipFirst); }, true);
}

// Works as a switch: with the dialog open, a second call closes it. show() returns at once, so the
// dialog's signals change the area while it stays open.
void ColsMode::SelectArea()
{
    if (m_selectDialog) {
        m_selectDialog->close();
        delete m_selectDialog;
        return;
    }
    auto* dialog = new ColsSelectDialog(ParentWidget());
    m_selectDialog = dialog;
    connect(dialog, &ColsSelectDialog::ClosAreaChange, this, &ColsMode::ChangeArea);
    connect(dialog, &ColsSelectDialog::ClosAreaFirst, this, [this] { emit ColsAreaJumpLine(m_firstLine); });
    connect(dialog, &ColsSelectDialog::ClosAreaLast, this, [this] { emit ColsAreaJumpLine(m_lastLine); });
    connect(dialog, &ColsSelectDialog::ColsFileEnd, this, &ColsMode::AreaToFileEnd);
    connect(dialog, &ColsSelectDialog::ColsSelectDialogClose, this, &ColsMode::ColsSelectClose);
    dialog->show();
}

void ColsMode::ColsSelectClose()
{
    if (!m_selectDialog)
        return;
    ColsSelectDialog* dialog = m_selectDialog;
    // The pointer is cleared first, so that a second signal sent by close() returns at the test
    // above. The dialog may be the sender of the current one, hence deleteLater instead of delete.
    m_selectDialog = nullptr;
    dialog->close();
    dialog->deleteLater();
}

void ColsMode::InsertWord()
{
    QString text;
    if (askWord(ParentWidget(), QStringLiteral("挿入文字列"), QStringLiteral("Insert-Word"), text) && !text.isEmpty())
        InsertText(text, false);
}

void ColsMode::InsertNumber()
{
    Settings* s = Settings::Instance();
    ColsNumberDialog::Values v{s->cols_add, s->cols_init, s->cols_step, s->cols_keta, s->cols_zero};
    // On cancel, or with a step of 0 or less, neither the lines nor the settings change.
    if (!ColsNumberDialog::Run(ColsNumberDialog::Serial, v, ParentWidget()) || v.step <= 0)
        return;
    ColsEdit::Editor::Numbers numbers;
    numbers.start = v.start;
    numbers.step = v.step;
    numbers.digits = v.digits;
    numbers.zero = v.zero;
    InsertNumbers(numbers);
    s->cols_init = v.start;
    s->cols_step = v.step;
    s->cols_keta = v.digits;
    s->cols_zero = v.zero;
}

// The same fields mean other things here: step is the total width and digits the decimals, so they
// come from and go back to cols_alllen and cols_flen instead of cols_step and cols_keta.
void ColsMode::InsertNumberAdd()
{
    Settings* s = Settings::Instance();
    ColsNumberDialog::Values v{s->cols_add, s->cols_init, s->cols_alllen, s->cols_flen, s->cols_zero};
    if (!ColsNumberDialog::Run(ColsNumberDialog::Additive, v, ParentWidget()) || v.step <= 0)
        return;
    ColsEdit::Editor::Numbers numbers;
    numbers.additive = true;
    numbers.addend = v.addend;
    numbers.step = v.step;
    numbers.digits = v.digits;
    InsertNumbers(numbers);
    s->cols_init = v.start;
    s->cols_add = v.addend;
    s->cols_alllen = v.step;
    s->cols_flen = v.digits;
    s->cols_zero = v.zero;
}

void ColsMode::InsertNumbers(const ColsEdit::Editor::Numbers& numbers)
{
    if (numbers.step == 0)
        return;
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.InsertNumbers(lines, numbers); }, true);
}

void ColsMode::DeleteWord(int side)
{
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.DeleteWord(lines, side); }, false);
}

void ColsMode::DeleteToLineEdge(int side)
{
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.DeleteToLineEdge(lines, side); },
        false);
}

// While the dialog is open, its button aligns line ends at once through onColsAlign; OK then
// aligns at the text. Cancel does not take back what the button did.
void ColsMode::AlignWord()
{
    ColsAlignDialog dialog(ParentWidget());
    connect(&dialog, &ColsAlignDialog::ColsAlign, this, &ColsMode::onColsAlign);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return;
    AlignText(dialog.Text(), dialog.Repeat());
}

void ColsMode::onColsAlign(const QString& text)
{
    AlignText(text, false);
}

void ColsMode::AlignText(const QString& text, bool repeat)
{
    if (text.isEmpty())
        return;
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.Align(lines, text, repeat); }, false);
}

void ColsMode::AlignLineEnd()
{
    // Only line ends grow, so the cursor's line and index in it stay right.
    const QTextCursor before = m_edit->textCursor();
    const int block = before.blockNumber();
    const int inBlock = before.positionInBlock();
    // Without a selection the whole text becomes one. SetArea then puts the cursor at its start,
    // column 1, which every line reaches, empty ones too. The cursor goes back to its line and
    // index afterwards, limited to the line's end.
    if (!before.hasSelection()) {
        QTextCursor all(m_edit->document());
        all.select(QTextCursor::Document);
        m_edit->setTextCursor(all);
    }
    SetArea();
    AlignText(QStringLiteral("\n"), false);
    const QTextBlock target = m_edit->document()->findBlockByNumber(block);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(target.position() + qMin(inBlock, target.length() - 1));
    m_edit->setTextCursor(cursor);
}

void ColsMode::AppendWord()
{
    QString text;
    if (askWord(ParentWidget(), QStringLiteral("行末追加文字列"), QStringLiteral("LineEnd-Word"), text)
        && !text.isEmpty())
        AppendText(text);
}

// Does not depend on the column: lines short of it get the text too, and none is filled up.
void ColsMode::AppendText(const QString& text)
{
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.Append(lines, text); }, false);
}

void ColsMode::Swap()
{
    QString centre;
    QString end;
    if (ColsSwapDialog::Run(centre, end, ParentWidget()) && !centre.isEmpty())
        SwapText(centre, end);
}

void ColsMode::SwapText(const QString& centre, const QString& end)
{
    if (centre.isEmpty())
        return;
    Run([=](const ColsEdit::Editor& e, const QStringList& lines) { return e.Swap(lines, centre, end); }, false);
}

void ColsMode::UpperCaseAtColumn()
{
    Run([](const ColsEdit::Editor& e, const QStringList& lines) { return e.UpperCase(lines); }, false);
}

// Snippets: text files of the program folder's "snippets" folder, inserted
// at the cursor with their placeholders filled, and the selection saved as
// one.

#include "app/mainwin.h"

#include "core/settings/documentwriter.h"
#include "app/snippetmacros.h"
#include "core/editor/textedit.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "dialogs/filedialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>

namespace {

constexpr qint64 MaxSnippetBytes = 0x1400000;  // 20 MiB

}  // namespace

void MainWin::OpenSnippets()
{
    TextEdit* editor = EditableTextEdit(true);
    if (!editor)
        return;
    QString path;
    if (!fileDialog::Popup(snippetDir + QLatin1Char('/'), path, this) || path.isEmpty())
        return;
    if (QFileInfo(path).size() > MaxSnippetBytes) {
        Prompt::critical(this, QStringLiteral("tavrin"), QStringLiteral("２０Ｍ以上のファイルは開けません。"));
        return;
    }
    const FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), path));
    if (!loaded.ok()) {
        statusBar()->showMessage(QStringLiteral("読み込み中にエラーが発生しました"), 5000);
        QApplication::beep();
        return;
    }
    const QString snippet = SnippetMacros::expand(loaded.text, QDateTime::currentDateTime(), editor->GetFileName());
    editor->InsertString(snippet);
    editor->ensureCursorVisible();
}

void MainWin::SaveSnippets()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    const QString path = Prompt::saveFileName(this, QStringLiteral("スニペットに名前を付けてください"), snippetDir,
        QStringLiteral("*.*;;*.txt"));
    if (path.isEmpty())
        return;
    // An empty selection is refused before anything is touched, so an
    // existing snippet of that name stays where it is.
    QString text = editor->textCursor().selectedText();
    if (text.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("セーブ中にエラーが発生しました"), 5000);
        QApplication::beep();
        return;
    }
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    SaveRequest request;
    request.path = path;
    request.text = text;
    request.format = editor->GetEncoding();
    request.backup = true;
    if (SaveWithQuestions(request).saved())
        statusBar()->showMessage(QStringLiteral("セーブしました"), 2000);
}

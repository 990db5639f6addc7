// Printing: print, print preview and PDF export of the current document, and
// the print settings dialog.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/prompt.h"
#include "print/printpropertydialog.h"
#include "print/printsetup.h"
#include "print/textprinter.h"

#include <QDir>
#include <QProgressBar>
#include <QStatusBar>

void MainWin::Print()
{
    PrintOut(2);
}

void MainWin::PrintPreview()
{
    PrintOut(1);
}

void MainWin::ExportPdf()
{
    PrintOut(3);
}

TextPrinter* MainWin::Printer()
{
    if (!textPrinter) {
        textPrinter = new TextPrinter(this);
        textPrinter->setDateFormat(QStringLiteral("yyyy/MM/dd"));
    }
    return textPrinter;
}

void MainWin::PrintOut(int sw)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    // The one copy of the document that every page of this output reads;
    // the editor's own document, cursor and view stay untouched.
    const PrintText text(editor->document()->toPlainText());

    TextPrinter* printer = Printer();
    printer->setPageSpec(PrintSetup::fromSettings(*Settings::Instance(), editor->GetFileName()));

    // A large document takes a while to lay out and write: the progress bar
    // runs from the first report to the last.
    bool busy = false;
    printer->setProgress([this, &busy](int percent) {
        if (!busy) {
            busy = true;
            BeingProcess();
        }
        SetProgressPercent(percent);
        progressBar->repaint();
        if (percent >= 100) {
            busy = false;
            EndProcess();
        }
    });

    TextPrinter::Result result;
    switch (sw) {
    case 1:
        result = printer->preview(text, QStringLiteral("tavrin 印刷プレビュー"));
        break;
    case 2:
        result = printer->printDocument(text, QStringLiteral("tavrin Print"));
        break;
    case 3:
        result = printer->exportPdf(text, QStringLiteral("tavrin PDF出力"), QString());
        break;
    default:
        break;
    }
    printer->setProgress(nullptr);
    if (busy)
        EndProcess();

    if (result.status == TextPrinter::Result::Failed)
        Prompt::critical(this, QStringLiteral("tavrin"), result.message);
    else if (result.status == TextPrinter::Result::Done && sw == 3)
        statusBar()->showMessage(
            QStringLiteral("PDFファイルに出力しました: %1").arg(QDir::toNativeSeparators(result.fileName)), 5000);
}

void MainWin::PrintProperty()
{
    if (!printPropertyDialog::Popup(this))
        return;
    IniWriteNotice::show(this, QStringLiteral("tavrin"), Settings::Instance()->SavePrint());
}

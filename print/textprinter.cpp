/*
 * Sends a text to the print preview, to a printer or into a PDF, with all three ending in paint(),
 * which lays out and draws the pages on whatever device it is given. The preview asks for its
 * pages through a signal that carries only a printer, so the text travels in m_text and the
 * outcome in m_last; the callers set both beforehand and clear m_text afterwards. The one
 * m_printer is shared, so paper, page range and copies chosen on it also apply to a PDF. The page
 * spec has to be set before any of the outputs.
 */
#include "print/textprinter.h"

#include "core/widgets/askingsave.h"
#include "core/widgets/prompt.h"
#include "print/pagelayout.h"
#include "print/printsetup.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <cerrno>

// m_parent is null when the parent is not a widget. QPrinter is no QObject, so no parent deletes
// it and the destructor has to.
TextPrinter::TextPrinter(QObject* parent)
    : QObject(parent), m_parent(qobject_cast<QWidget*>(parent)), m_printer(new QPrinter(QPrinter::HighResolution))
{
    // With full page on, the painter's origin is the corner of the paper and not of the printable
    // area, which matches the paper rectangle that print() hands to the layout.
    m_printer->setFullPage(true);
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageSize(QPageSize(PrintSetup::defaultPageSize(QLocale::system().country())));
}

TextPrinter::~TextPrinter()
{
    delete m_printer;
}

QSizeF TextPrinter::paperMm() const
{
    // The whole sheet in the printer's current page size and orientation, so the limits in the
    // setters depend on the paper set at the time of the call.
    return m_printer->paperRect(QPrinter::Millimeter).size();
}

// The bounds compare millimetres with the paper's size in millimetres.
void TextPrinter::setLeftMargin(double mm)
{
    // A value out of range becomes 0 and not the nearest limit: on paper 210 mm wide, 104 is kept
    // and 105 gives 0.
    m_spec.leftMargin = mm > 0 && mm < paperMm().width() / 2 ? mm : 0;
}

void TextPrinter::setRightMargin(double mm)
{
    m_spec.rightMargin = mm > 0 && mm < paperMm().width() / 2 ? mm : 0;
}

void TextPrinter::setTopMargin(double mm)
{
    // Top and bottom are held below a quarter of the height: on paper 297 mm high, 74 is kept and
    // 75 gives 0.
    m_spec.topMargin = mm > 0 && mm < paperMm().height() / 4 ? mm : 0;
}

void TextPrinter::setBottomMargin(double mm)
{
    m_spec.bottomMargin = mm > 0 && mm < paperMm().height() / 4 ? mm : 0;
}

void TextPrinter::setHeaderSize(double mm)
{
    // Here the limit itself is allowed. An eighth of 297 mm is 37.125, so 37 is kept and 38 gives
    // 0.
    m_spec.headerSize = mm > 0 && mm <= paperMm().height() / 8 ? mm : 0;
}

void TextPrinter::setFooterSize(double mm)
{
    m_spec.footerSize = mm > 0 && mm <= paperMm().height() / 8 ? mm : 0;
}

void TextPrinter::setHeaderRule(double points)
{
    m_spec.headerRule = points > 0 ? points : 0;
}

void TextPrinter::setFooterRule(double points)
{
    m_spec.footerRule = points > 0 ? points : 0;
}

void TextPrinter::setPageSpec(const PageSpec& spec)
{
    // The copy brings in the fields without a setter, such as texts and font. It has to come
    // first, since it would otherwise overwrite the values that the setters have checked.
    m_spec = spec;
    setLeftMargin(spec.leftMargin);
    setRightMargin(spec.rightMargin);
    setTopMargin(spec.topMargin);
    setBottomMargin(spec.bottomMargin);
    setHeaderSize(spec.headerSize);
    setFooterSize(spec.footerSize);
    setHeaderRule(spec.headerRule);
    setFooterRule(spec.footerRule);
}

TextPrinter::Result TextPrinter::preview(const PrintText& text, const QString& caption)
{
    QPrintPreviewDialog dialog(m_printer, m_parent);
    dialog.setWindowTitle(caption.isEmpty() ? QStringLiteral("Print Preview") : caption);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog emits this whenever it needs the pages drawn, possibly several times while it is
    // open; each time the whole document is laid out and painted anew.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &TextPrinter::print);
    m_text = &text;
    m_last = Result();
    Prompt::exec(&dialog);
    // The pointer refers to the caller's text, so it must not outlive this call; print() does
    // nothing while it is null.
    m_text = nullptr;
    // Only a failure of the latest painting is passed on; otherwise the caller gets a default
    // Result, even though pages were drawn for the preview.
    return m_last.status == Result::Failed ? m_last : Result();
}

TextPrinter::Result TextPrinter::printDocument(const PrintText& text, const QString& caption)
{
    // The preview works on this same printer, so an output format or file name set there is reset
    // before the dialog opens.
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setOutputFileName(QString());
    QPrintDialog dialog(m_printer, m_parent);
    dialog.setWindowTitle(caption.isEmpty() ? QStringLiteral("Print Document") : caption);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return Result();
    return run(text, m_printer);
}

TextPrinter::Result TextPrinter::exportPdf(const PrintText& text, const QString& caption, const QString& fileName)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Export PDF") : caption;
    QString name = fileName;
    // The file dialog is skipped only for a name that already exists; an empty or new name is put
    // to the user, with the given name as the suggestion.
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        name = Prompt::saveFileName(m_parent, title, fileName, QStringLiteral("*.pdf"));
        if (name.isEmpty())
            return Result();
        // The file dialog confirmed the name as typed; the suffix added here
        // may name another file, which is not replaced without asking.
        if (QFileInfo(name).suffix().isEmpty()) {
            name += QStringLiteral(".pdf");
            if (QFileInfo::exists(name)
                && Prompt::question(m_parent, title,
                       QStringLiteral("%1 は既にあります。\n置き換えますか？").arg(QDir::toNativeSeparators(name)),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes)
                return Result();
        }
    }
    // The document save's questions: a read-only file, other hard links.
    const AskingSave asking(m_parent, title);
    // The lambda holds asking by reference, which is valid because writePdf() calls it before
    // returning and does not keep it.
    return writePdf(text, name, [&asking](const SaveRequest& request) { return asking.ask(request); });
}

TextPrinter::Result TextPrinter::writePdf(const PrintText& text, const QString& path, const DocumentWriter::FileSave& save)
{
    Result result;
    result.fileName = path;
    const QString shown = QDir::toNativeSeparators(path);

    // The pages are made in memory and reach the disk through the document
    // writer, which gives the name a new file only when it is complete: a
    // layout that fails or a write cut short leaves an earlier PDF as it was.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer's bytes are read below.
        QPdfWriter writer(&pdf);
        writer.setResolution(m_printer->resolution());
        const QPageLayout page = m_printer->pageLayout();
        // Paper and orientation follow the window's printer, but the margins are zero because
        // PageLayout applies those of the spec itself. The rectangle passed to paint() is
        // therefore the full sheet at the writer's resolution.
        writer.setPageLayout(QPageLayout(page.pageSize(), page.orientation(), QMarginsF()));
        m_text = &text;
        m_last = Result();
        paint(&writer, QRectF(QPointF(0, 0), writer.pageLayout().fullRectPixels(writer.resolution()).size()),
            nullptr, shown);
        m_text = nullptr;
        result = m_last;
    }
    // The assignment from m_last replaced the whole result, including the file name set at the
    // top.
    result.fileName = path;
    // After a failed painting save is not called, so nothing is written and no question is asked.
    if (result.status != Result::Done)
        return result;
    SaveRequest request;
    request.path = path;
    request.bytes = pdf.data();
    const SaveResult written = save(request);
    if (!written.saved()) {
        // A save that stopped at a question counts as cancelled, any other unsaved outcome as
        // failed; the message is filled in for both.
        result.status = written.asksToSaveAnyway() ? Result::Cancelled : Result::Failed;
        result.message = pdfFailure(shown, written.reason());
    }
    return result;
}

TextPrinter::Result TextPrinter::run(const PrintText& text, QPrinter* printer)
{
    m_text = &text;
    m_last = Result();
    print(printer);
    m_text = nullptr;
    return m_last;
}

void TextPrinter::print(QPrinter* printer)
{
    if (!printer || !m_text)
        return;
    paint(printer, printer->paperRect(QPrinter::DevicePixel), printer, QString());
}

QString TextPrinter::pdfFailure(const QString& target, const QString& why)
{
    return QStringLiteral("PDFファイル %1 を書き出せませんでした。\n%2").arg(target, why);
}

void TextPrinter::paint(QPagedPaintDevice* device, const QRectF& paper, QPrinter* printer, const QString& pdfTarget)
{
    // A reference to the member, so each early return below leaves its outcome where the callers
    // read it.
    Result& result = m_last;
    auto fail = [&result, printer, &pdfTarget](const QString& why) {
        result.status = Result::Failed;
        result.message = printer ? QStringLiteral("印刷できませんでした。\n%1").arg(why) : pdfFailure(pdfTarget, why);
    };

    // Nothing is painted for a layout without room for the text: no blank
    // pages on paper or in a file.
    PageLayout layout(m_spec, *m_text, device, paper);
    if (!layout.hasRoom()) {
        fail(QStringLiteral("印刷フォント（%1ポイント）か余白が大きすぎて本文を配置できません。"
                            "印刷プロパティのフォントサイズか余白を小さくしてください。")
                 .arg(m_spec.font.pointSizeF()));
        return;
    }
    QPainter painter;
    // Beginning to paint also opens the first page, which is why the loop below calls newPage()
    // only from the second one on.
    if (!painter.begin(device)) {
        fail(printer ? QStringLiteral("プリンターを開けません。") : QStringLiteral("ファイルを作成できません。"));
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setFont(m_spec.font);

    // Progress: the pagination is the first half, the pages the second.
    int reported = -1;
    auto report = [this, &reported](int percent) {
        if (m_progress && percent != reported) {
            reported = percent;
            m_progress(percent);
        }
    };
    // Pagination has to come before pageCount() and paintPage(), which rely on the page starts it
    // records.
    layout.paginate([&report](int percent) { report(percent / 2); });

    // The page range, order and copies are the printer's; a PDF takes those
    // of the window's printer. A printer that makes copies itself gets each
    // page once.
    const QPrinter* settings = printer ? printer : m_printer;
    // A range of 0 to 0 in the printer's settings selects the whole document.
    const QVector<int> pages = PrintSetup::pageOrder(layout.pageCount(), settings->fromPage(), settings->toPage(),
        settings->pageOrder() == QPrinter::LastPageFirst);
    const PrintSetup::Copies copies = PrintSetup::copyPlan(
        printer && printer->supportsMultipleCopies() ? 1 : settings->copyCount(), settings->collateCopies());
    // Always false for a PDF, which has no printer whose state could be asked.
    auto broken = [printer] {
        return printer && (printer->printerState() == QPrinter::Aborted || printer->printerState() == QPrinter::Error);
    };

    // Counts every sheet side painted, copies included: 3 pages in 2 copies make 6, so the first
    // one reports 50 + 50 / 6 = 58 and the last one 100.
    const int total = copies.document * pages.size() * copies.page;
    int done = 0;
    bool first = true;
    for (int d = 0; d < copies.document; ++d) {
        for (int page : pages) {
            for (int c = 0; c < copies.page; ++c) {
                if (broken()) {
                    painter.end();
                    fail(QStringLiteral("出力が中断されました。"));
                    return;
                }
                if (!first)
                    device->newPage();
                first = false;
                // The page list counts from 1, the layout from 0.
                layout.paintPage(&painter, page - 1);
                // The product is formed in 64 bits so that a very long run cannot overflow it.
                report(50 + int(qint64(++done) * 50 / total));
            }
        }
    }
    // Ending the painter finishes the output, so a failure can still show up here after all pages
    // were drawn.
    if (!painter.end() || broken()) {
        fail(QStringLiteral("書き込みに失敗しました。"));
        return;
    }
    result.status = Result::Done;
    // This is the length of the laid-out document, not the number of pages printed: a range of 2
    // to 3 out of 10 still gives 10.
    result.pages = layout.pageCount();
}

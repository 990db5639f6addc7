// The printer's outputs written as PDF and read back with poppler's tools:
// page count, the document's Japanese text, header and footer, page ranges
// and copies, and the questions before a file is replaced.

#include "common/fifoguard.h"
#include "common/files.h"
#include "common/killedsave.h"
#include "common/specialfiles.h"
#include "common/testenv.h"
#include "core/settings/stagedfile.h"
#include "platform/filesizelimit.h"
#include "print/printtext.h"
#include "print/textprinter.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A fixed page setup, so the text read back is predictable: the date does not follow the clock,
// and the path holds both Japanese characters and an ampersand, which must survive the trip
// through the header's rich text. Tests change single fields of the returned copy before handing
// it to setPageSpec.
PageSpec testSpec()
{
    PageSpec spec;
    spec.leftMargin = spec.rightMargin = 10;
    spec.topMargin = spec.bottomMargin = 2;
    spec.font = QFont(QStringLiteral("IPAGothic"));
    spec.font.setPointSize(10);
    spec.headerSize = spec.footerSize = 14 * 0.35;
    spec.headerText = QStringLiteral("<table width=\"100%\"><tr><td>&fullpath;</td><td align=right>&date;</td></tr></table>");
    spec.footerText = QStringLiteral("<p align=center>&page;/&allpage;</p>");
    spec.dateFormat = QStringLiteral("yyyy/MM/dd");
    spec.date = QDate(2026, 3, 4);
    spec.filePath = QStringLiteral("/tmp/報告&書.txt");
    return spec;
}

// Gives an empty string when the tool is not on the PATH; initTestCase relies on that to skip the
// tests.
QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

// The text of pages [first, last] (all with 0), as pdftotext gives it in
// the order of the page's lines.
QString pdfText(const QString& pdf, int first = 0, int last = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Both ends of the range go together: a caller that gives first must give last too, since a
    // last of 0 would be passed on as it is. Pages count from 1.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    // The dash as output name sends the text to standard output, where it is read below.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(tool(QStringLiteral("pdftotext")), args);
    // A tool that does not start or takes over a minute gives an empty text, so a check for some
    // content fails instead of hanging.
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo. Without such a line the result is -1, which
// equals no real page count, so a comparison with the expected number fails.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(tool(QStringLiteral("pdfinfo")), {pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Makes texts comparable whatever the layout did with spacing: line breaks, padding and the form
// feeds between pages all go. The ideographic space U+3000 is removed by itself because \s without
// Unicode properties does not match it.
QString squeezed(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s"))).remove(QChar(0x3000));
    return s;
}

// Numbers run from 1 to count and no newline follows the last line. Each line differs by its
// number, so a check can tell which lines reached the page. The ideographic space in it is why
// callers compare through squeezed.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第%1行　日本語の本文です。").arg(i);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Most tests follow one path: set up a TextPrinter of their own, write a PDF into the shared
// temporary folder, then read it back with the helpers above. Printer settings therefore do not
// carry over between tests, but files do, so tests that look at a folder's entries work in a
// subfolder of their own.
class TestTextPrinter : public QObject
{
    Q_OBJECT

    TestAppDir appDir;
    // Removed with everything in it when the test object goes.
    QTemporaryDir dir;

    // Only builds the path; neither the file nor a subfolder in the name is created.
    QString file(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A skip in initTestCase skips every test of the class, so the later tests need not look
        // for the tools themselves.
        if (tool(QStringLiteral("pdftotext")).isEmpty() || tool(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils, installed by scripts/install-deps.sh) are missing");
    }

    void japaneseTextComesBack()
    {
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const QString body = numberedLines(150);
        const PrintText text(body);
        const QString out = file(QStringLiteral("jp.pdf"));
        const TextPrinter::Result result = printer.writePdf(text, out);
        QCOMPARE(int(result.status), int(TextPrinter::Result::Done));
        // Both page 1 and page 2 are read below, so the text must fill more than one page.
        QVERIFY(result.pages > 1);
        QCOMPARE(pdfPages(out), result.pages);

        const QString all = squeezed(pdfText(out));
        // The first, a middle and the last line: a loss at either end or at a page break in
        // between would show.
        for (int i : {1, 75, 150})
            QVERIFY2(all.contains(squeezed(QStringLiteral("第%1行　日本語の本文です。").arg(i))),
                qPrintable(QString::number(i)));
        // Header and footer are looked up on the raw text of one page, since the body of another
        // page must not satisfy the check.
        const QString first = pdfText(out, 1, 1);
        QVERIFY2(first.contains(QStringLiteral("/tmp/報告&書.txt")), qPrintable(first.left(200)));
        QVERIFY(first.contains(QStringLiteral("2026/03/04")));
        // The first page already bears the total, so a total that only grew while pages were drawn
        // would fail here.
        QVERIFY(first.contains(QStringLiteral("1/%1").arg(result.pages)));
        QVERIFY(pdfText(out, 2, 2).contains(QStringLiteral("2/%1").arg(result.pages)));
    }

    // A line so long that its rows reach millions of device pixels down
    // comes back whole: every character, in order, on the pages.
    void longLineComesBackWhole()
    {
        TextPrinter printer;
        // A tall, narrow sheet keeps the page count small.
        printer.printer()->setPageSize(QPageSize(QSizeF(100, 1000), QPageSize::Millimeter));
        PageSpec spec = testSpec();
        // Without header and footer the PDF's text is the line alone, which lets the whole of it
        // be compared below.
        spec.header = spec.footer = false;
        // On the 100 mm wide sheet this leaves a column of 100 - 45 - 45 = 10 mm, so the line
        // wraps into very many rows.
        spec.leftMargin = spec.rightMargin = 45;
        spec.font.setPointSize(8);
        printer.setPageSpec(spec);
        QString line;
        // Counting words (w0 w1 w2 and so on) make a dropped, repeated or swapped row visible,
        // which one repeated character would not.
        for (int i = 0; line.size() < 600000; ++i)
            line += QStringLiteral("w%1 ").arg(i);
        const PrintText text(line);
        const QString out = file(QStringLiteral("long.pdf"));
        const TextPrinter::Result result = printer.writePdf(text, out);
        QCOMPARE(int(result.status), int(TextPrinter::Result::Done));
        const double pageHeight = printer.printer()->paperRect(QPrinter::DevicePixel).height();
        // Guards the test's own premise: all sheets but the last, taken as full, must together be
        // higher than 8388608 pixels. If a change of font or paper made the text shorter, the
        // comparison below would still pass without testing the depth.
        QVERIFY2((result.pages - 1) * pageHeight > (1 << 23), "the rows reach far enough down");
        const QString printed = squeezed(pdfText(out));
        // The sizes are compared first, so that a loss is reported as two numbers before the very
        // long strings are compared.
        QCOMPARE(printed.size(), squeezed(line).size());
        QCOMPARE(printed, squeezed(line));
    }

    void lineNumbers_data()
    {
        QTest::addColumn<bool>("spaces");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("zero-filled") << false << "0007" << "";
        QTest::newRow("space-filled") << true << "7" << "0007";
    }

    void lineNumbers()
    {
        QFETCH(bool, spaces);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        TextPrinter printer;
        PageSpec spec = testSpec();
        spec.lineNumbers = true;
        spec.lineNumberSpaces = spaces;
        spec.header = spec.footer = false;
        printer.setPageSpec(spec);
        QStringList lines;
        // More than 999 lines, so that the largest number has four digits and 7 needs three places
        // of padding.
        for (int i = 0; i < 1234; ++i)
            lines << QStringLiteral("本文");
        const PrintText text(lines.join(QLatin1Char('\n')));
        const QString out = file(QStringLiteral("numbers.pdf"));
        QCOMPARE(int(printer.writePdf(text, out).status), int(TextPrinter::Result::Done));
        const QStringList firstPage = pdfText(out, 1, 1).split(QLatin1Char('\n'));
        // Matches 7 with leading spaces or zeros and white space after it, so 17 and 70 do not
        // qualify. If no line matches, value(0) gives an empty string and the next check fails
        // with the first lines of the page.
        const QString seventh = firstPage.filter(QRegularExpression(QStringLiteral("^\\s*0*7\\s"))).value(0);
        QVERIFY2(seventh.contains(present), qPrintable(firstPage.mid(0, 10).join(QLatin1Char('|'))));
        if (!absent.isEmpty())
            QVERIFY(!seventh.contains(absent));
    }

    // Prints the whole document once as reference, then pages 2 to 3 in reverse order, and
    // compares the pages of the two PDFs by their text.
    void pageRangeAndOrder()
    {
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(numberedLines(400));
        const QString all = file(QStringLiteral("all.pdf"));
        const TextPrinter::Result full = printer.writePdf(text, all);
        // With at least four pages, the range 2 to 3 leaves out something at both ends.
        QVERIFY(full.pages >= 4);

        printer.printer()->setFromTo(2, 3);
        printer.printer()->setPageOrder(QPrinter::LastPageFirst);
        const QString part = file(QStringLiteral("part.pdf"));
        QCOMPARE(int(printer.writePdf(text, part).status), int(TextPrinter::Result::Done));
        // From 0 to 0 is QPrinter's way of saying all pages.
        printer.printer()->setFromTo(0, 0);
        printer.printer()->setPageOrder(QPrinter::FirstPageFirst);
        // Last page first puts document page 3 on sheet 1 and page 2 on sheet 2. The footer is
        // part of the compared text, so the printed pages must also keep their own numbers and the
        // total of the whole document.
        QCOMPARE(pdfPages(part), 2);
        // Each printed page is the document's page of that number.
        QCOMPARE(squeezed(pdfText(part, 1, 1)), squeezed(pdfText(all, 3, 3)));
        QCOMPARE(squeezed(pdfText(part, 2, 2)), squeezed(pdfText(all, 2, 2)));
    }

    void copies_data()
    {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("order");
        // The numbers are document pages in the order expected in the PDF: two copies of pages 1
        // and 2, either set by set or page by page.
        QTest::newRow("collated") << true << QList<int>{1, 2, 1, 2};
        QTest::newRow("not collated") << false << QList<int>{1, 1, 2, 2};
    }

    // Prints pages 1 and 2 twice and checks each sheet against the same page of a plain export, in
    // the order the row gives.
    void copies()
    {
        QFETCH(bool, collate);
        QFETCH(QList<int>, order);
        TextPrinter printer;
        PageSpec spec = testSpec();
        printer.setPageSpec(spec);
        const PrintText text(numberedLines(400));
        const QString all = file(QStringLiteral("all2.pdf"));
        QVERIFY(printer.writePdf(text, all).pages >= 2);

        printer.printer()->setFromTo(1, 2);
        printer.printer()->setCopyCount(2);
        printer.printer()->setCollateCopies(collate);
        const QString out = file(QStringLiteral("copies.pdf"));
        const TextPrinter::Result result = printer.writePdf(text, out);
        printer.printer()->setFromTo(0, 0);
        printer.printer()->setCopyCount(1);
        // Where the engine makes the copies, the PDF holds no repeated pages to count, so the
        // order cannot be checked here.
        if (printer.printer()->supportsMultipleCopies())
            QSKIP("this PDF engine makes the copies itself");
        QCOMPARE(int(result.status), int(TextPrinter::Result::Done));
        QCOMPARE(pdfPages(out), order.size());
        // Sheets count from 1 but the list from 0. For the collated row, i = 2 compares sheet 3
        // with document page 1.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(squeezed(pdfText(out, i + 1, i + 1)), squeezed(pdfText(all, order[i], order[i])));
    }

    void exportAsksBeforeReplacingByAddedSuffix_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no keeps the file") << int(QMessageBox::No) << false;
        QTest::newRow("yes replaces it") << int(QMessageBox::Yes) << true;
    }

    // The file dialog returns "report", which does not exist; the file at stake is report.pdf,
    // which comes about only once the suffix is added. The question must therefore come from the
    // export itself and name the full file.
    void exportAsksBeforeReplacingByAddedSuffix()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QString existing = file(QStringLiteral("report.pdf"));
        {
            // The block closes the file before the export, so "old" is on disk and not in a buffer
            // that could be written over the new PDF later.
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // The replies are queued before the export asks: files answers the file dialog, answers
        // the message box.
        PromptRecorder prompts;
        prompts.files << QStringList{file(QStringLiteral("report"))};
        prompts.answers << QMessageBox::StandardButton(answer);
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(QStringLiteral("本文"));
        const TextPrinter::Result result = printer.exportPdf(text, QStringLiteral("tavrin PDF出力"), QString());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(int(prompts.messages.first().kind), int(Prompt::Question));
        QVERIFY(prompts.messages.first().text.contains(QStringLiteral("report.pdf")));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The old content does not begin with %PDF, so this one comparison covers both rows: a PDF
        // after Yes, the old bytes after No.
        QCOMPARE(bytes.startsWith("%PDF"), replaced);
        QCOMPARE(int(result.status), int(replaced ? TextPrinter::Result::Done : TextPrinter::Result::Cancelled));
        QFile::remove(existing);
    }

    // The counterpart of the test above: the suffix is added here too, but nothing of that name
    // exists, so no message may appear.
    void exportNewFileGetsSuffixWithoutQuestion()
    {
        PromptRecorder prompts;
        prompts.files << QStringList{file(QStringLiteral("fresh"))};
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(QStringLiteral("本文"));
        const TextPrinter::Result result = printer.exportPdf(text, QString(), QString());
        QCOMPARE(int(result.status), int(TextPrinter::Result::Done));
        // The result carries the name really written, with its suffix, not the one typed into the
        // dialog.
        QCOMPARE(result.fileName, file(QStringLiteral("fresh.pdf")));
        QVERIFY(prompts.messages.isEmpty());
        // The export was given a null caption, so the dialog must show the default one.
        QCOMPARE(prompts.fileRequests.first().caption, QStringLiteral("Export PDF"));
        QCOMPARE(prompts.fileRequests.first().filter, QStringLiteral("*.pdf"));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("fresh.pdf"))));
    }

    // No file is queued for the dialog, which stands for the user closing it; the export must
    // report that as Cancelled and not as Failed.
    void exportCancelledWritesNothing()
    {
        PromptRecorder prompts;
        TextPrinter printer;
        const PrintText text(QStringLiteral("本文"));
        QCOMPARE(int(printer.exportPdf(text, QString(), QString()).status), int(TextPrinter::Result::Cancelled));
    }

    // The folders in the path do not exist and the export is not to make them. The message must
    // name the file, so the user can tell which export failed.
    void unwritablePathIsReported()
    {
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(QStringLiteral("本文"));
        const TextPrinter::Result result = printer.writePdf(text, file(QStringLiteral("no/such/folder/x.pdf")));
        QCOMPARE(int(result.status), int(TextPrinter::Result::Failed));
        QVERIFY(result.message.contains(QStringLiteral("x.pdf")));
    }

    // Margins are checked twice. setPageSpec drops a single margin that is out of bounds, while a
    // pair that passes there but leaves too little room between them makes writePdf fail.
    void marginsTooLargeAreReported()
    {
        TextPrinter printer;
        PageSpec spec = testSpec();
        spec.leftMargin = 150;
        spec.rightMargin = 150;
        printer.setPageSpec(spec);
        // Out-of-bound margins become 0, so the page still prints.
        QCOMPARE(printer.pageSpec().leftMargin, 0.0);
        // Each margin stays just under half the paper and so is kept, but together they leave 1
        // mm: on paper 210 mm wide, 210 - 2 * 104.5.
        spec.leftMargin = spec.rightMargin = printer.printer()->paperRect(QPrinter::Millimeter).width() / 2 - 0.5;
        printer.setPageSpec(spec);
        const PrintText text(QStringLiteral("本文"));
        const TextPrinter::Result result = printer.writePdf(text, file(QStringLiteral("narrow.pdf")));
        QCOMPARE(int(result.status), int(TextPrinter::Result::Failed));
        // The message must speak of the margins, so that the user knows what to change.
        QVERIFY(result.message.contains(QStringLiteral("余白")));
    }

    // A font too large for the page is refused before anything is
    // written: the PDF of an earlier export stays as it was, and no blank
    // PDF takes its place. At the largest sizes the font engine draws
    // nothing and measures nothing, which must not pass for room.
    void fontWithoutRoomKeepsThePreviousPdf_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("margins");
        QTest::newRow("wider than the column") << 200.0 << 40.0;
        QTest::newRow("beyond what the font engine draws") << 100000.0 << 10.0;
    }
    void fontWithoutRoomKeepsThePreviousPdf()
    {
        QFETCH(double, points);
        QFETCH(double, margins);
        // A folder for each row, so the listing at the end shows only what this export left.
        const QString folder = file(QStringLiteral("large-font-%1").arg(points));
        const QString out = folder + QStringLiteral("/o.pdf");
        const QByteArray previous("%PDF-1.4 the earlier export\n");
        QVERIFY(writeFile(out, previous));
        TextPrinter printer;
        PageSpec spec = testSpec();
        spec.font.setPointSizeF(points);
        spec.leftMargin = spec.rightMargin = margins;
        printer.setPageSpec(spec);
        const PrintText text(numberedLines(300));
        const TextPrinter::Result result = printer.writePdf(text, out);
        QCOMPARE(int(result.status), int(TextPrinter::Result::Failed));
        QVERIFY2(result.message.contains(QStringLiteral("フォント")), qPrintable(result.message));
        QVERIFY(result.message.contains(QStringLiteral("o.pdf")));
        // Compared byte for byte: a file emptied and written again with a blank page would still
        // be a PDF.
        QCOMPARE(readFile(out), previous);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("o.pdf")});
    }

    // A write cut short by the file-size limit (a full disk alike) fails
    // with its reason and leaves the earlier PDF whole, without a staged
    // file beside it.
    void exportBeyondTheFileSizeLimitKeepsThePreviousPdf()
    {
        // Going over the limit raises a signal that ends the process by default. With the signal
        // ignored the write fails with an error instead, which is the case under test, so this
        // must come before the limit is lowered.
        Platform::ignoreFileSizeSignal();
        const QString folder = file(QStringLiteral("limited"));
        const QString out = folder + QStringLiteral("/o.pdf");
        const QByteArray previous("%PDF-1.4 the earlier export\n");
        QVERIFY(writeFile(out, previous));
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(numberedLines(300));

        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit goes down. The hard limit stays, so the process may raise the soft
        // one again without privileges.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const TextPrinter::Result result = printer.writePdf(text, out);
        // The limit is lifted before any result is checked: a failing check returns from the test
        // at once and would leave the limit in force for the tests after it and for the tools they
        // start.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QCOMPARE(int(result.status), int(TextPrinter::Result::Failed));
        // The reason itself is asked for, file size over the limit, and not just some failure.
        QVERIFY2(result.message.contains(QStringLiteral("ファイルの大きさが上限を超えました")), qPrintable(result.message));
        QCOMPARE(readFile(out), previous);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("o.pdf")});
        // Without the limit the same export replaces the file.
        const TextPrinter::Result replaced = printer.writePdf(text, out);
        QCOMPARE(int(replaced.status), int(TextPrinter::Result::Done));
        QCOMPARE(pdfPages(out), replaced.pages);
        // The last line of the text is there, so the PDF is complete and not merely readable.
        QVERIFY(squeezed(pdfText(out)).contains(squeezed(QStringLiteral("第300行　日本語の本文です。"))));
    }

    // Every kind of thing an export may be pointed at. A link is written
    // through to its target, as a document save does, and stays a link; an
    // existing file keeps its mode (and owner); a folder or a FIFO is
    // refused with a message naming it, and a FIFO is never opened.
    void exportTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");  // empty: written
        const QString notRegular = QStringLiteral("通常のファイルではありません");
        QTest::newRow("new file") << "new" << QString();
        QTest::newRow("existing PDF") << "existing" << QString();
        QTest::newRow("link to an existing PDF") << "link" << QString();
        QTest::newRow("link to a link to an existing PDF") << "chain" << QString();
        QTest::newRow("dangling link") << "dangling" << QString();
        QTest::newRow("FIFO") << "fifo" << notRegular;
        QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
        QTest::newRow("socket") << "socket" << notRegular;
        QTest::newRow("link to a device") << "link to device" << notRegular;
        // The expected text comes from the same function that describes errors for saving, so the
        // test does not repeat its wording.
        QTest::newRow("loop of links") << "loop" << StagedFile::describeError(ELOOP);
        QTest::newRow("folder") << "folder" << QStringLiteral("同じ名前のフォルダがあります");
    }

    // Runs in three steps: build the target named by kind, note what the folders hold, then
    // export. A refused target must leave those notes true; a written one must hold the new PDF at
    // the place where the links end, with nothing else changed.
    void exportTargets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        // The row's name, with spaces turned into hyphens, gives each row a folder of its own.
        const QString folder = file(QStringLiteral("targets-") + QString(QTest::currentDataTag()).replace(' ', '-'));
        // The folder real exists in every row, so a dangling link lacks only its target file and
        // the export can create it.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/real")));
        const QString out = folder + QStringLiteral("/out.pdf");
        const QString real = folder + QStringLiteral("/real/target.pdf");
        const QByteArray previous("%PDF-1.4 the earlier export\n");
        // A relative link is resolved from the folder that holds the link, not from the working
        // directory, so this text suits any link placed directly in folder.
        const QByteArray relativeReal = "real/target.pdf";
        // Set only in the two FIFO rows and kept until the function ends, so the guard is still
        // there for the check after the export.
        std::unique_ptr<FifoGuard> fifo;
        QString written = out;  // the file that gets the PDF
        if (kind == QStringLiteral("existing")) {
            QVERIFY(writeFile(out, previous));
            // An uncommon mode, so a file created anew with default permissions would be noticed
            // below.
            QCOMPARE(::chmod(QFile::encodeName(out).constData(), 0640), 0);
            // Only root may give a file away, so the owner is changed, and checked later, only
            // when the test runs as root.
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(out).constData(), 65534, 65534), 0);
        } else if (kind == QStringLiteral("link") || kind == QStringLiteral("chain")) {
            QVERIFY(writeFile(real, previous));
            QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
            if (kind == QStringLiteral("chain")) {
                // The chain is out.pdf to middle.pdf to real/target.pdf: following only the first
                // link would replace middle.pdf.
                QCOMPARE(::symlink(relativeReal.constData(), QFile::encodeName(folder + QStringLiteral("/middle.pdf")).constData()), 0);
                QCOMPARE(::symlink("middle.pdf", QFile::encodeName(out).constData()), 0);
            } else {
                QCOMPARE(::symlink(relativeReal.constData(), QFile::encodeName(out).constData()), 0);
            }
            written = real;
        } else if (kind == QStringLiteral("dangling")) {
            QCOMPARE(::symlink(relativeReal.constData(), QFile::encodeName(out).constData()), 0);
            // Nothing exists at this path yet; the export has to create it and keep the link.
            written = real;
        } else if (kind == QStringLiteral("fifo")) {
            fifo.reset(new FifoGuard(out));
            QVERIFY(fifo->made());
        } else if (kind == QStringLiteral("link to fifo")) {
            fifo.reset(new FifoGuard(real));
            QVERIFY(fifo->made());
            QCOMPARE(::symlink(relativeReal.constData(), QFile::encodeName(out).constData()), 0);
        } else if (kind == QStringLiteral("socket")) {
            QVERIFY(makeSocket(out));
        } else if (kind == QStringLiteral("link to device")) {
            // A device of the null kind, made here so that a fault replaces
            // nothing of the system's.
            if (::mknod(QFile::encodeName(real).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device can be made here");
            QCOMPARE(::symlink(relativeReal.constData(), QFile::encodeName(out).constData()), 0);
        } else if (kind == QStringLiteral("loop")) {
            // out.pdf points to loop.pdf and loop.pdf back to out.pdf, so resolving either name
            // ends in ELOOP. A link can be made before its target exists, so the order does not
            // matter.
            QCOMPARE(::symlink("loop.pdf", QFile::encodeName(out).constData()), 0);
            QCOMPARE(::symlink("out.pdf", QFile::encodeName(folder + QStringLiteral("/loop.pdf")).constData()), 0);
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(out));
        }
        // Taken after the target is built and before the export; later notes would already include
        // what the export did.
        const QStringList before = entries(folder);
        const QStringList beforeReal = entries(folder + QStringLiteral("/real"));
        const mode_t outKind = kindOf(out);
        const mode_t realKind = kindOf(real);

        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const TextPrinter::Result result = printer.writePdf(PrintText(QStringLiteral("本文\n")), out);

        if (!refusal.isEmpty()) {
            QCOMPARE(int(result.status), int(TextPrinter::Result::Failed));
            QVERIFY2(result.message.contains(refusal), qPrintable(result.message));
            // The message names the path the user chose, not the target behind a link.
            QVERIFY2(result.message.contains(out), qPrintable(result.message));
            // A plain open of a FIFO blocks until the other end is opened, so the guard is asked
            // whether the export got stuck there.
            if (fifo)
                QVERIFY2(!fifo->finish(), "the export waited on the FIFO");
            // Everything holds what it held: no file in the place of the
            // FIFO, socket, device, link or folder.
            QCOMPARE(kindOf(out), outKind);
            QCOMPARE(kindOf(real), realKind);
            QCOMPARE(entries(folder), before);
            QCOMPARE(entries(folder + QStringLiteral("/real")), beforeReal);
            return;
        }
        QVERIFY2(result.status == TextPrinter::Result::Done, qPrintable(result.message));
        QVERIFY(readFile(written).startsWith("%PDF-"));
        // The earlier content begins with %PDF- as well, so the check above alone would pass on an
        // untouched file.
        QVERIFY(readFile(written) != previous);
        QCOMPARE(pdfPages(written), 1);
        // Nothing beside the PDF: no staged file, no replaced link.
        QStringList expected = before;
        // A name not listed before must now be there, and it is the only entry that may be added.
        if (!expected.contains(QStringLiteral("out.pdf")))
            expected << QStringLiteral("out.pdf");
        expected.sort();
        QCOMPARE(entries(folder), expected);
        // For links, the staged file could also have been left beside the target, so that folder
        // is checked too.
        if (written != out) {
            QVERIFY(QFileInfo(out).isSymLink());
            QCOMPARE(entries(folder + QStringLiteral("/real")), QStringList{QStringLiteral("target.pdf")});
        }
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(written).constData(), &st), 0);
        // In these two rows the export made the file, so there is no earlier mode to keep. The
        // mask leaves the permission bits and drops the file type.
        if (kind != QStringLiteral("new") && kind != QStringLiteral("dangling"))
            QCOMPARE(int(st.st_mode & 07777), 0640);
        if (kind == QStringLiteral("existing") && ::geteuid() == 0)
            QCOMPARE(int(st.st_uid), 65534);
    }

    // An export killed at any of its steps leaves the name holding the
    // earlier PDF or the new one, whole.
    void anExportKilledAtAnyStepKeepsTheOldOrTheNewPdf()
    {
        const QByteArray previous("%PDF-1.4 the earlier export\n");
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const PrintText text(QStringLiteral("本文\n"));
        int run = 0;
        QString out;
        const auto prepare = [&] {
            // Each run counts up to a new folder (killed-1, killed-2 and so on), so what a killed
            // run left behind cannot affect the next. out is shared by reference, so save and
            // check use the folder prepared last.
            out = file(QStringLiteral("killed-%1/o.pdf").arg(++run));
            QVERIFY(writeFile(out, previous));
        };
        const auto save = [&] { return printer.writePdf(text, out).status == TextPrinter::Result::Done; };
        const auto check = [&](bool killed) {
            const QByteArray now = readFile(out);
            // The earlier PDF is acceptable only after a kill. A run that finished must have
            // replaced it, and falls through to the checks below.
            if (now == previous && killed)
                return;
            QVERIFY2(now.startsWith("%PDF-") && now != previous, now.left(40).constData());
            // The opening bytes would also be right in a PDF cut short; that pdfinfo finds its
            // page shows that the end was written too.
            QCOMPARE(pdfPages(out), 1);
        };
        const int killed = killAtEveryStep(prepare, save, check);
        // Without a single kill the checks would have seen only ordinary exports, and the test
        // would prove nothing.
        QVERIFY(killed > 0);
    }

    // An export onto a file with other names (hard links) gives this name a
    // new file; the other names keep the earlier one. It asks first, as a
    // document save does; No leaves every name as it was.
    void exportOntoAHardLinkedFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the file") << int(QMessageBox::No);
        QTest::newRow("yes writes it") << int(QMessageBox::Yes);
    }

    // Gives one file two names, exports onto one of them and answers the question by row. The
    // other name must keep the earlier bytes whatever the answer.
    void exportOntoAHardLinkedFileAsks()
    {
        QFETCH(int, answer);
        const QString folder = file(QStringLiteral("linked-%1").arg(answer));
        const QString out = folder + QStringLiteral("/report.pdf");
        const QString other = folder + QStringLiteral("/other.pdf");
        const QByteArray previous("%PDF-1.4 the earlier export\n");
        QVERIFY(writeFile(out, previous));
        // Both names now lead to the same file, so writing into it in place would change other.pdf
        // as well.
        QCOMPARE(::link(QFile::encodeName(out).constData(), QFile::encodeName(other).constData()), 0);
        PromptRecorder prompts;
        prompts.files << QStringList{out};
        prompts.answers << QMessageBox::StandardButton(answer);
        TextPrinter printer;
        printer.setPageSpec(testSpec());
        const TextPrinter::Result result =
            printer.exportPdf(PrintText(QStringLiteral("本文")), QStringLiteral("tavrin PDF出力"), QString());
        // One question only: the hard link is asked about, with no second message about replacing
        // the file.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(int(prompts.messages.first().kind), int(Prompt::Question));
        // No is the default button, so pressing Enter without reading changes nothing.
        QCOMPARE(prompts.messages.first().defaultButton, QMessageBox::No);
        QVERIFY2(prompts.messages.first().text.contains(QStringLiteral("ハードリンク")), qPrintable(prompts.messages.first().text));
        QVERIFY(prompts.messages.first().text.contains(out));
        QCOMPARE(readFile(other), previous);
        if (answer == QMessageBox::Yes) {
            QCOMPARE(int(result.status), int(TextPrinter::Result::Done));
            QVERIFY(readFile(out).startsWith("%PDF-"));
            QVERIFY(readFile(out) != previous);
        } else {
            QCOMPARE(int(result.status), int(TextPrinter::Result::Cancelled));
            QCOMPARE(readFile(out), previous);
        }
        // Exactly the two names remain after either answer, so no staged file is left over.
        QCOMPARE(entries(folder), (QStringList{QStringLiteral("other.pdf"), QStringLiteral("report.pdf")}));
    }

    // The values are measured against A4, 210 by 297 mm. One that is out of bounds is stored as 0,
    // not cut down to the largest allowed.
    void setterBounds_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("top 0") << "top" << 0.0 << 0.0;
        QTest::newRow("top negative") << "top" << -3.0 << 0.0;
        QTest::newRow("top ordinary") << "top" << 12.0 << 12.0;
        // A quarter of the height is 297 / 4 = 74.25 mm, so 200 is refused.
        QTest::newRow("top beyond a quarter") << "top" << 200.0 << 0.0;
        QTest::newRow("left ordinary") << "left" << 20.0 << 20.0;
        // Half the width is 105 mm, so 150 is refused.
        QTest::newRow("left half the paper") << "left" << 150.0 << 0.0;
        QTest::newRow("header eighth") << "header" << 10.0 << 10.0;
        // An eighth of the height is 37.125 mm: 80 is beyond it, while the 10 of the row above is
        // kept.
        QTest::newRow("header too high") << "header" << 80.0 << 0.0;
        QTest::newRow("rule 0") << "rule" << 0.0 << 0.0;
        QTest::newRow("rule") << "rule" << 0.5 << 0.5;
    }

    void setterBounds()
    {
        QFETCH(QString, which);
        QFETCH(double, value);
        QFETCH(double, stored);
        TextPrinter printer;
        // The bounds depend on the paper, so the size is fixed before a setter is called; the
        // default size could differ between systems.
        printer.printer()->setPageSize(QPageSize(QPageSize::A4));
        if (which == QLatin1String("top")) {
            printer.setTopMargin(value);
            QCOMPARE(printer.pageSpec().topMargin, stored);
        } else if (which == QLatin1String("left")) {
            printer.setLeftMargin(value);
            QCOMPARE(printer.pageSpec().leftMargin, stored);
        } else if (which == QLatin1String("header")) {
            printer.setHeaderSize(value);
            QCOMPARE(printer.pageSpec().headerSize, stored);
        } else {
            printer.setHeaderRule(value);
            QCOMPARE(printer.pageSpec().headerRule, stored);
        }
    }
};

QTEST_MAIN(TestTextPrinter)
#include "tst_textprinter.moc"

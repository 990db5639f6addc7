#pragma once

// A window's printer: puts a text on paper, into the print preview or into
// a PDF file with the page layout of PageLayout. It owns the window's
// QPrinter, so the paper, orientation and printer chosen in its dialogs
// stay for the window's life. It runs the dialogs that an output needs (the
// print dialog, the preview, the PDF file name and the question before a
// file that the added ".pdf" names is replaced) but reports no outcome:
// every output returns its result, a failure with its message, and the
// window shows it.

#include "core/settings/documentwriter.h"
#include "print/pagegeometry.h"
#include "print/printtext.h"

#include <QObject>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QRectF;
class QWidget;

class TextPrinter : public QObject
{
    Q_OBJECT

public:
    struct Result {
        enum Status { Done, Cancelled, Failed };
        Status status = Cancelled;
        QString message;  // Japanese, for Failed
        QString fileName;  // the PDF written
        int pages = 0;
    };

    explicit TextPrinter(QObject* parent = nullptr);
    ~TextPrinter() override;

    QPrinter* printer() const { return m_printer; }

    // Margins between 0 and half the paper's width (left, right) or a
    // quarter of its height (top, bottom), exclusive; band heights up to an
    // eighth of the paper's height; rules above 0. Anything else is 0.
    void setLeftMargin(double mm);
    void setRightMargin(double mm);
    void setTopMargin(double mm);
    void setBottomMargin(double mm);
    void setHeaderSize(double mm);
    void setFooterSize(double mm);
    void setHeaderRule(double points);
    void setFooterRule(double points);
    void setHeaderText(const QString& html) { m_spec.headerText = html; }
    void setFooterText(const QString& html) { m_spec.footerText = html; }
    void setDateFormat(const QString& format) { m_spec.dateFormat = format; }
    void setFilePath(const QString& path) { m_spec.filePath = path; }
    // Everything at once, through the setters' bounds.
    void setPageSpec(const PageSpec& spec);
    const PageSpec& pageSpec() const { return m_spec; }

    // Told the share of the pagination done, in percent.
    void setProgress(std::function<void(int percent)> progress) { m_progress = std::move(progress); }

    // The modal print preview.
    Result preview(const PrintText& text, const QString& caption);
    // The print dialog, then printing when it is accepted.
    Result printDocument(const PrintText& text, const QString& caption);
    // Asks for a PDF file name unless fileName names an existing file, and
    // writes the PDF. A name without suffix gets ".pdf"; when that names an
    // existing file the user is asked before it is replaced. The file is
    // then written with a document save's questions (a read-only file, other
    // hard links); a No to one is Cancelled.
    Result exportPdf(const PrintText& text, const QString& caption, const QString& fileName);
    // Writes the PDF to path through save, as a document is saved: a
    // symbolic link is written through to its target, an existing file keeps
    // its owner and mode, and a folder, FIFO or device is refused. The file
    // is replaced only by a complete PDF. The default save answers the
    // questions No: a read-only file or one with other hard links stays.
    Result writePdf(const PrintText& text, const QString& path,
        const DocumentWriter::FileSave& save = DocumentWriter::unasked());

private slots:
    // Prints the current text on the printer: the page range, order and
    // copies of the printer's settings.
    void print(QPrinter* printer);

private:
    Result run(const PrintText& text, QPrinter* printer);
    // Lays out and paints the current text on device, whose paper is paper
    // in its pixels. printer: the printer being printed on, whose state can
    // stop the run; null for a PDF, whose failures name pdfTarget.
    void paint(QPagedPaintDevice* device, const QRectF& paper, QPrinter* printer, const QString& pdfTarget);
    static QString pdfFailure(const QString& target, const QString& why);
    QSizeF paperMm() const;

    QWidget* m_parent = nullptr;
    QPrinter* m_printer = nullptr;
    const PrintText* m_text = nullptr;  // during one output
    Result m_last;
    PageSpec m_spec;
    std::function<void(int)> m_progress;
};

#pragma once

// Builds the document of a large text on a thread of its own, so that a
// file opened into a new tab never has the GUI thread insert its text. The
// document comes without a layout and with undo off, as QTextDocument builds
// fastest; TextEdit::AdoptDocument makes it an editor's.
//
// One builder per text: connect progress() and finished() (both queued into
// the builder's thread), start() it, and take the document once it has
// finished. A document nobody took goes with the builder.

#include <QString>
#include <QThread>

#include <functional>

class QTextDocument;

class DocumentBuilder : public QThread
{
    Q_OBJECT

public:
    explicit DocumentBuilder(const QString& text);
    ~DocumentBuilder() override;

    // The built document, once finished; the caller owns it. Null before
    // that, and once taken.
    QTextDocument* TakeDocument();

    // Builds on the calling thread; progress gets the percentage of the
    // text inserted each time it grows. The document belongs to that thread.
    static QTextDocument* Build(const QString& text, const std::function<void(int percent)>& progress);

signals:
    void progress(int percent);

protected:
    void run() override;

private:
    const QString m_text;
    QTextDocument* m_document = nullptr;
};

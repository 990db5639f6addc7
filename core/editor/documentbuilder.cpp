#include "core/editor/documentbuilder.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Pieces of about this many characters are inserted at a time, each ending
// after a line feed, so that a CR LF pair is never cut.
constexpr int PieceSize = 1 << 20;

}  // namespace

DocumentBuilder::DocumentBuilder(const QString& text)
    : QThread(nullptr)
    , m_text(text)
{
}

DocumentBuilder::~DocumentBuilder()
{
    delete m_document;
}

QTextDocument* DocumentBuilder::TakeDocument()
{
    QTextDocument* document = m_document;
    m_document = nullptr;
    return document;
}

QTextDocument* DocumentBuilder::Build(const QString& text, const std::function<void(int percent)>& progress)
{
    auto* document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    int reported = -1;
    for (int from = 0; from < text.size();) {
        int to = from + PieceSize;
        if (to < text.size()) {
            const int lineFeed = text.indexOf(QLatin1Char('\n'), to);
            to = lineFeed < 0 ? text.size() : lineFeed + 1;
        } else {
            to = text.size();
        }
        cursor.insertText(text.mid(from, to - from));
        from = to;
        const int percent = int(qint64(from) * 100 / text.size());
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    return document;
}

void DocumentBuilder::run()
{
    QTextDocument* document = Build(m_text, [this](int percent) { emit progress(percent); });
    // Handed to the thread that takes it.
    document->moveToThread(thread());
    m_document = document;
}

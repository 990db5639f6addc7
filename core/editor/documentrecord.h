#pragma once

// The record of one document: its file, format, attributes and times,
// read-only state and edit lock, language, the extraction view, and which
// of its changes are edits made in one of its views. It lives on the
// document's QTextDocument, so every view of the document (the two editors
// of a split tab) reads and writes one record.

#include "core/text/filestamp.h"
#include "core/text/linebreaktally.h"
#include "core/text/textformat.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTextDocument;
class TextEdit;

// What the load of a document's file found and the user has not been shown
// yet: the document's tab tells it when it is first the current tab. While
// line breaks of several kinds are untold, a save that would make them one
// kind asks first.
struct UntoldLoadFindings {
    qint64 undecodedBytes = 0;  // bytes of the file that stand as U+FFFD
    std::optional<LineBreakTally> mixedLineBreaks;  // the file's breaks, when of more than one kind
    std::optional<int> highlightOffAboveMb;  // highlighting is off for the size: the limit in MB
};

class DocumentRecord : public QObject
{
    Q_OBJECT

public:
    // The record of a document, made on first use.
    static DocumentRecord* Of(QTextDocument* document);

    QString fileName;
    FileStamp fileStamp;  // the file when the document was loaded or last saved
    // The file on disk as it was when the user last answered a save's
    // question about another program's change: the focus check does not ask
    // about that same change again.
    FileStamp answeredChange;
    TextFormat format{Codeset::Default, LineBreak::CR};
    qint64 undecodedBytes = 0;  // bytes of the file that stand as U+FFFD in the text
    UntoldLoadFindings untold;
    int fileAttribute = 0;  // bit 1: read-only
    QString suffix;
    QString languageName;
    bool languageActive = false;  // the language was applied to the highlighter
    bool editLock = false;
    // The extraction view hides lines of the document, so every view of it
    // shows them hidden: the view is the document's, not one editor's.
    bool extractionView = false;

    // The editors that show the document, for state every view applies
    // (read-only, colours).
    void AddView(TextEdit* view);
    QList<TextEdit*> Views() const;

    // The record goes with the text when a view takes a newly built
    // document in place of this one.
    void MoveTo(QTextDocument* document);

    // Edits: the changes of the document's characters, counted, so that a
    // view can tell an edit from a change that only colours the text or
    // attaches a view, which the document reports as a change too. Filling
    // the document from its file changes characters but is no edit.
    quint64 Edits() const { return edits; }

    // Sets one of the record's flags for its lifetime, then puts back what
    // it was.
    class FlagScope
    {
    public:
        FlagScope(DocumentRecord* record, bool DocumentRecord::*flag);
        ~FlagScope();
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;

    private:
        QPointer<DocumentRecord> record;
        bool DocumentRecord::*flag;
        bool was;
    };
    class Filling : public FlagScope
    {
    public:
        explicit Filling(DocumentRecord* record) : FlagScope(record, &DocumentRecord::filling) {}
    };

    // Reshaping: the text a reshaping command gives is in its shape, so the
    // automatic reshaping leaves the command's edit alone.
    bool Reshaping() const { return reshaping; }
    class Reshape : public FlagScope
    {
    public:
        explicit Reshape(DocumentRecord* record) : FlagScope(record, &DocumentRecord::reshaping) {}
    };

    // The view an edit is made in: the view handling the user's input (a
    // key, the input method, a paste) while it does, else the view with the
    // keyboard focus, else the first view, the tab's main editor: the
    // editor that the window's commands act on.
    TextEdit* EditingView() const;
    class Input
    {
    public:
        Input(DocumentRecord* record, TextEdit* view);
        ~Input();
        Input(const Input&) = delete;
        Input& operator=(const Input&) = delete;

    private:
        QPointer<DocumentRecord> record;
        QPointer<TextEdit> outer;
    };

private:
    explicit DocumentRecord(QTextDocument* document);
    void Watch(QTextDocument* document);

    QList<QPointer<TextEdit>> views;
    quint64 edits = 0;
    bool filling = false;
    bool reshaping = false;
    QPointer<TextEdit> inputView;
};

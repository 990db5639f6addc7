#include "core/editor/documentrecord.h"

#include "core/editor/textedit.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Whether a change that the document reports changed its characters. A
// colour pass (a highlighter attached, detached or run again) is reported
// too, as the change of as many characters as there were. A change of
// characters that keeps their number marks the blocks it edits with the
// document's revision, which every change, a colour pass too, moves on.
bool changesCharacters(const QTextDocument* document, int position, int removed, int added)
{
    if (removed != added)
        return true;
    for (QTextBlock block = document->findBlock(position); block.isValid() && block.position() <= position + added;
         block = block.next()) {
        if (block.revision() == document->revision())
            return true;
    }
    return false;
}

}  // namespace

DocumentRecord::DocumentRecord(QTextDocument* document)
    : QObject(document)
{
    Watch(document);
}

DocumentRecord* DocumentRecord::Of(QTextDocument* document)
{
    if (auto* record = document->findChild<DocumentRecord*>(QString(), Qt::FindDirectChildrenOnly))
        return record;
    return new DocumentRecord(document);
}

void DocumentRecord::AddView(TextEdit* view)
{
    for (const QPointer<TextEdit>& v : views) {
        if (v == view)
            return;
    }
    views << view;
}

QList<TextEdit*> DocumentRecord::Views() const
{
    QList<TextEdit*> shown;
    for (const QPointer<TextEdit>& v : views) {
        // A view may have moved on to another document.
        if (v && v->document() == parent())
            shown << v.data();
    }
    return shown;
}

void DocumentRecord::MoveTo(QTextDocument* document)
{
    if (auto* old = qobject_cast<QTextDocument*>(parent()))
        disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    setParent(document);
    Watch(document);
}

void DocumentRecord::Watch(QTextDocument* document)
{
    // Attaching a view or laying the text out reports a changed document
    // without a change of its contents.
    connect(document, &QTextDocument::contentsChange, this, [this, document](int position, int removed, int added) {
        if (!filling && changesCharacters(document, position, removed, added))
            ++edits;
    });
}

DocumentRecord::FlagScope::FlagScope(DocumentRecord* record, bool DocumentRecord::*flag)
    : record(record), flag(flag), was(record->*flag)
{
    record->*flag = true;
}

DocumentRecord::FlagScope::~FlagScope()
{
    if (record)
        record->*flag = was;
}

TextEdit* DocumentRecord::EditingView() const
{
    const QList<TextEdit*> shown = Views();
    if (inputView && shown.contains(inputView.data()))
        return inputView.data();
    for (TextEdit* view : shown) {
        if (view->hasFocus())
            return view;
    }
    return shown.value(0);
}

DocumentRecord::Input::Input(DocumentRecord* record, TextEdit* view) : record(record), outer(record->inputView)
{
    record->inputView = view;
}

DocumentRecord::Input::~Input()
{
    if (record)
        record->inputView = outer;
}

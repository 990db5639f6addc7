#include "core/editor/documentrecord.h"

#include "core/editor/textedit.h"

#include <QTextDocument>

DocumentRecord::DocumentRecord(QTextDocument* document)
    : QObject(document)
{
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

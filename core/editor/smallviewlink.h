#pragma once

class QObject;
class QTextDocument;

// What an editor asks of the small view attached to it. The small view
// implements it.
class SmallViewLink
{
public:
    virtual ~SmallViewLink() = default;

    // Replaces the view's text with the plain text of the document.
    virtual void CopyText(QTextDocument* document) = 0;

    // The view as an object: column mode connects its area signal
    // ColsAreaChanged(int,int) to the view's slotColsAreaChanged(int,int).
    virtual QObject* ViewObject() = 0;
};

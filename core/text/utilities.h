#pragma once

// Small helpers shared by both programs: paths, regular-expression escaping,
// history lists and combo boxes. Everything but setComboItems is reentrant
// and may be called from worker threads.

#include <QString>
#include <QStringList>

class QComboBox;

// Splits a path at its last "/" (a trailing "/" is not taken as the
// separator): folder = the path up to and including that "/", name = the
// rest without a trailing "/". A path without "/" leaves both unchanged.
// Paths use "/" only; a backslash is an ordinary file-name character.
void splitPath(QString path, QString& folder, QString& name);

// Escapes text in place so that it matches itself literally as a QRegExp
// (or QRegularExpression) pattern: each of ( ) [ ] { } ^ . $ * + ? | and
// the backslash gets a backslash in front.
void escapeRegExp(QString& text);

// Removes all items of the combo box and inserts the list in order.
void setComboItems(QComboBox* combo, const QStringList& items);

// Pushes text onto a history list: a blank text changes nothing; otherwise
// the text goes first, later duplicates are removed, and when the list is
// then longer than max its last entry is removed.
void addHistory(QStringList& list, QString text, int max);

// Pushes an entry onto a list of named entries (the entry starts with its
// name, followed by data). A blank entry changes nothing. Otherwise the
// first entry that starts with name (compared as plain text) and whose rest
// matches the regular expression tail as a whole (QRegExp syntax,
// case-sensitive) is removed, the entry goes first, and when the list is
// then longer than max its last entry is removed. Example tails: "/;/.+",
// "\\..*".
void addNamedHistory(QStringList& list, const QString& name, const QString& entry, QString tail, int max);

// Creates every missing folder of a "/"-separated path, level by level.
// Returns true when the whole path exists as a folder afterwards.
bool makePath(const QString& path);

#pragma once

// The process-wide keeper of the language definitions: maps a file suffix
// to a language name through the settings group "langlist", reads the
// language's ".lst" file from the program folder's "list/" folder, caches
// the definition by name and reads the file again once it is newer.
// GUI thread only.

#include "core/syntax/languagedef.h"

#include <QList>
#include <QObject>
#include <QStringList>

class LanguageConfig : public QObject
{
    Q_OBJECT

public:
    static LanguageConfig* Instance();

    // The language of a suffix from the settings' "langlist" group: the
    // first name whose "/"-separated suffixes hold it (case-sensitive);
    // empty when none.
    static QString GetLanguageName(const QString& suffix);
    static QString GetLanguageName(const QString& suffix, const QStringList& names, const QStringList& values);

    // The definition of a language (an empty name: the language of the
    // suffix); null when there is no language or its file does not exist.
    // A cached definition is used until the file turns out newer.
    LanguageDefPtr GetLanguage(const QString& suffix, const QString& name);

    // The cached definition of the suffix's language; never reads a file,
    // so a language nobody asked for yet is not found.
    LanguageDefPtr FindBySuffix(const QString& suffix) const;

    // Reads the language file into a new cached definition (an empty one
    // when the file cannot be opened). Always true.
    bool ReadLanguageFile(const QString& name);

    // "list/" + name + ".lst" in the program folder.
    static QString LanguageFilePath(const QString& name);

private:
    LanguageConfig() = default;

    // Parallel lists, same index. A re-read definition is appended at the
    // end; holders of the old one keep it alive through its shared pointer.
    QStringList m_names;
    QList<LanguageDefPtr> m_definitions;
};

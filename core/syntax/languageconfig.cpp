/*
 * Turns a suffix or a language name into a parsed definition held in memory. GetLanguage settles
 * the name, checks that the file exists, then answers from the two parallel lists or has
 * ReadLanguageFile append a new entry. FindBySuffix reads the same lists without changing them, so
 * it depends on an earlier load.
 */
#include "core/syntax/languageconfig.h"

#include "core/syntax/highlightsettings.h"
#include "core/text/regularfile.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QTextCodec>

LanguageConfig* LanguageConfig::Instance()
{
    // Kept until the program ends; the definitions it holds go with it.
    static LanguageConfig* config = new LanguageConfig;
    return config;
}

QString LanguageConfig::GetLanguageName(const QString& suffix)
{
    const HighlightSettings settings = HighlightSettings::Current();
    return GetLanguageName(suffix, settings.langlistNames, settings.langlistValues);
}

QString LanguageConfig::GetLanguageName(const QString& suffix, const QStringList& names, const QStringList& values)
{
    const int count = qMin(names.size(), values.size());
    for (int i = 0; i < count; ++i) {
        // Whole entries are compared: with "cpp/h", the suffix "h" matches but "hp" does not.
        if (values.at(i).split('/').contains(suffix))
            return names.at(i);
    }
    return QString();
}

QString LanguageConfig::LanguageFilePath(const QString& name)
{
    return Platform::programFolder() + "list/" + name + ".lst";
}

LanguageDefPtr LanguageConfig::GetLanguage(const QString& suffix, const QString& name)
{
    const QString language = name.isEmpty() ? GetLanguageName(suffix) : name;
    if (language.isEmpty())
        return nullptr;

    const QFileInfo file(LanguageFilePath(language));
    if (!file.exists())
        return nullptr;

    const int index = m_names.indexOf(language);
    if (index >= 0) {
        if (m_definitions.at(index)->fileTime >= file.lastModified())
            return m_definitions.at(index);
        // Both lists must lose the same index to stay parallel. A stale entry left in place would
        // be found first by indexOf, ahead of the one appended below.
        m_names.removeAt(index);
        m_definitions.removeAt(index);
    }
    ReadLanguageFile(language);
    // ReadLanguageFile appends an entry even when reading fails, so the last one belongs to this
    // language.
    return m_definitions.last();
}

LanguageDefPtr LanguageConfig::FindBySuffix(const QString& suffix) const
{
    const QString language = GetLanguageName(suffix);
    if (language.isEmpty())
        return nullptr;
    const int index = m_names.indexOf(language);
    return index >= 0 ? m_definitions.at(index) : nullptr;
}

bool LanguageConfig::ReadLanguageFile(const QString& name)
{
    const QString path = LanguageFilePath(name);
    // Taken before the read: if the file is changed meanwhile, its newer time makes the next
    // GetLanguage read it again.
    const QDateTime fileTime = QFileInfo(path).lastModified();

    auto def = std::make_shared<LanguageDef>();
    const RegularFile::ReadResult file = RegularFile::read(path, LanguageDef::SizeLimit);
    if (file.refused())
        def->problem = QStringLiteral("言語ファイル ") + file.message();
    if (file.ok()) {
        // Language files are UTF-8; a byte-order mark (also of UTF-16) is
        // honoured and dropped.
        QTextCodec* codec = QTextCodec::codecForUtfText(file.bytes, QTextCodec::codecForName("UTF-8"));
        *def = LanguageDef::Parse(codec->toUnicode(file.bytes));
    }
    // Set after parsing, because the assignment from Parse replaces the whole definition.
    def->fileTime = fileTime;
    def->path = path;

    m_names.append(name);
    m_definitions.append(def);
    return true;
}

/*
 * Turns a mask line into wildcard expressions and tests file names against them: setMask fills the
 * mask list and the invert flag, compile rebuilds the expressions from that list, and match tries
 * them in turn.
 */
#include "search/grep/filenamecheck.h"

FileNameCheck::FileNameCheck(const FileNameCheck& other)
    : m_masks(other.m_masks)
    , m_invert(other.m_invert)
{
    compile();
}

FileNameCheck& FileNameCheck::operator=(const FileNameCheck& other)
{
    m_masks = other.m_masks;
    m_invert = other.m_invert;
    compile();
    return *this;
}

void FileNameCheck::compile()
{
    m_patterns.clear();
    for (const QString& m : qAsConst(m_masks))
        m_patterns.append(QRegExp(m, Qt::CaseInsensitive, QRegExp::Wildcard));
}

void FileNameCheck::setMask(const QString& mask)
{
    QString text = mask.isEmpty() ? QStringLiteral("*.*") : mask;
    // The "^" is looked for before it is removed, so "^*.obj *.lib" leaves out both kinds.
    m_invert = text.contains(QLatin1Char('^'));
    text.remove(QLatin1Char('^'));
    m_masks = text.split(QLatin1Char(' '));
    // "*.*" means every file, names without a dot included.
    if (text.contains(QLatin1String("*.*"))) {
        QString star = text;
        star.replace(QLatin1String("*.*"), QLatin1String("*"));
        m_masks += star.split(QLatin1Char(' '));
    }
    compile();
}

bool FileNameCheck::match(const QString& fileName) const
{
    // Without a mask set there are no expressions, and no name passes.
    if (m_patterns.isEmpty())
        return false;
    bool any = false;
    for (const QRegExp& rx : m_patterns) {
        if (rx.exactMatch(fileName)) {
            any = true;
            break;
        }
    }
    return m_invert ? !any : any;
}

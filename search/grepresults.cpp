/*
 * Works on the text of a grep result one line at a time, in both directions. Router::route takes
 * the lines as they come from the engine and sorts them into three lists, keeping the current
 * file's state in members so that a batch may end between two hits of one file. targetAt goes the
 * other way, from a line in a view back to the file and position it stands for. Both rely on
 * isHitLine to tell hits from everything else.
 */
#include "search/grepresults.h"

#include "search/grep/greppath.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace GrepResults {

QString formatSize(quint64 n)
{
    static const char* const units[] = {"k", "M", "G", "T"};
    if (n < 1000)
        return QString::number(n);
    double value = double(n);
    for (const char* unit : units) {
        // 1234567 is first 1234.567, too large for "k", then 1.234567, which gives "1.2M". The
        // last unit takes whatever is left, however large.
        value /= 1000.0;
        // Rounded to one decimal it must stay below the next unit: 999999 is
        // "1.0M", not "1000.0k".
        if (std::round(value * 10.0) / 10.0 < 1000.0 || unit == units[3])
            return QString::number(value, 'f', 1) + QLatin1String(unit);
    }
    return QString::number(n);
}

bool isHitLine(const QString& line)
{
    // Two fields of blanks and digits, each closed by ":" (a line of every
    // search goes through here, so no pattern is compiled or copied).
    int i = 0;
    for (int field = 0; field < 2; ++field) {
        const int start = i;
        while (i < line.size() && (line.at(i) == QLatin1Char(' ') || (line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9'))))
            ++i;
        // An empty field fails, so a "::" file line is refused at its first character and never
        // counts as a hit.
        if (i == start || i == line.size() || line.at(i) != QLatin1Char(':'))
            return false;
        ++i;
    }
    return true;
}

namespace {

int fieldNumber(const QString& field)
{
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    // isHitLine lets through fields such as blanks alone or "1 2", which toInt refuses; those,
    // zero and overflowing numbers become 1.
    return ok && n > 0 ? n : 1;
}

}  // namespace

Target targetAt(const QTextDocument& document, int blockNumber)
{
    Target target;
    QTextBlock block = document.findBlockByNumber(blockNumber);
    if (!block.isValid())
        return target;
    const QString text = block.text();
    if (text.startsWith(QLatin1String("::"))) {
        target.path = grepPathFromLine(text.mid(2));
        return target;
    }
    if (!isHitLine(text))
        return target;
    const QStringList parts = text.split(QLatin1Char(':'));
    target.line = fieldNumber(parts.at(0));
    target.column = fieldNumber(parts.at(1));
    // Other hits of the same file begin with a blank or a digit, so the walk passes over them up
    // to their file line.
    for (block = block.previous(); block.isValid(); block = block.previous()) {
        const QString above = block.text();
        if (above.startsWith(QLatin1String("::"))) {
            target.path = grepPathFromLine(above.mid(2));
            return target;
        }
        if (!above.isEmpty() && above.at(0).isLetter())
            break;
    }
    // A fresh Target, because the local one already carries the hit's line and column.
    return Target();
}

Language language(const QString& suffixList, const QString& splitext, const QStringList& patterns)
{
    Language lang;
    QStringList parts;
    for (const QString& s : suffixList.split(QLatin1Char('/')))
        parts.append(QStringLiteral("*.") + s);
    lang.mask = parts.join(QLatin1Char(' '));
    // Splitting an empty string would give one empty suffix, and the router would then take files
    // without a suffix for headers.
    if (!splitext.isEmpty())
        lang.headerSuffixes = splitext.split(QLatin1Char('/'));
    lang.functionPatterns = patterns;
    return lang;
}

void Router::setFunctionPatterns(const QStringList& patterns)
{
    m_patterns.clear();
    for (const QString& p : patterns) {
        // An empty pattern would match a hit with empty text and make hasFunctionPatterns true.
        if (!p.isEmpty())
            m_patterns.append(QRegExp(p, Qt::CaseSensitive, QRegExp::RegExp));
    }
}

void Router::reset()
{
    m_inHeaderFile = false;
    m_pendingHeader.clear();
    m_pendingNormal = false;
    m_pendingFunction = false;
}

void Router::route(const QVector<QString>& lines, Output* out)
{
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("::"))) {
            // Set by file lines alone, so what follows a header's file line goes to the header
            // view until the next file line.
            m_inHeaderFile = !m_headerSuffixes.isEmpty()
                && m_headerSuffixes.contains(QFileInfo(grepPathFromLine(line.mid(2))).suffix(), Qt::CaseInsensitive);
        }
        if (m_inHeaderFile) {
            out->header.append(line);
            continue;
        }
        if (!isHitLine(line)) {
            // Held back until a hit needs it: a file whose hits all match function patterns leaves
            // no file line in the normal view.
            m_pendingHeader = line;
            m_pendingNormal = true;
            m_pendingFunction = true;
            continue;
        }
        // The text starts after the second colon, so later ones stay in it: "   12:    5:a::b"
        // gives "a::b". isHitLine has made sure that both colons exist.
        const int second = line.indexOf(QLatin1Char(':'), line.indexOf(QLatin1Char(':')) + 1);
        const QString text = line.mid(second + 1);
        bool function = false;
        for (QRegExp& re : m_patterns) {
            if (re.exactMatch(text)) {
                function = true;
                break;
            }
        }
        QStringList& view = function ? out->function : out->normal;
        bool& pending = function ? m_pendingFunction : m_pendingNormal;
        // Each view has its own flag. For hits normal, function, normal of one file, the normal
        // view gets the file line and two hits, the function view the file line and one.
        if (pending) {
            view.append(m_pendingHeader);
            pending = false;
        }
        view.append(line);
    }
}

}  // namespace GrepResults

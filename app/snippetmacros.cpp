/*
 * Fills the placeholders of a snippet in three passes: the first date token, then the first time
 * token, then the file macros. Each pass works on the result of the one before, so text that a
 * date format yields is scanned again by the later ones. The file macros come last, so no pass
 * looks into an inserted name or path.
 */
#include "app/snippetmacros.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Replaces the first token that opens with head, and its repeats, by the
// value its format gives.
template <typename Format>
QString replaceToken(QString text, const QString& head, Format format)
{
    const int start = text.indexOf(head);
    if (start < 0)
        return text;
    const int close = text.indexOf(QLatin1Char(')'), start + head.size());
    const int end = close < 0 ? text.size() : close + 1;
    const QString token = text.mid(start, end - start);
    // In "%D(yyyy)" start is 0, head has 3 characters and close is 7, so pattern is the 4
    // characters "yyyy".
    const QString pattern = text.mid(start + head.size(), (close < 0 ? text.size() : close) - start - head.size());
    return text.replace(token, format(pattern));
}

}  // namespace

namespace SnippetMacros {

QString expand(const QString& text, const QDateTime& now, const QString& documentPath)
{
    static const char* const dayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
        "Sunday"};
    QString out = replaceToken(text, QStringLiteral("%D("), [&](const QString& format) {
        const QString day = QString::fromLatin1(dayNames[now.date().dayOfWeek() - 1]);
        QString date = now.date().toString(format);
        // The longer mark has to go first: replacing "ww" before it would turn "www" into "Monw".
        date.replace(QLatin1String("www"), day);
        date.replace(QLatin1String("ww"), day.left(3));
        return date;
    });
    out = replaceToken(out, QStringLiteral("%T("), [&](const QString& format) { return now.time().toString(format); });
    return expandFileMacros(out, documentPath);
}

QString expandFileMacros(const QString& text, const QString& documentPath)
{
    const QString name = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).fileName();
    const QString quotedPath = QLatin1Char('"') + QDir::toNativeSeparators(documentPath) + QLatin1Char('"');
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('n') || next == QLatin1Char('f')) {
                out += next == QLatin1Char('n') ? name : quotedPath;
                ++i;
                continue;
            }
        }
        // A "%" before another character, or at the very end, is copied as it stands.
        out += text.at(i);
    }
    return out;
}

}  // namespace SnippetMacros

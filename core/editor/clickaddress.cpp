#include "core/editor/clickaddress.h"

#include <QRegExp>

namespace ClickAddress {
namespace {

// A web address, also one written without its leading "h", or a network
// path of two backslashes, a host and its share. An address ends at a
// blank: text after it is no part of it. A path takes dots and hyphens, so
// a file name keeps its extension.
const QString kPattern = QStringLiteral("(h)?ttp(s)?://([\\w-]+\\.)+[\\w-]+(/[\\w./?%&=-]*)?|\\\\\\\\[\\w/\\\\.-]+");

// smb://host/share/... for "\\host\share\..."; invalid without a host.
QUrl networkPathUrl(const QString& text)
{
    QString path = text.mid(2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = path.indexOf(QLatin1Char('/'));
    const QString host = slash < 0 ? path : path.left(slash);
    if (host.isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("smb"));
    url.setHost(host);
    if (slash >= 0)
        url.setPath(path.mid(slash));
    return url.isValid() ? url : QUrl();
}

}  // namespace

Address At(const QString& line, int position)
{
    Address result;
    if (position < 0 || position > line.size())
        return result;
    QRegExp expression(kPattern);
    int from = 0;
    while (from < line.size()) {
        const int index = expression.indexIn(line, from);
        if (index < 0 || index > position)
            break;
        const int length = expression.matchedLength();
        if (length <= 0)
            break;
        if (position <= index + length) {
            QString text = expression.cap(0);
            QUrl url;
            Kind kind = Kind::Web;
            if (text.startsWith(QLatin1Char('\\'))) {
                kind = Kind::NetworkPath;
                url = networkPathUrl(text);
            } else {
                if (text.startsWith(QLatin1Char('t')))
                    text.prepend(QLatin1Char('h'));
                url = QUrl(text, QUrl::TolerantMode);
            }
            if (!url.isValid())
                return result;
            result.kind = kind;
            result.start = index;
            result.length = length;
            result.text = text;
            result.url = url;
            return result;
        }
        from = index + length;
    }
    return result;
}

}  // namespace ClickAddress

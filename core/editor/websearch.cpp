#include "core/editor/websearch.h"

namespace WebSearch {

QString EncodeQuery(const QString& text)
{
    // Blanks are kept out of the encoding and become "+"; a "+" of the text
    // itself is encoded, so it does not turn into a blank.
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QUrl BuildUrl(const QString& addressTemplate, const QString& text)
{
    if (text.isEmpty())
        return QUrl();
    QString address = addressTemplate.trimmed();
    address.replace(QLatin1String("%1"), EncodeQuery(text));
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

}  // namespace WebSearch

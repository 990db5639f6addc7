#pragma once

// The address of a web search for a piece of text.

#include <QString>
#include <QUrl>

namespace WebSearch {

// The text as one query value: blanks become "+", every other character
// that is not unreserved in a URL is percent-encoded in UTF-8, so "&", "#",
// "%" and "+" in the text stay part of the value.
QString EncodeQuery(const QString& text);

// The address template with every "%1" replaced by the encoded text. An
// empty text, or a template that does not give an http or https address
// with a host, gives an invalid address.
QUrl BuildUrl(const QString& addressTemplate, const QString& text);

}  // namespace WebSearch

#pragma once

// The web address or network path written in a line of text at a given
// position: what a Ctrl+double-click opens.

#include <QString>
#include <QUrl>

namespace ClickAddress {

enum class Kind {
    None,         // no address at the position
    Web,          // http or https (also written without its leading "h")
    NetworkPath,  // "\\host\share\..."
};

struct Address {
    Kind kind = Kind::None;
    int start = -1;  // index of the address in the line
    int length = 0;  // length of the address as written
    QString text;    // as written, with "h" put in front of "ttp://"
    QUrl url;        // what is opened: the web address, or smb://host/share/...
};

// The address whose text holds the position (an index from 0 to the
// line's length; the end of an address counts as on it). Only the given
// line is looked at, so a click never reaches an address elsewhere.
Address At(const QString& line, int position);

}  // namespace ClickAddress

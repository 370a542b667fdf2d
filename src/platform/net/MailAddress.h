#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// E-mail addresses and the header texts made of them.
namespace net {

struct MailAddress {
    QString name;     // display name, may be empty
    QString address;  // local@domain
    bool operator==(const MailAddress&) const = default;
};

// An address list as people type it: entries separated by commas (a ";" is taken
// as a comma too), each "addr", "<addr>", "Name <addr>" or "\"Last, First\" <addr>".
// Blanks around entries are dropped, empty entries skipped. The addresses are
// returned as written: isValidAddress() says whether one can be sent to.
QList<MailAddress> parseAddressList(const QString& text);

// local@domain without blanks, control characters or the characters that would
// break an SMTP command or a header (<>()[],;:"\).
bool isValidAddress(const QString& address);

// A header value: plain when it is printable ASCII, else RFC 2047 encoded words
// (UTF-8, base64). Line breaks become blanks, so no value can start a new header.
QByteArray encodeHeaderText(const QString& text);
// "Name <addr>" for a From/To header (the name quoted or encoded as needed).
QByteArray formatAddress(const MailAddress& a);

} // namespace net

/*
 * Turns typed address lists into name/address pairs, checks addresses for sending, and renders
 * names and free text as header bytes. parseAddressList splits the text on commas or semicolons
 * outside quotes and angle brackets, then hands each piece to parseEntry, which finds the
 * bracketed address and unquotes the name. encodeHeaderText and formatAddress both flatten control
 * characters through singleLine first. They emit plain ASCII when printableAscii allows it, and
 * UTF-8 encoded words otherwise.
 */
#include "platform/net/MailAddress.h"

namespace net {

namespace {

// "\"Last, First\"" -> Last, First
QString unquote(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') {
        QString out;
        const QString inner = s.mid(1, s.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A backslash escapes the next character, so a"b written with an escaped quote inside
            // the quotes yields a"b. A lone backslash at the very end is kept as it is.
            if (inner[i] == u'\\' && i + 1 < inner.size()) ++i;
            out += inner[i];
        }
        return out;
    }
    return s;
}

MailAddress parseEntry(const QString& entry) {
    // the last <...> outside quotes holds the address, what comes before it is the name
    bool quoted = false;
    qsizetype open = -1;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const QChar c = entry[i];
        // Skipping the escaped character keeps an escaped quote from toggling the quote state.
        if (c == u'\\' && quoted) { ++i; continue; }
        if (c == u'"') quoted = !quoted;
        else if (c == u'<' && !quoted) open = i;
    }
    // For "\"A <x>\" <a@b>" the bracket inside the quotes is ignored, so open points at the second
    // one: the name is A <x> and the address is a@b. With no bracket, or no '>' after it, the
    // whole entry becomes the address and the name stays empty.
    if (open >= 0) {
        const qsizetype close = entry.indexOf(u'>', open);
        if (close > open)
            return {unquote(entry.left(open)), entry.mid(open + 1, close - open - 1).trimmed()};
    }
    return {QString(), entry};
}

QString singleLine(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return s;
}

bool printableAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

} // namespace

QList<MailAddress> parseAddressList(const QString& text) {
    QList<MailAddress> out;
    QString entry;
    bool quoted = false, angle = false;
    auto flush = [&] {
        const QString e = entry.trimmed();
        if (!e.isEmpty()) out.append(parseEntry(e));
        entry.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escape pair inside quotes is copied whole, so an escaped quote or comma neither ends
        // the quote nor splits the entry; unquote drops the backslash later.
        if (quoted && c == u'\\' && i + 1 < text.size()) {
            entry += c;
            entry += text[++i];
            continue;
        }
        // A quote inside <...> does not start a quoted part. Characters that change the state are
        // still kept in the entry.
        if (c == u'"' && !angle) quoted = !quoted;
        else if (c == u'<' && !quoted) angle = true;
        else if (c == u'>' && !quoted) angle = false;
        else if ((c == u',' || c == u';') && !quoted && !angle) {
            flush();
            continue;
        }
        entry += c;
    }
    // The last entry has no separator after it. Because flush skips empty pieces, "a@x,,b@y;"
    // gives two entries.
    flush();
    return out;
}

bool isValidAddress(const QString& address) {
    if (address.isEmpty() || address.size() > 254) return false;
    static const QString forbidden = QStringLiteral("<>()[],;:\"\\");
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || forbidden.contains(c)) return false;
    const qsizetype at = address.indexOf(u'@');
    // There must be exactly one '@' with something on both sides, so "@b", "a@" and "a@b@c" all
    // fail.
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1) return false;
    const QString domain = address.mid(at + 1);
    // Only the domain is checked for leading, trailing or doubled dots; the local part is not.
    return !domain.startsWith(u'.') && !domain.endsWith(u'.') && !domain.contains(QStringLiteral(".."));
}

QByteArray encodeHeaderText(const QString& text) {
    const QString s = singleLine(text);
    // Printable text that contains "=?" is still encoded, so a reader cannot mistake it for an
    // encoded word.
    if (printableAscii(s) && !s.contains(QStringLiteral("=?"))) return s.toLatin1();
    // encoded words of at most 45 bytes of UTF-8 (75 characters encoded), never
    // splitting a character; the blanks between them vanish when decoded
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is taken as one unit, so a character outside the BMP always lands in a
        // single word.
        const qsizetype n = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const QByteArray ch = s.mid(i, n).toUtf8();
        i += n;
        // Example: 50 two-byte characters (100 bytes) give chunks of 44, 44 and 12 bytes, because
        // adding 2 to 44 would pass 45.
        if (chunk.size() + ch.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += ch;
    }
    if (!chunk.isEmpty()) words.append(chunk);
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty()) out += ' ';
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray formatAddress(const MailAddress& a) {
    const QByteArray addr = singleLine(a.address).toLatin1();
    const QString name = singleLine(a.name).trimmed();
    if (name.isEmpty()) return addr;
    QByteArray shown;
    // This is the same test encodeHeaderText applies, so such names go out as encoded words and
    // are never quoted.
    if (!printableAscii(name) || name.contains(QStringLiteral("=?"))) {
        shown = encodeHeaderText(name);
    } else {
        static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
        bool needsQuotes = false;
        // Example: "Doe, John" contains a comma and becomes "\"Doe, John\" <addr>", while "John
        // Doe" stays bare.
        for (const QChar c : name) needsQuotes = needsQuotes || specials.contains(c);
        if (needsQuotes) {
            shown = "\"";
            for (const QChar c : name) {
                if (c == u'"' || c == u'\\') shown += '\\';
                shown += char(c.unicode());
            }
            shown += "\"";
        } else {
            shown = name.toLatin1();
        }
    }
    return shown + " <" + addr + ">";
}

} // namespace net

/*
 * Sends one message over SMTP through libcurl. send first checks the settings and the message
 * without touching the network. It then builds the MIME body (a text part plus an optional
 * attachment), the header lines and the recipient list, sets up one easy handle with required,
 * verified TLS, and runs it. During the run, onDebug records in a Trace which commands went out
 * and what the server last replied. After the handle is freed, that trace and the curl code are
 * mapped to a MailStatus and a message for the operator.
 */
#include "platform/net/MailSender.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace net {

namespace {

void initCurl() {
    // call_once makes the global init run exactly once, even if several threads send at the same
    // moment.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the protocol exchange showed: how far it got and the server's last reply.
struct Trace {
    // Each flag turns true when its command is seen going out and stays true for the rest of the
    // exchange.
    bool authSent = false;
    bool mailFromSent = false;
    bool quitSent = false;
    // This starts true so that the first reply starts an empty buffer. A multi-line reply arrives
    // in several chunks that are appended until the next command goes out.
    bool lastWasCommand = true;
    QByteArray reply;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* t = static_cast<Trace*>(user);
    if (t->quitSent) return 0;  // keep the reply that ended the exchange, not QUIT's
    const QByteArray chunk(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT) {
        // only the command word is looked at: the login lines carry the credentials
        // (base64, so never a blank, a colon or a line break)
        if (chunk.startsWith("AUTH ")) t->authSent = true;
        else if (chunk.startsWith("MAIL FROM:")) t->mailFromSent = true;
        else if (chunk.startsWith("QUIT\r\n")) t->quitSent = true;
        t->lastWasCommand = true;
    } else if (type == CURLINFO_HEADER_IN) {
        // Example: once "MAIL FROM:" goes out, the buffer is emptied and the lines of its reply
        // collect until the next command.
        if (t->lastWasCommand) t->reply.clear();
        t->reply += chunk;
        t->lastWasCommand = false;
    }
    // libcurl expects 0 from a debug callback; other kinds of data, such as the body bytes, are
    // ignored here.
    return 0;
}

struct CurlDeleter {
    // unique_ptr calls the overload that matches its pointer type, so one deleter serves the
    // handle, the MIME tree and the string lists.
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
template <class T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void append(CurlPtr<curl_slist>& list, const QByteArray& line) {
    // On an empty list this creates a list and returns its head. On a non-empty list it returns
    // the same head. On failure it returns null and the old list is kept.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

QString hostForUrl(const QString& host) {
    QString h = host;
    // Brackets are dropped first, so "[::1]" and "::1" are judged alike and both come back as
    // "[::1]".
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    // A name must start with a letter or digit, so IPv4 addresses pass here unchanged. Text with a
    // blank, a slash or an '@' fails both patterns and yields an empty string.
    if (name.match(h).hasMatch()) return h;
    if (h.contains(u':') && ipv6.match(h).hasMatch()) return u'[' + h + u']';
    return QString();
}

// all line breaks as CRLF, as the mail format wants them
QString crlf(const QString& text) {
    QString s = text;
    // CRLF pairs are collapsed first so they are not counted as two breaks; "a\r\nb\rc\nd" ends up
    // with three CRLFs.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

// the body in the charset asked for, or in UTF-8 when that charset cannot hold it
QByteArray encodeBody(const QString& text, const QString& charset, QString* usedCharset) {
    // A charset name the encoder does not know gives an invalid encoder, and therefore UTF-8.
    QStringEncoder enc(charset.toLatin1().constData());
    if (enc.isValid()) {
        const QByteArray bytes = enc.encode(text);
        // If the encoder reports an error, UTF-8 is used instead; usedCharset always names the
        // encoding of the bytes returned.
        if (!enc.hasError()) {
            *usedCharset = charset;
            return bytes;
        }
    }
    *usedCharset = QStringLiteral("utf-8");
    return text.toUtf8();
}

QByteArray contentDisposition(const QString& fileName) {
    QByteArray ascii;
    bool plain = true;
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        // Example: "relatório.pdf" gives filename="relat_rio.pdf" and
        // filename*=UTF-8''relat%C3%B3rio.pdf. A purely ASCII name gets only the quoted form, with
        // quote and backslash escaped.
        if (u < 0x20 || u > 0x7E) {
            plain = false;
            ascii += '_';
        } else {
            if (u == u'"' || u == u'\\') ascii += '\\';
            ascii += char(u);
        }
    }
    // the RFC 2231 name first: readers take the first name they understand
    QByteArray h = "Content-Disposition: attachment";
    if (!plain) h += "; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName);
    return h + "; filename=\"" + ascii + "\"";
}

MailResult failure(MailStatus status, const QString& text) {
    MailResult r;
    r.status = status;
    r.text = text;
    return r;
}

} // namespace

bool usesStartTls(const MailSettings& s) {
    switch (s.tls) {
    case TlsMode::Implicit: return false;
    case TlsMode::StartTls: return true;
    case TlsMode::ByPort: break;
    }
    // With ByPort, 587 means STARTTLS, while 465 or any other port means TLS from the first byte.
    return s.port == 587;
}

QString serverUrl(const MailSettings& s) {
    const QString host = hostForUrl(s.host);
    if (host.isEmpty() || s.port < 1 || s.port > 65535) return QString();
    return (usesStartTls(s) ? QStringLiteral("smtp://") : QStringLiteral("smtps://")) + host + u':' +
           QString::number(s.port);
}

MailSender::MailSender(MailSettings settings, MailTimeouts timeouts)
    : settings_(std::move(settings)), timeouts_(timeouts) {}

MailResult MailSender::send(const MailMessage& m) const {
    const MailSettings& s = settings_;
    // The checks run in this order before any connection is made, and the first one that fails is
    // returned.
    if (s.host.trimmed().isEmpty())
        return failure(MailStatus::ConnectionFailed, QStringLiteral("Servidor SMTP não informado."));
    if (hostForUrl(s.host).isEmpty())
        return failure(MailStatus::ConnectionFailed, QStringLiteral("Servidor SMTP inválido: \"%1\".").arg(s.host));
    if (s.port < 1 || s.port > 65535)
        return failure(MailStatus::ConnectionFailed, QStringLiteral("Porta de envio de e-mail inválida: %1.").arg(s.port));
    if (!isValidAddress(s.senderAddress))
        return failure(MailStatus::Invalid, QStringLiteral("Endereço do remetente inválido: \"%1\".").arg(s.senderAddress));
    if (m.to.isEmpty()) return failure(MailStatus::Invalid, QStringLiteral("Nenhum destinatário para o e-mail."));
    for (const MailAddress& a : m.to)
        if (!isValidAddress(a.address))
            return failure(MailStatus::Invalid, QStringLiteral("Endereço de destinatário inválido: \"%1\".").arg(a.address));
    if (!m.attachmentPath.isEmpty()) {
        const QFileInfo fi(m.attachmentPath);
        // Opening the file proves it is readable now. The QFile closes when it leaves scope, and
        // libcurl reads the file again by its path while sending.
        QFile probe(m.attachmentPath);
        if (!fi.isFile() || !probe.open(QIODevice::ReadOnly))
            return failure(MailStatus::Invalid, QStringLiteral("Não foi possível ler o anexo %1.").arg(m.attachmentPath));
    }

    initCurl();
    CurlPtr<CURL> h(curl_easy_init());
    CurlPtr<curl_mime> mime(curl_mime_init(h.get()));
    if (!h || !mime) return failure(MailStatus::Interrupted, QStringLiteral("Sem memória para montar o e-mail."));

    // the message: a text part and the attachment
    QString charset;
    const QByteArray body = encodeBody(crlf(m.body), m.bodyCharset, &charset);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, ("text/plain; charset=" + charset.toLatin1()).constData());
    // Quoted-printable keeps the lines short and 7-bit, whatever charset the body ended up in.
    curl_mime_encoder(text, "quoted-printable");
    CurlPtr<curl_slist> partHeaders;
    if (!m.attachmentPath.isEmpty()) {
        const QFileInfo fi(m.attachmentPath);
        curl_mimepart* file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, QFile::encodeName(fi.absoluteFilePath()).constData());
        curl_mime_type(file, QMimeDatabase().mimeTypeForFile(fi).name().toLatin1().constData());
        curl_mime_encoder(file, "base64");
        append(partHeaders, contentDisposition(fi.fileName()));
        // The last argument hands the list to the part, and release keeps partHeaders from freeing
        // it a second time.
        curl_mime_headers(file, partHeaders.release(), 1);
    }

    QByteArray to;
    CurlPtr<curl_slist> rcpt;
    for (const MailAddress& a : m.to) {
        if (!to.isEmpty()) to += ", ";
        to += formatAddress(a);
        // The RCPT commands get the bare address, while the To header gets the formatted form;
        // both come from the same validated list.
        append(rcpt, a.address.toLatin1());
    }
    // isValidAddress guaranteed exactly one '@', so this is the sender's domain, used on the
    // right-hand side of the Message-ID.
    const QString domain = s.senderAddress.mid(s.senderAddress.indexOf(u'@') + 1);
    CurlPtr<curl_slist> headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + formatAddress({s.senderName, s.senderAddress}));
    append(headers, "To: " + to);
    append(headers, "Subject: " + encodeHeaderText(m.subject));
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
                        domain.toLatin1() + '>');

    // the connection: TLS always, verified; the greeting names this computer
    QByteArray helo = QUrl::toPercentEncoding(QSysInfo::machineHostName());
    // libcurl sends the URL path as the EHLO name, so the host name is percent-encoded to fit the
    // URL. An empty one becomes localhost.
    if (helo.isEmpty()) helo = "localhost";
    const QByteArray url = serverUrl(s).toLatin1() + '/' + helo;
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    const QByteArray user = s.user.toUtf8(), password = s.password.toUtf8();
    const QByteArray from = s.senderAddress.toLatin1();
    // The buffer is zeroed so that errbuf[0] later tells whether libcurl wrote a message.
    char errbuf[CURL_ERROR_SIZE] = {};
    Trace trace;

    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only smtp and smtps may be used, whatever the URL says.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // TLS is required: if STARTTLS is missing, the transfer fails with CURLE_USE_SSL_FAILED
    // instead of continuing in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, static_cast<char*>(nullptr));  // that file alone, not the system folder too
    }
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        // This limits the SASL mechanism to LOGIN; a server that lacks it ends as
        // CURLE_LOGIN_DENIED below.
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    // For a MIME mail, libcurl sends these lines as the message headers.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeouts_.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts_.replySeconds));
    // Less than 1 byte per second for stallSeconds aborts the transfer with
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeouts_.stallSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);  // one connection per message, closed with QUIT here
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &trace);
    // VERBOSE must be on, or libcurl never calls the debug function.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(c);
    h.reset();  // the handle goes first: it writes into trace and errbuf until it is gone

    MailResult r;
    r.curlCode = int(code);
    r.serverReply = QString::fromUtf8(trace.reply).trimmed();
    if (code == CURLE_OK) {
        r.status = MailStatus::Sent;
        return r;
    }
    const QString detail = errbuf[0] ? QString::fromUtf8(errbuf).trimmed() : QString::fromUtf8(curl_easy_strerror(code));
    const QString where = QStringLiteral("%1 (porta %2)").arg(s.host).arg(s.port);
    // SMTP reply codes starting with 4 or 5 are temporary or permanent refusals.
    const bool serverSaidNo = r.serverReply.startsWith(u'4') || r.serverReply.startsWith(u'5');
    auto set = [&r](MailStatus st, const QString& t) { r.status = st; r.text = t; };

    // The branches are tried in order, and certificate errors win whatever stage the exchange had
    // reached.
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE || code == CURLE_SSL_ISSUER_ERROR) {
        set(MailStatus::CertificateRejected,
            QStringLiteral("O certificado do servidor de e-mail %1 não é confiável (%2).").arg(where, detail));
    } else if (trace.mailFromSent) {
        // Once MAIL FROM has gone out, any login is already past, so a timeout here is
        // Interrupted; the same timeout earlier becomes ConnectionFailed and quotes
        // connectSeconds.
        if (code == CURLE_OPERATION_TIMEDOUT)
            set(MailStatus::Interrupted,
                QStringLiteral("O servidor de e-mail %1 parou de responder durante o envio.").arg(where));
        else if (serverSaidNo)
            set(MailStatus::Refused, QStringLiteral("O servidor de e-mail recusou a mensagem: %1").arg(r.serverReply));
        else
            set(MailStatus::Interrupted,
                QStringLiteral("A conexão com o servidor de e-mail %1 caiu durante o envio (%2).").arg(where, detail));
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        set(MailStatus::ConnectionFailed, QStringLiteral("O servidor de e-mail %1 não respondeu em %2 segundos.")
                                              .arg(where)
                                              .arg(timeouts_.connectSeconds));
    } else if (trace.authSent) {
        // This is reached only when MAIL FROM never went out, so a 4xx or 5xx reply here answers
        // the login.
        if (serverSaidNo)
            set(MailStatus::LoginFailed,
                QStringLiteral("Usuário ou senha do e-mail recusados pelo servidor: %1").arg(r.serverReply));
        else
            set(MailStatus::LoginFailed,
                QStringLiteral("O servidor de e-mail encerrou a conexão ao receber o usuário e a senha; "
                               "confira o usuário e a senha do e-mail."));
    } else if (code == CURLE_LOGIN_DENIED) {
        set(MailStatus::LoginFailed,
            QStringLiteral("O servidor de e-mail %1 não aceita a autenticação AUTH LOGIN.").arg(where));
    } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
        set(MailStatus::ConnectionFailed, QStringLiteral("Servidor de e-mail não encontrado: %1.").arg(s.host));
    } else if (code == CURLE_COULDNT_CONNECT) {
        set(MailStatus::ConnectionFailed, QStringLiteral("Não foi possível conectar ao servidor de e-mail %1.").arg(where));
    } else if (code == CURLE_USE_SSL_FAILED) {
        set(MailStatus::ConnectionFailed,
            QStringLiteral("O servidor de e-mail %1 não oferece STARTTLS; nada é enviado sem criptografia.").arg(where));
    } else if (code == CURLE_SSL_CONNECT_ERROR) {
        set(MailStatus::ConnectionFailed,
            QStringLiteral("Não foi possível estabelecer a conexão segura (TLS) com o servidor de e-mail %1 (%2).")
                .arg(where, detail));
    } else {
        set(MailStatus::ConnectionFailed,
            QStringLiteral("Falha na conexão com o servidor de e-mail %1 (%2).").arg(where, detail));
    }
    return r;
}

} // namespace net

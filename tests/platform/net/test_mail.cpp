// The e-mail sender against a real SMTP server (aiosmtpd) on 127.0.0.1.
#include "SmtpTestServer.h"
#include "platform/net/MailSender.h"
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace net;
using testsupport::SmtpTestServer;

namespace {

// Converts to std::string so gtest can compare QString results with char literals and print them
// in failure messages.
std::string s(const QString& t) { return t.toStdString(); }

// Settings aimed at the local test server. The user and password equal the SmtpTestServer::Options
// defaults, so a default server accepts the login. The sender name has non-ASCII letters and an
// ampersand, so the From header must be encoded. TlsMode::ByPort leaves the choice to serverUrl;
// the port table below shows that only 587 gets STARTTLS under it.
MailSettings settingsFor(int port, TlsMode tls = TlsMode::ByPort) {
    MailSettings st;
    st.host = QStringLiteral("127.0.0.1");
    st.port = port;
    st.user = QStringLiteral("quelto");
    st.password = QStringLiteral("s3nh@ forte");
    st.senderName = QStringLiteral("Tesouraria Ação & Cia");
    st.senderAddress = QStringLiteral("tesouraria@empresa.com.br");
    st.tls = tls;
    return st;
}

// A one-recipient message. The recipients go through parseAddressList, so callers can pass a typed
// list, including ones that parse to nothing or to invalid addresses.
MailMessage simpleMessage(const QString& to = QStringLiteral("cliente@exemplo.com.br")) {
    MailMessage m;
    m.to = parseAddressList(to);
    m.subject = QStringLiteral("Teste");
    m.body = QStringLiteral("Olá");
    return m;
}

// generous for a busy machine; the tests of silent servers use their own short ones
constexpr MailTimeouts kTest{10, 10, 10};

// This is a macro rather than a function because ASSERT_TRUE has to return from the test body that
// uses it. The server is declared in the caller's scope, so its process lives until that scope
// ends. When startup fails, why() is printed.
#define START_SERVER(var, opts)                                   \
    SmtpTestServer var(opts);                                     \
    ASSERT_TRUE(var.started()) << "SMTP test server: " << s(var.why())

} // namespace

// Each case pairs typed text with the name and address pairs expected from it. Comma and semicolon
// both separate entries, and empty entries and surrounding blanks vanish. Quoted names may hold
// commas and backslash-escaped quotes. Text with a space but no separator is kept whole, so it
// fails validation later instead of being split.
TEST(MailAddress, TypedListsBecomeAddresses) {
    using L = QList<MailAddress>;
    const struct {
        const char* text;
        L expected;
    } cases[] = {
        {"a@b.com", L{{"", "a@b.com"}}},
        {" a@b.com , c@d.com.br ", L{{"", "a@b.com"}, {"", "c@d.com.br"}}},
        {"a@b.com;c@d.com", L{{"", "a@b.com"}, {"", "c@d.com"}}},
        {",, a@b.com ,,", L{{"", "a@b.com"}}},
        {"", L{}},
        {"Fulano de Tal <a@b.com>, <c@d.com>", L{{"Fulano de Tal", "a@b.com"}, {"", "c@d.com"}}},
        {"\"Silva, João\" <joao@b.com>, \"Diz \\\"oi\\\"\" <x@y.com>",
         L{{"Silva, João", "joao@b.com"}, {"Diz \"oi\"", "x@y.com"}}},
        {"a@b.com c@d.com", L{{"", "a@b.com c@d.com"}}},  // kept as typed: isValidAddress refuses it
    };
    // fromUtf8 because the literals hold UTF-8 text such as "João".
    for (const auto& c : cases)
        EXPECT_EQ(parseAddressList(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Dots, plus signs and apostrophes pass in the local part. Refused: missing parts, blanks, a
// second @, empty domain labels, angle brackets, CR/LF that could carry a second SMTP command,
// non-ASCII letters and quoted local parts.
TEST(MailAddress, OnlyAddressesSafeForSmtpAreValid) {
    for (const char* ok : {"a@b.com", "x.y+z@sub.d.com.br", "o'neil@x.io"})
        EXPECT_TRUE(isValidAddress(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", "a", "a@", "@b.com", "a b@c.com", "a@b@c.com", "a@b..com", "a@.b.com",
                            "a@b.com>\r\nRCPT TO:<x@y.com", "a<b@c.com", "joão@b.com", "\"a\"@b.com"})
        EXPECT_FALSE(isValidAddress(QString::fromUtf8(bad))) << bad;
}

// CR and LF each become one space in the expected values, so "\r\n" leaves two spaces and the
// would-be "Bcc:" stays inside the same header text.
TEST(MailAddress, HeaderTextsStayOnOneLineAndInShortWords) {
    // a line break in a name or subject must not start a header of its own
    EXPECT_EQ(encodeHeaderText(QStringLiteral("Oi\r\nBcc: x@y.com")), QByteArray("Oi  Bcc: x@y.com"));
    // formatAddress quotes the display name after the same line-break flattening.
    EXPECT_EQ(formatAddress({QStringLiteral("Ana\nBcc: x@y.com"), QStringLiteral("a@b.com")}),
              QByteArray("\"Ana Bcc: x@y.com\" <a@b.com>"));
    // Six repeats make 126 characters with a non-ASCII "ç". Encoding must keep the result on one
    // line while splitting it into blank-separated words of at most 75 bytes, the encoded-word
    // limit of RFC 2047.
    const QByteArray long_ = encodeHeaderText(QStringLiteral("Extrato março/2019 - ").repeated(6));
    EXPECT_FALSE(long_.contains('\n'));
    for (const QByteArray& w : long_.split(' ')) EXPECT_LE(w.size(), 75) << w.constData();
}

// An empty expected URL means serverUrl refuses the settings: a host carrying a path or a port, an
// empty host, or port 0. Under ByPort, ports 465, 25 and 2525 all get smtps; only 587 gets smtp,
// which means STARTTLS. An explicit mode overrides the port both ways, and an IPv6 literal is
// bracketed.
TEST(MailSender, PortDecidesTheTlsMode) {
    const struct {
        const char* host;
        int port;
        TlsMode tls;
        const char* url;
    } cases[] = {
        {"smtp.exemplo.com", 587, TlsMode::ByPort, "smtp://smtp.exemplo.com:587"},  // submission: STARTTLS
        {"smtp.exemplo.com", 465, TlsMode::ByPort, "smtps://smtp.exemplo.com:465"},
        {"smtp.exemplo.com", 25, TlsMode::ByPort, "smtps://smtp.exemplo.com:25"},
        {"smtp.exemplo.com", 2525, TlsMode::ByPort, "smtps://smtp.exemplo.com:2525"},
        {"smtp.exemplo.com", 587, TlsMode::Implicit, "smtps://smtp.exemplo.com:587"},
        {"smtp.exemplo.com", 465, TlsMode::StartTls, "smtp://smtp.exemplo.com:465"},
        {"::1", 465, TlsMode::ByPort, "smtps://[::1]:465"},
        {"mail.x.com/outro", 465, TlsMode::ByPort, ""},
        {"mail.x.com:25", 465, TlsMode::ByPort, ""},
        {"", 465, TlsMode::ByPort, ""},
        {"smtp.exemplo.com", 0, TlsMode::ByPort, ""},
    };
    for (const auto& c : cases) {
        MailSettings st;
        st.host = QString::fromUtf8(c.host);
        st.port = c.port;
        st.tls = c.tls;
        EXPECT_EQ(s(serverUrl(st)), c.url) << c.host << ":" << c.port;
        // usesStartTls is checked only where a URL exists. It must agree with the scheme: "smtp:"
        // for STARTTLS, "smtps:" for TLS from the first byte.
        if (*c.url) {
            EXPECT_EQ(usesStartTls(st), QByteArray(c.url).startsWith("smtp:")) << c.host << ":" << c.port;
        }
    }
}

TEST(MailSender, UnsendableMessagesFailBeforeAnyConnection) {
    // port 1 on this machine has no listener: reaching the network would fail differently
    QTemporaryDir dir;
    // Each case is caught by validation, so the status is Invalid and curlCode stays 0. Texts are
    // compared by prefix because the recipient and attachment messages continue with details.
    const struct {
        const char* name;
        const char* sender;
        const char* to;
        bool missingAttachment;
        const char* text;
    } cases[] = {
        {"bad sender", "tesouraria", "a@b.com", false, "Endereço do remetente inválido: \"tesouraria\"."},
        {"no recipient", "t@e.com", " , ", false, "Nenhum destinatário para o e-mail."},
        {"command in a recipient", "t@e.com", "a@b.com>\r\nDATA", false, "Endereço de destinatário inválido"},
        {"attachment gone", "t@e.com", "a@b.com", true, "Não foi possível ler o anexo"},
    };
    for (const auto& c : cases) {
        MailSettings st = settingsFor(1);
        st.senderAddress = QString::fromUtf8(c.sender);
        MailMessage m = simpleMessage(QString::fromUtf8(c.to));
        // A path inside the temporary directory where no file is ever written.
        if (c.missingAttachment) m.attachmentPath = dir.filePath(QStringLiteral("sumiu.pdf"));
        const MailResult r = MailSender(st).send(m);
        EXPECT_EQ(r.status, MailStatus::Invalid) << c.name;
        EXPECT_TRUE(r.text.startsWith(QString::fromUtf8(c.text))) << c.name << ": " << s(r.text);
        EXPECT_EQ(r.curlCode, 0) << c.name;
    }
    // A host of blanks only is also refused before connecting; this is checked through
    // failedBeforeSending and the exact text.
    MailSettings noHost = settingsFor(1);
    noHost.host = QStringLiteral("  ");
    const MailResult r = MailSender(noHost).send(simpleMessage());
    EXPECT_TRUE(r.failedBeforeSending());
    EXPECT_EQ(s(r.text), "Servidor SMTP não informado.");
}

// Default options give an implicit-TLS server. ScopedCaFile makes the client trust the test
// certificate for as long as `ca` lives, which covers the whole send.
TEST(MailSender, ImplicitTlsDeliversSubjectBodyAndAttachment) {
    START_SERVER(server, SmtpTestServer::Options{});
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    QTemporaryDir dir;
    // A file name with a non-ASCII letter and a space, to check that the attachment's filename
    // parameter comes back intact through Python's parser.
    const QString pdf = dir.filePath(QStringLiteral("Extrato_20190310São João.pdf"));
    QByteArray pdfBytes("%PDF-1.4\n");
    // Because 7 and 256 share no factor, i * 7 % 256 runs through all 256 byte values, with NUL,
    // CR and LF at uneven spacing. Such content cannot pass through as text unaltered.
    for (int i = 0; i < 20000; ++i) pdfBytes += char(i * 7 % 256);  // every byte value, lines of any length
    {
        // The inner block closes the file, flushing it, before the sender reads it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdfBytes);
    }
    MailMessage m;
    m.to = parseAddressList(QStringLiteral("Fulano de Tal <um@exemplo.com.br>, \"Silva, João\" <dois@exemplo.com.br>"));
    m.subject = QStringLiteral("Extrato março/2019 - São João");
    // a line with a lone dot would end the message early if it were not escaped
    m.body = QStringLiteral("Prezado cliente,\nsegue o extrato de março.\n.\n..\r\nAtenciosamente,\rTesouraria\n");
    // The body mixes "\n", "\r\n" and a lone "\r". The expected text further down shows all three
    // arriving as line breaks. ISO-8859-1 can hold every character here, so this charset is kept.
    m.bodyCharset = QStringLiteral("iso-8859-1");
    m.attachmentPath = pdf;

    const MailResult r = MailSender(settingsFor(server.port()), kTest).send(m);
    ASSERT_TRUE(r.ok()) << s(r.text);
    EXPECT_TRUE(r.text.isEmpty());

    // received() gives one object per delivered message: login, mail_from, rcpt_tos, and either
    // the parsed message or parse_error.
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject env = got[0];
    EXPECT_EQ(env[u"login"].toString(), QStringLiteral("quelto"));
    EXPECT_EQ(env[u"mail_from"].toString(), QStringLiteral("tesouraria@empresa.com.br"));
    // Envelope recipients are bare addresses; the display names appear only in the To header
    // checked below.
    EXPECT_EQ(env[u"rcpt_tos"].toArray(), (QJsonArray{"um@exemplo.com.br", "dois@exemplo.com.br"}));
    ASSERT_TRUE(env.contains(u"message")) << s(env[u"parse_error"].toString());
    const QJsonObject msg = env[u"message"].toObject();
    EXPECT_EQ(msg[u"subject"].toString(), m.subject);
    EXPECT_EQ(msg[u"from"].toArray(), (QJsonArray{QJsonArray{"Tesouraria Ação & Cia", "tesouraria@empresa.com.br"}}));
    EXPECT_EQ(msg[u"to"].toArray(), (QJsonArray{QJsonArray{"Fulano de Tal", "um@exemplo.com.br"},
                                                QJsonArray{"Silva, João", "dois@exemplo.com.br"}}));
    EXPECT_TRUE(msg[u"has_date"].toBool());

    const QJsonArray parts = msg[u"parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    const QJsonObject text = parts[0].toObject(), file = parts[1].toObject();
    EXPECT_EQ(text[u"content_type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(text[u"charset"].toString(), QStringLiteral("iso-8859-1"));
    // CRLF is turned into LF before comparing. The "." and ".." lines arrive exactly as written,
    // so the dot escaping was undone on receipt.
    EXPECT_EQ(text[u"text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Prezado cliente,\nsegue o extrato de março.\n.\n..\nAtenciosamente,\nTesouraria\n"));
    // In the raw bytes, "ç" appears as quoted-printable "=E7", its single ISO-8859-1 byte, so the
    // body was not sent as UTF-8.
    EXPECT_TRUE(server.rawMessage(0).contains("mar=E7o")) << "the body travels in ISO-8859-1";
    EXPECT_EQ(file[u"content_type"].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(file[u"disposition"].toString(), QStringLiteral("attachment"));
    EXPECT_EQ(file[u"filename"].toString(), QStringLiteral("Extrato_20190310São João.pdf"));
    // The server reports the attachment as base64; decoding it must give back the exact bytes
    // written to the file.
    EXPECT_EQ(QByteArray::fromBase64(file[u"bytes_b64"].toString().toLatin1()), pdfBytes);
}

TEST(MailSender, BodyTheCharsetCannotHoldGoesAsUtf8) {
    START_SERVER(server, SmtpTestServer::Options{});
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    MailMessage m = simpleMessage();
    // "€", "—" and "✓" have no ISO-8859-1 form, so the requested charset cannot hold this body.
    m.body = QStringLiteral("Saldo em € — ok ✓");
    m.bodyCharset = QStringLiteral("iso-8859-1");
    const MailResult r = MailSender(settingsFor(server.port()), kTest).send(m);
    ASSERT_TRUE(r.ok()) << s(r.text);
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 1);
    const QJsonArray parts = got[0][u"message"].toObject()[u"parts"].toArray();
    ASSERT_EQ(parts.size(), 1);  // no attachment asked for, none sent
    EXPECT_EQ(parts[0].toObject()[u"charset"].toString(), QStringLiteral("utf-8"));
    // trimmed() because the parsed text may end with a line break that the body lacks.
    EXPECT_EQ(parts[0].toObject()[u"text"].toString().trimmed(), m.body);
}

TEST(MailSender, StartTlsIsRequiredNeverPlain) {
    // One trusted certificate serves the first server and every server in the loop below, since
    // they all use the same test certificates.
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    {
        SmtpTestServer::Options o;
        o.mode = QStringLiteral("starttls");
        START_SERVER(server, o);
        // StartTls set explicitly against a STARTTLS server: the session upgrades, logs in and
        // delivers.
        const MailResult r = MailSender(settingsFor(server.port(), TlsMode::StartTls), kTest).send(simpleMessage());
        ASSERT_TRUE(r.ok()) << s(r.text);
        ASSERT_EQ(server.received().size(), 1);
        EXPECT_EQ(server.received()[0][u"login"].toString(), QStringLiteral("quelto"));
    }
    const struct {
        const char* name;
        const char* serverMode;
        TlsMode client;
        int curlCode;
        const char* text;
    } mismatches[] = {
        // a server without STARTTLS gets neither the password nor the message in clear
        {"no STARTTLS offered", "plain", TlsMode::StartTls, 64, "não oferece STARTTLS"},
        // a submission server spoken to with TLS from the first byte
        {"implicit TLS on a STARTTLS server", "starttls", TlsMode::Implicit, 35, "conexão segura (TLS)"},
    };
    // Each mismatch must end as ConnectionFailed before sending, with its own curl code and text
    // fragment, and the server must have received nothing.
    for (const auto& c : mismatches) {
        SmtpTestServer::Options o;
        o.mode = QString::fromUtf8(c.serverMode);
        START_SERVER(server, o);
        const MailResult r = MailSender(settingsFor(server.port(), c.client), kTest).send(simpleMessage());
        EXPECT_EQ(r.status, MailStatus::ConnectionFailed) << c.name << ": " << s(r.text);
        EXPECT_TRUE(r.failedBeforeSending()) << c.name;
        EXPECT_EQ(r.curlCode, c.curlCode) << c.name;
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.text))) << c.name << ": " << s(r.text);
        EXPECT_TRUE(server.received().isEmpty()) << c.name;
    }
}

TEST(MailSender, SubmissionPort587UsesStartTls) {
    {
        // The probe only checks that port 587 can be bound. Leaving the block closes it, so the
        // SMTP server can then take the port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 587)) GTEST_SKIP() << "127.0.0.1:587 is taken or not allowed here";
    }
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    SmtpTestServer::Options o;
    o.mode = QStringLiteral("starttls");
    o.port = 587;
    START_SERVER(server, o);
    // settingsFor keeps TlsMode::ByPort, so port 587 alone must lead the client to STARTTLS.
    const MailResult r = MailSender(settingsFor(587), kTest).send(simpleMessage());
    ASSERT_TRUE(r.ok()) << s(r.text);
    EXPECT_EQ(server.received().size(), 1);
}

// Each case must fail before sending, and must fail with the distinct status and text of its
// cause.
TEST(MailSender, LoginAndCertificateFailuresAreToldApart) {
    const auto& certs = testsupport::testCertificates();
    const struct {
        const char* name;
        const char* authFail;
        bool otherName;
        const char* caFile;  // "": SSL_CERT_FILE unset, the system's store decides
        const char* password;
        MailStatus status;
        const char* text;
    } cases[] = {
        {"wrong password, 535", "reply", false, "ok", "errada", MailStatus::LoginFailed,
         "Usuário ou senha do e-mail recusados pelo servidor: 535 5.7.8 Authentication credentials invalid"},
        {"wrong password, server hangs up", "close", false, "ok", "errada", MailStatus::LoginFailed,
         "O servidor de e-mail encerrou a conexão ao receber o usuário e a senha; confira o usuário e a senha do e-mail."},
        {"certificate of an unknown CA", "reply", false, "", "s3nh@ forte", MailStatus::CertificateRejected,
         "O certificado do servidor de e-mail 127.0.0.1 (porta"},
        {"certificate of another host", "reply", true, "other", "s3nh@ forte", MailStatus::CertificateRejected,
         "O certificado do servidor de e-mail 127.0.0.1 (porta"},
    };
    for (const auto& c : cases) {
        SmtpTestServer::Options o;
        o.authFail = QString::fromUtf8(c.authFail);
        o.otherName = c.otherName;
        START_SERVER(server, o);
        // "ok" selects the localhost certificate, "other" the one valid only for outro.example,
        // and anything else an empty name, which unsets SSL_CERT_FILE. In the other-host case the
        // client trusts exactly the certificate the server shows, so only the host name mismatch
        // can reject it.
        const QString ca = QByteArray(c.caFile) == "ok" ? certs.cert : QByteArray(c.caFile) == "other" ? certs.otherCert : QString();
        // Declared inside the loop, so each case restores SSL_CERT_FILE when its iteration ends.
        const testsupport::ScopedCaFile caEnv(ca);
        MailSettings st = settingsFor(server.port());
        st.password = QString::fromUtf8(c.password);
        const MailResult r = MailSender(st, kTest).send(simpleMessage());
        EXPECT_EQ(r.status, c.status) << c.name << ": " << s(r.text);
        EXPECT_TRUE(r.failedBeforeSending()) << c.name;
        // Certificate texts are compared by prefix because the port number that follows changes
        // with each run.
        EXPECT_TRUE(r.text.startsWith(QString::fromUtf8(c.text))) << c.name << ": " << s(r.text);
        EXPECT_TRUE(server.received().isEmpty()) << c.name;
    }
}

TEST(MailSender, MessageRefusedAfterLoginIsReportedWithTheServersText) {
    SmtpTestServer::Options o;
    // One of the two recipients is answered 550.
    o.refuse = {QStringLiteral("recusado@exemplo.com.br")};
    START_SERVER(server, o);
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    const MailResult r = MailSender(settingsFor(server.port()), kTest)
                             .send(simpleMessage(QStringLiteral("bom@exemplo.com.br, recusado@exemplo.com.br")));
    // The refusal comes after login, so failedBeforeSending is false. serverReply keeps the
    // server's reply line as received, and text wraps it.
    EXPECT_EQ(r.status, MailStatus::Refused) << s(r.text);
    EXPECT_FALSE(r.failedBeforeSending());
    EXPECT_EQ(s(r.serverReply), "550 5.1.1 mailbox unavailable");
    EXPECT_EQ(s(r.text), "O servidor de e-mail recusou a mensagem: 550 5.1.1 mailbox unavailable");
    // Nothing is delivered, not even to the recipient the server accepted.
    EXPECT_TRUE(server.received().isEmpty());
    // the same server still takes the next message
    EXPECT_TRUE(MailSender(settingsFor(server.port()), kTest).send(simpleMessage()).ok());
}

TEST(MailSender, SilentServersEndWithinTheTimeouts) {
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    // the kernel completes the connection; nothing ever answers on it
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // For Implicit, the client waits for a TLS handshake; for StartTls, it waits for the SMTP
    // greeting. The listener never sends either.
    for (TlsMode tls : {TlsMode::Implicit, TlsMode::StartTls}) {
        QElapsedTimer t;
        t.start();
        // All three MailTimeouts values are set to 2 seconds.
        const MailResult r = MailSender(settingsFor(silent.serverPort(), tls), {2, 2, 2}).send(simpleMessage());
        EXPECT_LT(t.elapsed(), 15000) << "bounded by the 2 s connect timeout";
        EXPECT_EQ(r.status, MailStatus::ConnectionFailed) << s(r.text);
        EXPECT_TRUE(r.failedBeforeSending());
        // The text names the port and the 2-second wait, so it must be built with this run's port.
        EXPECT_EQ(s(r.text), s(QStringLiteral("O servidor de e-mail 127.0.0.1 (porta %1) não respondeu em 2 segundos.")
                                   .arg(silent.serverPort())));
    }
    // a server that stops answering after the login
    SmtpTestServer::Options o;
    // The server never answers this recipient, so the session is cut off after login. That makes
    // it Interrupted rather than ConnectionFailed.
    o.stall = {QStringLiteral("lento@exemplo.com.br")};
    START_SERVER(server, o);
    QElapsedTimer t;
    t.start();
    const MailResult r = MailSender(settingsFor(server.port()), {2, 2, 2}).send(simpleMessage(QStringLiteral("lento@exemplo.com.br")));
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(r.status, MailStatus::Interrupted) << s(r.text);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.text.contains(QStringLiteral("parou de responder"))) << s(r.text);
}

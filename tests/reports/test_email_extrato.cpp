// The statement e-mail: settings from the company record, subject, body, attachment.
#include "SmtpTestServer.h"
#include "platform/data/Query.h"
#include "reports/EMailExtrato.h"
#include "support/TestDb.h"
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using reports::mensagemExtrato;

namespace {
// Converts to std::string so that a failed EXPECT_EQ prints both sides as readable text.
std::string s(const QString& t) { return t.toStdString(); }
}

// The cases show the subject pattern "Extrato <month>/<year> - <branch>". The month name is lower
// case, and only the month and year of the end date count: days 10, 31 and 1 all give the same
// form.
TEST(EMailExtrato, SubjectNamesMonthYearAndBranch) {
    const struct {
        QDate end;
        const char* branch;
        const char* subject;
    } cases[] = {
        {QDate(2019, 3, 10), "Centro", "Extrato março/2019 - Centro"},
        {QDate(2020, 12, 31), "São Paulo", "Extrato dezembro/2020 - São Paulo"},
        {QDate(2021, 1, 1), "Agência 7", "Extrato janeiro/2021 - Agência 7"},
    };
    // The branch literals are UTF-8 source text, so they go through fromUtf8 to keep the accents
    // intact.
    for (const auto& c : cases)
        EXPECT_EQ(s(reports::assuntoExtrato(c.end, QString::fromUtf8(c.branch))), c.subject);
}

// Every text column is stored with blanks around it, so each expectation below proves that
// configuracaoEmail trims the outer blanks of the value it reads.
TEST(EMailExtrato, SettingsComeTrimmedFromTheCompanyRecord) {
    testsupport::TestDb db;
    db.conn().execute(QStringLiteral(
        "insert into PARAMETROS (NUMERO1, SERVEMAIL_NOMEREMET, SERVEMAIL_EMAIL, SERVEMAIL_USERNAME, SERVEMAIL_SENHA, "
        "SERVEMAIL_SMTP, SERVEMAIL_PORTA) values (1, '  Tesouraria  ', ' t@empresa.com.br ', ' usuario ', ' se nha ', "
        "' smtp.empresa.com.br ', 465)"));
    data::Query q(db.conn(), QStringLiteral("SELECT * FROM Parametros Where NUMERO1=1"));
    q.open();
    // configuracaoEmail gets a column reader rather than the query, so it looks each setting up by
    // column name.
    net::MailSettings st = reports::configuracaoEmail([&](const QString& c) { return q.value(c); });
    EXPECT_EQ(s(st.senderName), "Tesouraria");
    EXPECT_EQ(s(st.senderAddress), "t@empresa.com.br");
    EXPECT_EQ(s(st.user), "usuario");
    EXPECT_EQ(s(st.password), "se nha");  // inner blanks stay
    EXPECT_EQ(s(st.host), "smtp.empresa.com.br");
    EXPECT_EQ(st.port, 465);
    // With port 465 the settings come out with TLS chosen by port.
    EXPECT_EQ(st.tls, net::TlsMode::ByPort);
    // The query is closed before the update so that the reopen below reads the changed row.
    q.close();

    db.conn().execute(QStringLiteral("update PARAMETROS set SERVEMAIL_PORTA = null, SERVEMAIL_SMTP = null"));
    q.open();
    st = reports::configuracaoEmail([&](const QString& c) { return q.value(c); });
    // A null port reads back as 0, and a null server as an empty host.
    EXPECT_EQ(st.port, 0);
    EXPECT_TRUE(st.host.isEmpty());
    // nothing configured: the warning names the missing server
    const net::MailResult r = net::MailSender(st).send(mensagemExtrato(
        QStringLiteral("a@b.com"), QDate(2019, 3, 10), QStringLiteral("Centro"), QString(), QString()));
    EXPECT_TRUE(r.failedBeforeSending());
    // avisoConexao puts its fixed prefix before the sender's own error text.
    EXPECT_EQ(s(reports::avisoConexao(r)), "Erro na conexão ou autenticação: Servidor SMTP não informado.");
}

// Sends two real messages to the local test SMTP server and checks what it received, part by part.
TEST(EMailExtrato, StatementArrivesWithItsPdfOrWithoutOneWhenTheFileIsMissing) {
    testsupport::SmtpTestServer server({});
    // The test stops here if the server could not start, and prints its reason.
    ASSERT_TRUE(server.started()) << s(server.why());
    // The CA file is built from the test certificates and lives until the end of the test, across
    // both sends.
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);

    net::MailSettings st;
    st.host = QStringLiteral("127.0.0.1");
    // The port comes from the test server.
    st.port = server.port();
    st.user = QStringLiteral("quelto");
    st.password = QStringLiteral("s3nh@ forte");
    st.senderName = QStringLiteral("Tesouraria");
    st.senderAddress = QStringLiteral("tesouraria@empresa.com.br");

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Extrato_20190310Centro.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content holds bytes above 127, so the base64 comparison below checks a binary round
        // trip and not just text.
        f.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\nextrato\n");
    }
    const QString corpo = QStringLiteral("Segue o extrato do mês.\nAtenciosamente");
    // This file is never created.
    const QString missing = dir.filePath(QStringLiteral("Extrato_20190310Norte.pdf"));
    const net::MailSender sender(st, {10, 10, 10});
    // Two addresses in one comma-separated string; the server must see them as two separate
    // recipients.
    const net::MailResult a = sender.send(mensagemExtrato(QStringLiteral("contador@cliente.com.br, dono@cliente.com.br"),
                                                          QDate(2019, 3, 10), QStringLiteral("Centro"), corpo, pdf));
    ASSERT_TRUE(a.ok()) << s(a.text);
    // mensagemExtrato leaves the attachment path empty when the file does not exist, so the second
    // send goes out with the body only.
    EXPECT_TRUE(mensagemExtrato(QStringLiteral("x@y.com"), QDate(2019, 3, 10), QStringLiteral("Norte"), corpo, missing)
                    .attachmentPath.isEmpty());
    const net::MailResult b = sender.send(mensagemExtrato(QStringLiteral("norte@cliente.com.br"), QDate(2019, 3, 10),
                                                          QStringLiteral("Norte"), corpo, missing));
    ASSERT_TRUE(b.ok()) << s(b.text);

    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 2);
    // received() keeps the order of sending: index 0 is the Centro message, index 1 the Norte one.
    const QJsonObject first = got[0][u"message"].toObject(), second = got[1][u"message"].toObject();
    EXPECT_EQ(s(first[u"subject"].toString()), "Extrato março/2019 - Centro");
    EXPECT_EQ(first[u"from"].toArray(), (QJsonArray{QJsonArray{"Tesouraria", "tesouraria@empresa.com.br"}}));
    EXPECT_EQ(got[0][u"rcpt_tos"].toArray(), (QJsonArray{"contador@cliente.com.br", "dono@cliente.com.br"}));
    const QJsonArray parts = first[u"parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()[u"charset"].toString(), QStringLiteral("iso-8859-1"));
    // SMTP carries the body with CRLF line ends, so these are turned back into LF and the text
    // trimmed before it is compared with the original.
    EXPECT_EQ(parts[0].toObject()[u"text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), corpo);
    EXPECT_EQ(parts[1].toObject()[u"filename"].toString(), QStringLiteral("Extrato_20190310Centro.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The decoded attachment must match the file on disk byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(parts[1].toObject()[u"bytes_b64"].toString().toLatin1()), f.readAll());

    EXPECT_EQ(s(second[u"subject"].toString()), "Extrato março/2019 - Norte");
    ASSERT_EQ(second[u"parts"].toArray().size(), 1);  // sent, without attachment
    // The single part left is the plain-text body.
    EXPECT_EQ(second[u"parts"].toArray()[0].toObject()[u"content_type"].toString(), QStringLiteral("text/plain"));
}

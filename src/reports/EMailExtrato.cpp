/*
 * Turns the company's mail settings and one account's data into the settings, subject and message
 * the mail sender takes, plus the warning shown on a connection failure.
 */
#include "reports/EMailExtrato.h"
#include "platform/data/Format.h"
#include <QFileInfo>

namespace reports {

net::MailSettings configuracaoEmail(const std::function<QVariant(const QString&)>& coluna) {
    // Every text setting passes through this, so stray blanks stored around a host, user or
    // password are dropped.
    auto texto = [&](const char* c) { return coluna(QString::fromLatin1(c)).toString().trimmed(); };
    net::MailSettings s;
    s.senderName = texto("SERVEMAIL_NOMEREMET");
    s.senderAddress = texto("SERVEMAIL_EMAIL");
    s.user = texto("SERVEMAIL_USERNAME");
    s.password = texto("SERVEMAIL_SENHA");
    s.host = texto("SERVEMAIL_SMTP");
    // The port skips trimming and is read directly as a number.
    s.port = coluna(QStringLiteral("SERVEMAIL_PORTA")).toInt();
    return s;
}

QString assuntoExtrato(const QDate& dataFinal, const QString& nomeAgencia) {
    return QStringLiteral("Extrato ") + formato::formatDate(QStringLiteral("mmmm/yyyy"), dataFinal) +
           QStringLiteral(" - ") + nomeAgencia;
}

net::MailMessage mensagemExtrato(const QString& emailConta, const QDate& dataFinal, const QString& nomeAgencia,
                                 const QString& corpo, const QString& arquivoPdf) {
    net::MailMessage m;
    m.to = net::parseAddressList(emailConta);
    m.subject = assuntoExtrato(dataFinal, nomeAgencia);
    m.body = corpo;
    m.bodyCharset = QStringLiteral("iso-8859-1");
    // A missing file, or a path that is not a regular file, leaves the message without an
    // attachment instead of failing.
    if (!arquivoPdf.isEmpty() && QFileInfo(arquivoPdf).isFile()) m.attachmentPath = arquivoPdf;
    return m;
}

QString avisoConexao(const net::MailResult& r) {
    return QStringLiteral("Erro na conexão ou autenticação: ") + r.text;
}

} // namespace reports

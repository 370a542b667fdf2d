#pragma once
#include "platform/net/MailSender.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// The statement e-mail of one account: settings from the company record, the
// message built from the account's row, the warning shown when it cannot go out.
namespace reports {

// The outgoing-mail settings of the company record (PARAMETROS, NUMERO1 = 1), read
// through `coluna` (a column name -> value lookup on that row): texts with their
// blanks trimmed, the port as stored (NULL -> 0).
net::MailSettings configuracaoEmail(const std::function<QVariant(const QString&)>& coluna);

// "Extrato março/2019 - Centro": the month and year of the period's end date and the
// account's branch name.
QString assuntoExtrato(const QDate& dataFinal, const QString& nomeAgencia);

// The message for one account: to the addresses of its EMAIL text, the body text of
// EMAIL_TEXTO in ISO-8859-1, and the statement PDF attached when the file exists.
net::MailMessage mensagemExtrato(const QString& emailConta, const QDate& dataFinal, const QString& nomeAgencia,
                                 const QString& corpo, const QString& arquivoPdf);

// "Erro na conexão ou autenticação: " followed by what went wrong.
QString avisoConexao(const net::MailResult& r);

} // namespace reports

#pragma once
// What the report windows' selectors show and read back, and the periods they start
// with: plain rules, no widgets.
#include <QDate>
#include <QString>
#include <optional>

namespace reports {

// How an account selector writes an active account (AGENCIAS row) and where it finds
// the account code again:
//  A  "0007-ITAU-Centro (341/1234)"        code in characters 1 to 4
//  B  "0007-ITAU-Centro (0341/1234)"       code in characters 1 to 4
//  C  "0341-ITAU-Centro (0007)"            code in the 4 characters before the closing parenthesis
enum class FormatoConta { A, B, C };

QString textoConta(FormatoConta f, int codReduz, const QString& nomeBanAge, int banco, int agencia);
// The account code a selector's text stands for; nothing when those characters are not
// a whole number (a typed name, an empty list).
std::optional<int> codigoConta(FormatoConta f, const QString& texto);

// "0002-DEPÓSITO         ": the code in 4 digits and the description cut or padded to 17.
QString textoTipoDocumento(int codigo, const QString& descricao);
std::optional<int> codigoTipoDocumento(const QString& texto);

// The error of a selector whose text holds no code.
QString erroConversao(const QString& texto);

// The period a report window starts with.
enum class Periodo {
    Mes,       // first day of the current month .. today + 31 days
    Semestre,  // first day of the month 180 days ago .. the 10th of the current month
    Dia,       // today (a single date)
};
struct Datas {
    QDate inicial, fim;  // fim is null for Periodo::Dia
};
Datas periodoPadrao(Periodo p, const QDate& hoje);

} // namespace reports

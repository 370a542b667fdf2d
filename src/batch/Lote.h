#pragma once
#include "platform/data/Connection.h"
#include "platform/data/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Writing a batch of statement entries (a month of standard entries, a series of
// instalments) and the date and value rules they follow.
namespace batch {

// The account a batch is written to, as its AGENCIAS row names it.
struct Conta {
    int ctreduz = 0;
    int banco = 0;
    int agencia = 0;
};
std::optional<Conta> leConta(data::Connection& c, int ctreduz);

// One statement entry to write (always open, balances 0, the document number found
// when it is written).
struct Linha {
    QDate data;
    int tpdocum = 0;
    QString historico;
    QString tipoDc;
    data::Money valor;
};

// Writes every row and recalculates the account from the day before the earliest row
// in one transaction: all or nothing. Document numbers: 1, or one above the highest the account has on that day
// (rows of the same batch included). On any failure nothing stays written and the
// DbError says so. Returns the rows written.
int gravaLote(data::Connection& c, const Conta& conta, const std::vector<Linha>& linhas);

// The account list of the statement (active accounts by bank and name), item texts
// "0003-ALFA-Centro (1/25)", and the reduced code read back from an item.
QStringList itensContas(data::Connection& c);
int codigoDoItem(const QString& item);

// --- dates

// Day `dia` of the month of `mes`; a day the month does not have becomes its last day.
QDate diaDoMes(const QDate& mes, int dia);
// Saturday and Sunday move to the following Monday.
QDate pulaFimDeSemana(const QDate& d);
// The first day of the month after the one of `hoje`.
QDate primeiroDoMesSeguinte(const QDate& hoje);

// --- instalments

// "ALUGUEL 3.12": the history with its blanks trimmed, the instalment and the count.
// A history too long for the column with its suffix is cut before the suffix.
QString historicoParcela(const QString& historico, int i, int n, int largura = 40);

// The dates of n instalments: the first as given; each next one the day of the month of
// the first (or the month's last day when shorter), counted from the month after the
// previous instalment's final date; with `pula`, a weekend moves to Monday.
std::vector<QDate> datasParcelas(const QDate& primeira, int n, bool pula);

// The value of each of n instalments. With `valor` above 0 every instalment is that
// value. Otherwise each instalment is the total divided by n in whole cents and the
// last one also carries the cents left over, so that the sum is the total and no
// instalment is below the others. Empty when the series cannot be made (n < 1,
// nothing to divide, a cent per instalment not reached).
std::vector<data::Money> valoresParcelas(int n, data::Money valor, data::Money total);

// total / n rounded to the cent, a half cent to the even cent
data::Money divide(data::Money total, int n);

} // namespace batch

#pragma once
#include "platform/data/Connection.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of the statement that need no window: the account list text, document
// numbers, what makes an entry complete, the dates recalculations start from.
namespace ledger {

// "0003-ALFA-Centro (1/25)": reduced code, account name, bank and branch
QString itemConta(int ctreduz, const QString& nome, int banco, int agencia);
// the reduced code in the first four characters of an account item; 0 when there is none
int codigoDoItem(const QString& item);

// an item of the document-type list: the description padded and cut to 17 characters,
// then the code "0000"
QString itemTipoDocumento(const QString& descricao, int codigo);

// The document number of a new entry: 1, or one above the highest the account already
// has on that day.
int documentoSeguinte(const QVariant& maiorDoDia);
int proximoDocumento(data::Connection& c, int ctreduz, const QDate& dia);

// Text typed into an amount: every "." is a thousands separator and goes away.
QString valorDigitado(const QString& texto);

// What an entry lacks before it can be stored (empty list: complete), in Portuguese.
struct Lancamento {
    int ctreduz = 0;
    int tpdocum = 0;
    bool temValor = false;
    QString historico;
    QString tipoDc;
};
QStringList faltas(const Lancamento& l);

// The date a recalculation starts from when an entry moved from `antes` to `depois`
// (either may be null): the day before the earlier one.
QDate recalculaDesde(const QDate& antes, const QDate& depois);

// 1 January of the year of `hoje`
QDate inicioDoAno(const QDate& hoje);

// Background of the first four cells of a statement row.
enum class Fundo { Branco, Amarelo, Agua };
Fundo fundoLancamento(const QString& baixado, const QDate& data, const QDate& hoje);

} // namespace ledger

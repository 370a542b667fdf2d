#pragma once
#include "platform/data/Money.h"
#include <QDate>
#include <QString>
#include <ctime>
#include <vector>

// A bank statement file (OFX 1.x SGML or 2.x XML) read whole into memory, before
// anything touches the database: a damaged file delivers part of its content before
// it fails, so completeness is judged by what arrived, not by the reader's return code.
namespace ofx {

struct Transacao {
    QDate data;              // posting day in the bank's zone
    std::int64_t centavos = 0;  // credits above 0, debits below
    QString fitid;           // the bank's own identity (may be empty)
    QString numero;          // CHECKNUM
    QString memo, nome;
    QString identidade;      // the FITID, or one derived from the content (see identifica)
    bool temData = false, temValor = false;

    data::Money valor() const { return data::Money::fromCents(centavos < 0 ? -centavos : centavos); }
    QString tipoDc() const { return centavos < 0 ? QStringLiteral("D") : QStringLiteral("C"); }
    // the bank's text: MEMO, else NAME
    QString texto() const { return memo.trimmed().isEmpty() ? nome.trimmed() : memo.trimmed(); }
};

struct Conta {
    QString banco, agencia, numero;  // BANKID, BRANCHID, ACCTID
    bool temExtrato = false;         // the statement itself was delivered
    bool temSaldo = false;           // with a valid LEDGERBAL
    std::int64_t saldo = 0;          // LEDGERBAL in cents
    QDate dataSaldo;                 // its DTASOF (bank's day); the last posting day when absent
    std::vector<Transacao> transacoes;

    data::Money saldoBanco() const { return data::Money::fromCents(saldo); }
    // "banco 237, agência 1234, conta 12345-6"
    QString descricao() const;
};

struct Arquivo {
    QString caminho;
    std::vector<Conta> contas;
    QString erro;   // why the file cannot be imported; empty when it is whole
    bool completo() const { return erro.isEmpty(); }
    int transacoes() const;
};

// Reads the file through libofx and judges it: every account needs its statement with a
// valid closing balance, every transaction a date and an amount. Identities are filled.
Arquivo le(const QString& caminho);

// The calendar day of an instant in the bank's zone (America/Sao_Paulo).
QDate diaDoBanco(std::time_t instante);

// An amount delivered as a double, in cents at once.
std::int64_t centavos(double valor);

// Fills `identidade` of every transaction of the account. A FITID is the identity (one of
// more than 100 characters, or with characters beyond plain ASCII, by its digest);
// one repeated in the file gets "#2", "#3"... by order of appearance, so that two
// transactions sharing it both import once. A transaction without FITID gets one made of
// its day, amount and text and its order among the equal ones of that day.
void identifica(Conta& conta);

// The history of a new entry made from the bank's text, cut to the column.
QString historico(const Transacao& t, int largura = 40);

} // namespace ofx

#pragma once
#include <QChar>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

// The demo company's data, generated without a database: accounts, standard
// entries, holidays, and eighteen months of statement entries and received
// cheques. Everything follows from the fixed seed and the day given as "today".
namespace admin::demo {

// A small generator of our own, so that the same seed gives the same data with
// any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    int between(int lo, int hi);                 // inclusive
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(between(0, int(list.size()) - 1)); }

private:
    std::uint64_t s_;
};

// Document types of the demo (TP_DOCUM.COD_TPDOCUM).
enum Tp {
    TpCheque = 1, TpDeposito, TpTarifa, TpTransferencia, TpJuros, TpDocTed, TpBoleto, TpSalarios,
    TpImpostos, TpAluguel, TpEnergia, TpTelefone, TpAplicacao, TpCobranca, TpDespesas
};

// Reduced account codes of the demo accounts.
enum Conta { CtCasa = 1, CtBradesco, CtItau, CtPoupanca, CtSantander, CtSicoob };

struct Period {
    QDate today;
    QDate first;  // first day with movements
    QDate last;   // last day with movements, about a month after today
};
Period periodFor(const QDate& today);

struct Account {
    int ctreduz = 0;
    int banco = 0;
    int agencia = 0;
    QString nomeBanco;
    QString nome;
    QString cidade;
    QString numConta;
    std::int64_t saldoInicial = 0;  // cents
    bool ativa = true;
    QString email;
    QDate firstDay;  // movements from
    QDate lastDay;   // movements up to
    QString nomeBanAge() const { return (nomeBanco.trimmed() + QLatin1Char('-') + nome.trimmed()).left(36); }
};
QList<Account> accounts(const Period& p);

struct StandardEntry {
    int ctreduz = 0;
    int dia = 0;
    int tpdocum = 0;
    QString historico;
    QChar dc;
    std::int64_t cents = 0;
};
QList<StandardEntry> standardEntries();

struct Holiday {
    QDate data;
    QString descricao;
};
QDate easterSunday(int year);
QList<Holiday> nationalHolidays(int fromYear, int toYear);

struct Entry {
    int ctreduz = 0;
    QDate data;
    int documento = 0;
    int tpdocum = 0;
    QString historico;
    QChar dc;
    std::int64_t cents = 0;
    bool baixado = false;
    QDate dtBaixa;
};

struct Cheque {
    int banco = 0;
    int agencia = 0;
    int conta = 0;
    int numero = 0;
    QDate receb;
    QDate pre;
    QChar situacao = QLatin1Char('N');
    QDate baixa;
    QString nome;
    QString fone;
    std::int64_t cents = 0;
    QChar tipoDepRep = QLatin1Char('D');
    int depBanco = 0;
    int depAgencia = 0;
    QString repasse;
    QChar devolvido = QLatin1Char('N');
    QChar reapr1 = QLatin1Char('N');
    QChar reapr2 = QLatin1Char('N');
    QChar devSituacao = QLatin1Char('N');
};

struct Movements {
    QList<Entry> entries;  // statement order within each account, document numbers given
    QList<Cheque> cheques;
};

// Statement entries of every account from p.first to p.last (each account opened by
// its "SALDO INICIAL" row of document type tpSaldoInicial) and the cheques received
// in the last six months, whose deposits and returns appear in the statement.
Movements movements(const Period& p, const QList<Account>& accts, const QList<StandardEntry>& standard,
                    const QSet<QDate>& holidays, int tpSaldoInicial);

} // namespace admin::demo

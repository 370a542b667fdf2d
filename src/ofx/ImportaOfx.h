#pragma once
#include "ofx/Conciliacao.h"
#include "platform/data/Connection.h"
#include <optional>

// Importing a bank statement file into the accounts' statements: the account of each
// statement of the file, the plan (what becomes of each transaction), and writing it.
namespace ofx {

// An account of the system (AGENCIAS).
struct ContaSistema {
    int ctreduz = 0, banco = 0, agencia = 0;
    QString nome;   // NOME_BANAGE
};

// The account whose bank, branch and NUMCONTACORR are the file's BANKID, BRANCHID and
// ACCTID (compared as numbers: "0237" is bank 237, "12345-6" is account 123456). The
// branch decides only between accounts of the same bank and number.
std::optional<ContaSistema> achaConta(data::Connection& c, const Conta& conta);
std::optional<ContaSistema> leConta(data::Connection& c, int ctreduz);
// digits only, without leading zeros
QString soDigitos(const QString& s);

// One bank transaction and what the import does with it.
struct Linha {
    Transacao transacao;
    Destino destino = Destino::Incluir;
    int sequencia = 0;      // Conciliar: the open entry; JaImportado: the entry it produced
    bool marcada = true;    // an unticked line is left out (and can be imported later)
    int tpdocum = 0;        // Incluir: the document type of the new entry
    QString historico;      // Incluir: the history of the new entry
};

struct Plano {
    ContaSistema conta;
    std::int64_t saldoBanco = 0;    // LEDGERBAL
    QDate dataSaldo;
    std::vector<Linha> linhas;
    std::vector<Aberto> abertos;    // the open entries the lines may settle
    const Aberto* aberto(int sequencia) const;
};

// The plan for one statement of the file in one account: open entries and identities
// already imported are read, each transaction matched, and each new entry given its
// history and the document type of the account's latest entry with the same history,
// else `tipoPadrao` (0: none; the line then needs a type before it is written).
Plano planeja(data::Connection& c, const ContaSistema& conta, const Conta& extrato, int tipoPadrao);

// Lines that would be written as new entries without a document type.
int semTipo(const Plano& p);

struct Resumo {
    int conciliados = 0, incluidos = 0, jaImportados = 0;
    Resumo& operator+=(const Resumo& o);
    // "Conciliados: 3. Incluídos: 2. Já importados: 0."
    QString texto() const;
};
Resumo resume(const Plano& p);

// Writes every plan (the statements of one file) as one unit of work: the entries settled
// with the bank's date, the new entries (settled), the identities imported and one
// recalculation per account from the earliest day touched. When an entry was changed by
// another workstation since the plan was made, or anything fails, nothing is written and
// the DbError says why. Returns what was done.
Resumo grava(data::Connection& c, const std::vector<Plano>& planos);

// The real balance of the account at the end of a day (settled entries), as stored.
data::Money saldoReal(data::Connection& c, const ContaSistema& conta, const QDate& dia);
// The same as it will be once the plan is written.
data::Money saldoRealApos(data::Connection& c, const Plano& p);

} // namespace ofx

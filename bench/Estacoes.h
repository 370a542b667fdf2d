#pragma once
// Workstations typing into shared accounts at once, each a thread with an attachment of
// its own, doing what an operator does: post entries (mostly dated today or a few days
// back, some up to 60 days back), settle and delete its own entries; each of these is one
// unit of work with the account's recalculation, tried again when another workstation's
// change meets it. Used by bench_estacoes (figures) and by a server test (invariants).
#include "platform/data/Connection.h"
#include <QDate>
#include <QList>
#include <vector>

namespace estacoes {

struct Conta {
    int ban;
    int age;
    int red;
};

// The four accounts of the load (bank 341, branches 1..4), each with `linhas` entries,
// `porDia` a day, the last day being `hoje`, balances computed. Fills the connection's
// (empty, new) database inside the server.
QList<Conta> preparaContas(data::Connection& c, int linhas, int porDia, const QDate& hoje);

struct Carga {
    data::ConnectionParams params;  // the database every workstation attaches to
    QList<Conta> contas;
    int estacoes = 1;
    double segundos = 10;
    QDate hoje;
    quint32 semente = 1;
    // Takes the account's lock in a statement of its own as the unit's first statement
    // (where the write of the row would take it), so that waiting for it is timed apart.
    bool travaAparte = false;
    // An operator's pause between two operations, on average (0: none, each workstation
    // as fast as the server answers); each pause is drawn between 0 and twice this.
    int pausaMs = 0;
};

enum class Operacao { Lanca, Baixa, Exclui };

struct Medida {
    Operacao op;
    bool hoje;          // an entry dated today (posted, settled or deleted)
    double ms;          // the whole unit, retries included
    double esperaMs;    // waiting for the account's lock (last attempt; with Carga::travaAparte)
    double recalculoMs; // the recalculation once the lock was held (last attempt)
};

// What a workstation was told succeeded: these must be in the database afterwards.
struct Confirmado {
    int sequencia;
    int conta;          // index into Carga::contas
    QDate data;
    bool baixado;
    bool excluido;
};

struct Resultado {
    double segundos = 0;           // how long the workstations really ran
    std::vector<Medida> medidas;
    qint64 conflitos = 0;          // attempts given up and tried again
    qint64 falhas = 0;             // units that failed for good (never confirmed)
    QStringList erros;             // the first few failures' texts
    std::vector<Confirmado> confirmados;
};

Resultado executa(const Carga& carga);

// Rows whose stored balances differ from the running sum of their account.
qint64 saldosErrados(data::Connection& c, const QList<Conta>& contas);
// Confirmed work missing from the database (an entry gone, a settlement not stored, a
// deleted entry back).
qint64 perdidos(data::Connection& c, const Carga& carga, const Resultado& r);

} // namespace estacoes

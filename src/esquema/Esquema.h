#pragma once
// Schema versions of the database and the steps that bring an older one up to date.
// Version 1 is the original layout (no version record); each step raises it to its
// own number. See db/README.md.
#include "platform/data/Connection.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace esquema {

struct Passo {
    int numero = 0;
    QString descricao;  // one line in Portuguese: what the step does
    // What would keep the step from running on this database, in the user's words
    // (one line per problem), or nothing. It changes nothing. Steps before it have not
    // run yet when it is asked: it looks only at what they do not change.
    std::function<QStringList(data::Connection&)> bloqueio;
    // Does what is missing, looking at the catalog first: running it again on a
    // database where it already ran changes nothing.
    std::function<void(data::Connection&)> aplica;
};

// A step that runs a script of db/ made only of CREATE OR ALTER statements (running it
// again changes nothing) and that nothing blocks.
Passo passoDoScript(int numero, const QString& descricao, const QString& script);

// Every step, in number order.
const std::vector<Passo>& passos();
// The version of a database made by this program: the highest step number.
int versaoAtual();

// The version recorded in the database; 1 when it has none (the original layout).
int versaoDoBanco(data::Connection& c);
// Records the version (creating the version table when missing).
void gravaVersao(data::Connection& c, int versao);

// The other attachments to the database, as "host (address, program, user)".
QStringList outrasConexoes(data::Connection& c);

struct Resultado {
    int versaoAntes = 0;
    int versaoDepois = 0;
    QStringList bloqueios;  // non-empty: nothing was changed
    QStringList feitos;     // "Passo N: description", one per step applied
};

// Runs, in number order, every step above the database's version, after checking that
// no other connection is attached and that no step is blocked; records the version
// after each step, so a failure part-way leaves the version of the last step done
// (and the steps are idempotent: running again resumes). Throws DbError on a failure
// of the database; `andamento` hears of each step as it starts.
Resultado atualiza(data::Connection& c, const std::function<void(const Passo&)>& andamento = {});

} // namespace esquema

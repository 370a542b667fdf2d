#pragma once
#include "ofx/Ofx.h"
#include <QHash>
#include <QString>
#include <vector>

// What becomes of each bank transaction: settles an open entry of the account, becomes a
// new settled entry, or was imported before. Pure rules, no database.
namespace ofx {

// An open entry of the account (BAIXADO = 'N').
struct Aberto {
    int sequencia = 0;
    QDate data;
    int documento = 0;
    QString tipoDc;           // "D" or "C"
    std::int64_t centavos = 0;  // VALOR, positive
    QString historico;
};

enum class Destino { Conciliar, Incluir, JaImportado };

struct Proposta {
    Destino destino = Destino::Incluir;
    int sequencia = 0;   // Conciliar: the entry settled; JaImportado: the entry it produced then
};

// The most days between the bank's date and the date of the entry it settles.
constexpr int kDiasConciliacao = 5;

// One proposal per transaction, in their order. `importados` maps identities already
// imported for the account to the entry each produced. A transaction settles an open
// entry of the same side and value dated at most kDiasConciliacao days from the bank's
// date; each entry settles one transaction at most. Among the candidates the nearest
// date wins, then a CHECKNUM equal to the document number, then the earlier entry.
std::vector<Proposta> concilia(const std::vector<Transacao>& transacoes, const std::vector<Aberto>& abertos,
                               const QHash<QString, int>& importados);

// The open entries a transaction may settle (same side, value and date window), nearest first.
std::vector<int> candidatos(const Transacao& t, const std::vector<Aberto>& abertos);

} // namespace ofx

/*
 * Pairs bank transactions read from a file with open statement entries. A pair needs the same
 * debit/credit side, the same value in cents and dates at most kDiasConciliacao days apart. Pairs
 * rank by date distance, then by CHECKNUM equalling the document, then by entry date and sequence.
 * candidatos ranks the candidates of one transaction. concilia assigns pairs greedily across the
 * whole file, so each transaction and each entry is used once at most, and a transaction whose
 * identity was already imported is marked instead of paired.
 */
#include "ofx/Conciliacao.h"
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace ofx {

namespace {

bool mesmoLado(const Transacao& t, const Aberto& a) {
    return a.tipoDc == t.tipoDc() && a.centavos == t.valor().cents();
}

// A number that does not convert, such as an empty string or letters, never matches. "00123"
// matches document 123.
bool mesmoNumero(const Transacao& t, const Aberto& a) {
    bool ok = false;
    const qint64 n = t.numero.toLongLong(&ok);
    return ok && n == a.documento;
}

// order of preference of a pair: nearest date, CHECKNUM = document, earlier entry
auto chave(const Transacao& t, const Aberto& a) {
    // Tuples compare left to right, and a matching number maps to 0, so it wins only when date
    // distances tie.
    return std::make_tuple(std::abs(t.data.daysTo(a.data)), mesmoNumero(t, a) ? 0 : 1, a.data, a.sequencia);
}

} // namespace

// Returns indices into abertos, best first. This scans every entry without an index. For a
// transaction on the 10th, entries on the 11th and the 8th are 1 and 2 days away, so the 11th
// comes first.
std::vector<int> candidatos(const Transacao& t, const std::vector<Aberto>& abertos) {
    std::vector<int> r;
    for (int i = 0; i < int(abertos.size()); ++i) {
        const Aberto& a = abertos[size_t(i)];
        if (mesmoLado(t, a) && std::abs(t.data.daysTo(a.data)) <= kDiasConciliacao) r.push_back(i);
    }
    std::sort(r.begin(), r.end(), [&](int x, int y) { return chave(t, abertos[size_t(x)]) < chave(t, abertos[size_t(y)]); });
    return r;
}

std::vector<Proposta> concilia(const std::vector<Transacao>& transacoes, const std::vector<Aberto>& abertos,
                               const QHash<QString, int>& importados) {
    // Proposals never touched keep their default value. The loop below treats destino Incluir as a
    // transaction that is still free.
    std::vector<Proposta> r(transacoes.size());
    // open entries by side and value: a file of thousands meets only its own candidates
    QHash<QPair<QString, qint64>, std::vector<int>> porValor;
    for (int i = 0; i < int(abertos.size()); ++i)
        porValor[{abertos[size_t(i)].tipoDc, abertos[size_t(i)].centavos}].push_back(i);

    struct Par {
        int dias, numero;
        QDate data;
        int sequencia, transacao, aberto;
        bool operator<(const Par& o) const {
            return std::tie(dias, numero, data, sequencia, transacao) <
                   std::tie(o.dias, o.numero, o.data, o.sequencia, o.transacao);
        }
    };
    std::vector<Par> pares;
    for (int i = 0; i < int(transacoes.size()); ++i) {
        const Transacao& t = transacoes[size_t(i)];
        // A transaction already imported is marked JaImportado with the stored value and joins no
        // pair.
        auto ja = importados.constFind(t.identidade);
        if (ja != importados.cend()) {
            r[size_t(i)] = {Destino::JaImportado, ja.value()};
            continue;
        }
        auto it = porValor.constFind({t.tipoDc(), t.valor().cents()});
        if (it == porValor.cend()) continue;
        for (int k : it.value()) {
            const Aberto& a = abertos[size_t(k)];
            const int dias = std::abs(int(t.data.daysTo(a.data)));
            if (dias <= kDiasConciliacao)
                pares.push_back({dias, mesmoNumero(t, a) ? 0 : 1, a.data, a.sequencia, i, k});
        }
    }
    // the best pairs first; a transaction or an entry already taken drops out
    std::sort(pares.begin(), pares.end());
    // Take debit transactions T1 on day 5 and T2 on day 6, both 50.00, and one entry E on day 5.
    // The pair of T1 and E, at 0 days, is taken first. The pair of T2 and E is then skipped
    // because E is used, so T2 stays Incluir.
    std::vector<bool> usado(abertos.size(), false);
    for (const Par& p : pares) {
        Proposta& pr = r[size_t(p.transacao)];
        if (pr.destino != Destino::Incluir || usado[size_t(p.aberto)]) continue;
        usado[size_t(p.aberto)] = true;
        // The proposal records the matched entry's sequence.
        pr = {Destino::Conciliar, abertos[size_t(p.aberto)].sequencia};
    }
    return r;
}

} // namespace ofx

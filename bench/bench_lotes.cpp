// Batch posting into an account of 100,000 entries: a month of 200 standard entries and
// a series of 240 instalments, each written with its document numbers and the
// recalculation from the day before its earliest entry in one transaction (goal: at most
// 3 x the bare insert), against inserting the same rows bare
// (one prepared insert per row, one transaction, no numbering, no recalculation).
#include "batch/Lote.h"
#include "common.h"
#include "ledger/Saldos.h"
#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>

namespace {

// Bare row for account 341/10, reduced code 1: sequence 0, document 1, type 3, zero balances and
// open, so nothing is numbered or recalculated.
const QString kInsere = QStringLiteral(
    "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
    "IDENTIFICACAO, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA) "
    "values (0, :DATA, 1, 1, 341, 10, 3, 0, :HIS, :DC, :VALOR, 0, 0, 'N', null)");

// Only the inserts and commit are timed; the rows are then deleted from the first line's date on
// and the table read, so each run starts from the same table. It relies on the front line having
// the earliest date.
double bare(data::Connection& c, const std::vector<batch::Linha>& linhas) {
    bench::Timer t;
    {
        data::Transaction tr(c);
        for (const batch::Linha& l : linhas)
            c.execute(kInsere, {{QStringLiteral("DATA"), l.data},
                                {QStringLiteral("HIS"), l.historico},
                                {QStringLiteral("DC"), l.tipoDc},
                                {QStringLiteral("VALOR"), QVariant::fromValue(l.valor)}});
        tr.commit();
    }
    const double s = t.seconds();
    c.execute(QStringLiteral("delete from EXTRATO where DATA >= :d"), {{QStringLiteral("d"), linhas.front().data}});
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));  // sweeps the deleted versions
    return s;
}

// 200 lines over days 1 to 31 by i % 31 (i = 40 goes to day 10), every third a credit, amounts
// 1000 + 37 i cents, from 10.00 for i = 0 to 83.63 for i = 199; sorting by date puts the earliest
// first, which bare relies on.
std::vector<batch::Linha> mes(const QDate& primeiro) {
    std::vector<batch::Linha> r;
    for (int i = 0; i < 200; ++i)
        r.push_back({batch::diaDoMes(primeiro, 1 + i % 31), 3, QStringLiteral("PADRAO %1").arg(i),
                     i % 3 == 0 ? QStringLiteral("C") : QStringLiteral("D"), data::Money::fromCents(1000 + 37 * i)});
    std::sort(r.begin(), r.end(), [](const batch::Linha& a, const batch::Linha& b) { return a.data < b.data; });
    return r;
}

std::vector<batch::Linha> parcelas(const QDate& primeira) {
    std::vector<batch::Linha> r;
    const auto datas = batch::datasParcelas(primeira, 240, true);
    // valoresParcelas gets the count 240 and 12,345,678 cents; dates and values are taken index by
    // index, all as debits of type 3.
    const auto valores = batch::valoresParcelas(240, {}, data::Money::fromCents(12345678));
    for (int i = 0; i < 240; ++i)
        r.push_back({datas[size_t(i)], 3, batch::historicoParcela(QStringLiteral("FINANCIAMENTO"), i + 1, 240),
                     QStringLiteral("D"), valores[size_t(i)]});
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    data::Connection c;
    bench::newDatabase(c, QStringLiteral("lotes"));
    const QDate ultimo = bench::fillAccount(c, 100000, 20);
    ledger::CalculaSaldosTotal(c, 341, 10);
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));
    const batch::Conta conta{1, 341, 10};

    // Timed after the first full recalculation has set every balance, so it measures a pass with
    // nothing to change.
    bench::Timer tr;
    ledger::CalculaSaldosTotal(c, 341, 10);
    const double recalculo = tr.seconds();
    std::printf("account of 100,000 entries up to %s; full recalculation with nothing to change: %.1f ms\n",
                qPrintable(ultimo.toString(Qt::ISODate)), recalculo * 1e3);

    struct Caso {
        const char* nome;
        std::function<std::vector<batch::Linha>(const QDate&)> linhas;
    };
    const Caso casos[] = {{"month of 200 standard entries", mes}, {"series of 240 instalments", parcelas}};
    // Batches start in the month after the last filled date, after every existing entry.
    QDate proximo = batch::primeiroDoMesSeguinte(ultimo);
    for (const Caso& k : casos) {
        double melhorBare = 1e9, melhorLote = 1e9;
        for (int r = 0; r < 3; ++r) {
            // Every bare run uses the same dates and removes its rows, so the three runs are
            // alike.
            melhorBare = std::min(melhorBare, bare(c, k.linhas(proximo)));
        }
        for (int r = 0; r < 3; ++r) {
            const auto linhas = k.linhas(proximo);
            bench::Timer t;
            batch::gravaLote(c, conta, linhas);
            melhorLote = std::min(melhorLote, t.seconds());
            // Batch rows stay; the next run starts in the month after this run's last line, so
            // each batch writes after everything before it.
            proximo = batch::primeiroDoMesSeguinte(linhas.back().data);
        }
        std::printf("%-32s bare insert %7.1f ms | posted with numbering and recalculation %7.1f ms | ratio %5.1fx (goal <= 3x)\n",
                    k.nome, melhorBare * 1e3, melhorLote * 1e3, melhorLote / melhorBare);
    }
    // what the recalculation costs alone, and what a recalculation from the first day
    // written would cost instead
    bench::Timer tp;
    // The day before the first posted month is the recalculation's start, so this call covers the
    // rows of all six batches.
    ledger::CalculaSaldos(c, 341, 10, batch::primeiroDoMesSeguinte(ultimo).addDays(-1));
    std::printf("recalculation from the first posted day only (P_CALSALDOS): %.1f ms; full (P_CALSALDOSTOTAL): %.1f ms\n",
                tp.seconds() * 1e3, recalculo * 1e3);
    std::printf("peak memory %ld KB\n", bench::peakRssKb());
    return 0;
}

// The PDF batch of the statements by accounts (no e-mail) against the same accounts'
// statements written one by one as the statement report's PDF button writes them.
// 50 accounts of 2,000 entries by default; times are the best of three runs,
// alternating batch and single reports so that a busy machine hurts both alike.
//
//   bench_lote_extratos [ACCOUNTS [ENTRIES]]
#include "common.h"
#include "platform/report/Export.h"
#include "reports/LayoutExtrato.h"
#include "reports/LoteExtratos.h"
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// First date the fill writes (the SQL's literal start date) and start of every report's range; the
// two must stay equal.
const QDate kFirst(2020, 1, 1);

// `accounts` accounts of bank 341 (branches and reduced codes 1..accounts), each with
// `entries` entries, 20 a day, written inside the server; balances computed.
QDate fill(data::Connection& c, int accounts, int entries) {
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (1, 'DIVERSOS', 'D')"));
    // All rows are written by one server-side block: account a gets branch and reduced code a,
    // entry i lands on day i / 20 with document mod(i, 20) + 1, every third entry is a credit and
    // every fourth is left open ('N'); %1 and %2 take accounts and entries.
    c.executeImmediate(QStringLiteral(
        "execute block as declare a integer = 1; declare i integer; begin "
        "while (a <= %1) do begin "
        "insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA, EMAIL) "
        "values (341, :a, :a, 'AGENCIA ' || :a, 'ITAU-AGENCIA ' || lpad(:a, 3, '0'), 1000.00, 'S', 'a' || :a || '@x.com'); "
        "i = 0; "
        "while (i < %2) do begin "
        "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, HISTORICO, "
        "TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) values (0, date '2020-01-01' + (:i / 20), "
        "mod(:i, 20) + 1, :a, 341, :a, 1, 'LANCAMENTO DE TESTE ' || :i, "
        "iif(mod(:i, 3) = 0, 'C', 'D'), mod(:i, 997) + 0.37, 0, 0, iif(mod(:i, 4) = 0, 'N', 'S'), null, 0); "
        "i = i + 1; end "
        "a = a + 1; end end")
                           .arg(accounts)
                           .arg(entries));
    // Balances are computed with one procedure call per account.
    for (int a = 1; a <= accounts; ++a)
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, :a)"), {{"a", a}});
    // Date of the last entry, entries - 1: with 2,000 entries, 1,999 / 20 = 99 days after kFirst,
    // the day of entry 1,999.
    return kFirst.addDays((entries - 1) / 20);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int accounts = a.size() > 1 ? a[1].toInt() : 50;
    const int entries = a.size() > 2 ? a[2].toInt() : 2000;

    data::Connection c;
    bench::newDatabase(c, QStringLiteral("lote"));
    bench::Timer tf;
    const QDate last = fill(c, accounts, entries);
    std::printf("%d accounts x %d entries written in %.1f s\n", accounts, entries, tf.seconds());

    QTemporaryDir out;
    // Separate folders let the byte totals count batch and single PDFs apart; single file names
    // repeat each run, so that folder holds one run's files.
    const QString batchDir = out.filePath(QStringLiteral("lote/")), singleDir = out.filePath(QStringLiteral("um/"));
    QDir().mkpath(batchDir);
    QDir().mkpath(singleDir);
    // One account list drives both the batch and the single loop, so both write the same accounts
    // over the same range.
    const std::vector<reports::ContaLote> contas = reports::contasAtivas(c);
    reports::PedidoLote pedido;
    pedido.dti = kFirst;
    pedido.dtf = last;
    pedido.pasta = batchDir;
    pedido.rodape = QStringLiteral("Extrato para simples conferência.");

    double best[2] = {1e9, 1e9};
    int pagesSingle = 0;
    for (int run = 0; run < 3; ++run) {
        bench::Timer tb;
        const reports::ResumoLote r = reports::executaLote(c, contas, pedido);
        best[0] = std::min(best[0], tb.seconds());
        // A batch whose gravados count differs from the number of accounts stops the run with exit
        // code 1 instead of being timed as a result.
        if (r.gravados() != int(contas.size())) {
            std::fprintf(stderr, "batch failed:\n%s\n", qPrintable(r.texto()));
            return 1;
        }
        bench::Timer ts;
        // The page count is reset each run, so the printed total is that of the last run.
        pagesSingle = 0;
        for (const reports::ContaLote& k : contas) {
            const report::Prepared p = reports::prepararExtrato(c, {k.banco, k.agencia}, kFirst, last);
            report::exportPdf(p, singleDir + QStringLiteral("Extrato_%1.pdf").arg(k.codReduz), {}, QStringLiteral("EXTRATO"));
            pagesSingle += p.pageCount();
        }
        best[1] = std::min(best[1], ts.seconds());
    }
    qint64 bytes[2] = {0, 0};
    // i = 0 sums the batch folder, i = 1 the single one.
    for (int i = 0; i < 2; ++i)
        for (const QFileInfo& f : QDir(i ? singleDir : batchDir).entryInfoList(QDir::Files)) bytes[i] += f.size();
    std::printf("%-34s %8s %10s %9s\n", "run (best of 3)", "seconds", "per acct", "PDF MB");
    std::printf("%-34s %8.2f %9.3fs %9.1f\n", "batch (statement by accounts)", best[0], best[0] / contas.size(),
                bytes[0] / 1048576.0);
    std::printf("%-34s %8.2f %9.3fs %9.1f\n", "single statement reports", best[1], best[1] / contas.size(),
                bytes[1] / 1048576.0);
    // A ratio under 1 means the batch beat the single reports.
    std::printf("ratio batch / single: %.2f x (goal <= 1.2); %d pages in the single reports\n", best[0] / best[1],
                pagesSingle);
    return 0;
}

// The statement window over one account of 100,000 entries: opening it until the
// positioned row shows (against the bare forward-only read of the same rows), posting a
// new entry on the last date, settling one (F2) and deleting one (F3), each one unit of
// work with its recalculation (under the account's lock), and the refreshed grid. Beside
// them: the first recalculation of the last day after a change (the one that rewrites
// it) and the clean-up of old row versions left by a mass update.
#include "common.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kSql = QStringLiteral(" SELECT * FROM Extrato Where COD_CTREDUZ=:CRed Order By Data,Documento,Sequencia");

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// the grid has drawn the row the window positioned
void mostra(TFCadExtrato& w) {
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        if (w.GrExt->currentIndex().row() == w.FDQuery->recNo()) break;
    }
    w.repaint();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    data::Connection c;
    bench::newDatabase(c, QStringLiteral("extrato"));
    bench::Timer tf;
    const QDate ultimo = bench::fillAccount(c, rows, 20);
    for (int t = 1; t <= 15; ++t)
        c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, 'D')"),
                  {{"c", t}, {"d", QStringLiteral("TIPO %1").arg(t)}});
    c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, FANTASIA, COD_BANCO, COD_AGENCIA, COD_CTREDUZ) "
                             "values (1, 'Bench', 341, 10, 1)"));
    c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));
    std::printf("rows: %d (20 a day, last date %s), filled in %.1f s\n", rows,
                qPrintable(ultimo.toString(Qt::ISODate)), tf.seconds());

    // the bare read: forward only, every column of every row
    std::vector<double> bare, dsOpen, abre;
    for (int i = 0; i < 5; ++i) {
        bench::Timer t;
        data::Query q(c, kSql);
        q.setParam(QStringLiteral("CRed"), 1);
        int n = 0;
        for (q.open(); !q.eof(); q.next()) ++n;
        bare.push_back(t.seconds());
        bench::Timer t2;
        data::Dataset ds(&c);
        ds.setSql(kSql);
        ds.setParam(QStringLiteral("CRed"), 1);
        ds.open();
        dsOpen.push_back(t2.seconds());
    }
    widgets::MessageRecorder rec;
    for (int i = 0; i < 5; ++i) {
        bench::Timer t;
        TFCadExtrato w(c);
        w.resize(1200, 700);
        w.show();   // FormShow: generator, company record, account list, statement, position
        mostra(w);
        abre.push_back(t.seconds());
        w.FDQuery->cancel();
        w.hide();
    }
    const double b = mediana(bare), a = mediana(abre);
    std::printf("bare read of the account's rows (Query, forward only): %8.1f ms\n", b * 1000);
    std::printf("the same into the dataset (Dataset::open):              %8.1f ms (%.2f x)\n", mediana(dsOpen) * 1000,
                mediana(dsOpen) / b);
    std::printf("statement window open until the positioned row shows:  %8.1f ms (%.2f x the bare read; goal <= 1.5 x)\n",
                a * 1000, a / b);

    TFCadExtrato w(c);
    w.resize(1200, 700);
    w.show();
    mostra(w);
    data::Dataset& q = *w.FDQuery;
    std::vector<double> posta, baixa, exclui;
    for (int i = 0; i < 5; ++i) {
        q.last();
        bench::Timer tp;
        q.append();
        q[QStringLiteral("VALOR")].setText(QStringLiteral("1.234,56"));
        q.post();
        mostra(w);
        posta.push_back(tp.seconds());
        if (q[QStringLiteral("HISTORICO")].asString().isEmpty() || q.isEditing()) std::printf("post refused!\n");

        q.last();
        bench::Timer tb;
        w.BBaixaClick();
        mostra(w);
        baixa.push_back(tb.seconds());

        q.last();
        rec.answers.push_back(true);
        bench::Timer te;
        w.BExcluiClick();
        mostra(w);
        exclui.push_back(te.seconds());
    }
    std::printf("post one entry on the last date (one unit + grid):      %8.1f ms (goal <= 30 ms)\n", mediana(posta) * 1000);
    std::printf("settle one (F2) (one unit + grid):                      %8.1f ms (goal <= 30 ms)\n", mediana(baixa) * 1000);
    std::printf("delete one (F3) (one unit + grid):                      %8.1f ms (goal <= 30 ms)\n", mediana(exclui) * 1000);
    std::printf("rows now: %d\n", q.recordCount());
    w.FDQuery->cancel();
    w.hide();

    // The balance procedures on a database of their own, as fresh as the window's was.
    data::Connection p;
    bench::newDatabase(p, QStringLiteral("extrato-saldos"));
    const QDate fim = bench::fillAccount(p, rows, 20);
    p.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    p.scalar(QStringLiteral("select count(*) from EXTRATO"));
    // recalculation of the last day: the first call rewrites the changed day, later ones find it right
    const QVariantMap conta{{"B", 341}, {"A", 10}, {"D", fim.addDays(-1)}};
    std::vector<double> primeira, seguintes;
    for (int i = 0; i < 5; ++i) {
        p.execute(QStringLiteral("update EXTRATO set VALOR = VALOR + 1 where COD_BANCO = 341 and COD_AGENCIA = 10 "
                                 "and DATA = :D and DOCUMENTO = 1"), {{"D", fim}});
        bench::Timer t1;
        p.execute(QStringLiteral("execute procedure P_CALSALDOS(:B, :A, :D)"), conta);
        primeira.push_back(t1.seconds());
        bench::Timer t2;
        p.execute(QStringLiteral("execute procedure P_CALSALDOS(:B, :A, :D)"), conta);
        seguintes.push_back(t2.seconds());
    }
    // a mass update, the clean-up of the row versions it leaves, and the full recalculation
    bench::Timer tu;
    p.execute(QStringLiteral("update EXTRATO set SALDO_PREV = 0 where COD_BANCO = 341 and COD_AGENCIA = 10"));
    const double upd = tu.seconds();
    bench::Timer tg;
    p.scalar(QStringLiteral("select count(*) from EXTRATO"));   // reading the table collects the old versions
    const double gc = tg.seconds();
    bench::Timer tr;
    p.scalar(QStringLiteral("select count(*) from EXTRATO"));
    const double limpa = tr.seconds();
    bench::Timer tt;
    p.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    const double total = tt.seconds();
    std::printf("P_CALSALDOS of the last day, first call (rewrites it):  %8.2f ms (median of 5)\n", mediana(primeira) * 1000);
    std::printf("P_CALSALDOS of the last day, call with nothing to do:    %8.2f ms\n", mediana(seguintes) * 1000);
    std::printf("P_CALSALDOSTOTAL with every balance wrong:              %8.1f ms (%.0f x the first last-day call)\n",
                total * 1000, total / mediana(primeira));
    std::printf("mass UPDATE of every row:                               %8.1f ms\n", upd * 1000);
    std::printf("clean-up of its old versions (the next full read):      %8.1f ms (%.1f x the update; "
                "the same read on a clean table %.1f ms)\n", gc * 1000, gc / upd, limpa * 1000);
    return 0;
}

// The cheque register over 100,000 cheques: opening (the last 30 days), each kind of
// filter, every cheque ordered by good-for date and the grid scrolled to its end, and
// the look-ups the capture window runs for every cheque read (code line, issuer's name,
// returned cheques and open total). Times are the best of three runs.
//
//   bench_cheques [N]     N cheques (100,000 by default)
#include "cheques/UCadCheques.h"
#include "cheques/UCadCheques1.h"
#include "common.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <cstdio>
#include <functional>

namespace {

// n cheques received over the last 1,000 days, 5,000 issuers, a few returned
void fill(data::Connection& c, int n) {
    // The rows are generated inside the server in one block. Cheques more than 60 days old (by mod
    // 1000) are marked 'S' with DT_BAIXA 61 days after receipt, and one in 50 is flagged returned.
    c.executeImmediate(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < %1) do begin "
        "insert into CHEQUES (SEQUENCIA, COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE, DT_RECEB, DT_PRE, SITUACAO, "
        "DT_BAIXA, NOME, FONE, VALOR, TIPO_DEP_REP, DEP_BANCO, DEP_AGENCIA, REPASSE, TRANFMOVIM, DEVOLVIDO, "
        "REAPRESENTADO1, REAPRESENTADO2, DEV_SITUACAO) values (0, mod(:i, 7) * 100 + 1, mod(:i, 5000), "
        "100000 + mod(:i, 5000), :i, current_date - mod(:i, 1000), current_date - mod(:i, 1000) + mod(:i, 60), "
        "iif(mod(:i, 1000) > 60, 'S', 'N'), iif(mod(:i, 1000) > 60, current_date - mod(:i, 1000) + 61, null), "
        "'CLIENTE ' || mod(:i, 5000), '1932334455', mod(:i, 997) + 10.25, 'D', 341, 10, "
        "iif(mod(:i, 9) = 0, 'FORNECEDOR ' || mod(:i, 40), ''), 'N', iif(mod(:i, 50) = 0, 'S', 'N'), 'N', 'N', 'N'); "
        "i = i + 1; end end").arg(n));
}

// Returns the shortest of three runs. Pending events are processed inside the timing, so work the
// call queues is counted too.
double best(const std::function<void()>& f) {
    double b = 1e9;
    for (int i = 0; i < 3; ++i) {
        bench::Timer t;
        f();
        QCoreApplication::processEvents();
        b = std::min(b, t.seconds());
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    data::Connection c;
    bench::newDatabase(c, QStringLiteral("cheques"));
    bench::Timer t0;
    fill(c, n);
    std::printf("%d cheques written in %.1f s\n", n, t0.seconds());

    bool novo = false;
    int seq = 0;
    TFCadCheques w(c, {novo, seq, QStringLiteral("EMPRESA"), QString()});
    w.resize(1200, 700);
    w.show();
    const auto linha = [&](const char* o, double s) {
        // Each line also shows how many rows the window's query holds after the action.
        std::printf("%-52s %8.3f s  %6d rows\n", o, s, w.FDQuery->recordCount());
    };
    linha("open (held, not returned, last 30 days)", best([&] { w.FormShow(); }));
    w.GNom->setText(QStringLiteral("cliente 10"));
    linha("name contains \"cliente 10\"", best([&] { w.BBuscaClick(); }));
    w.GNom->clear();
    w.GAge->setText(QStringLiteral("5"));
    linha("branch 5", best([&] { w.BBuscaClick(); }));
    w.GBan->setText(QStringLiteral("0"));
    w.GAge->setText(QStringLiteral("0"));
    w.GCodi->setText(QStringLiteral("5000"));
    w.GCodf->setText(QStringLiteral("5100"));
    linha("cheque 5000 to 5100, last 30 days", best([&] { w.BBuscaClick(); }));
    w.GCodi->setText(QStringLiteral("0"));
    w.GCodf->setText(QStringLiteral("99999999"));
    w.GDti->setDate(QDate::currentDate().addDays(-2000));
    w.GAbe->setCurrentIndex(0);
    w.GDev->setCurrentIndex(0);
    linha("every cheque, by good-for date", best([&] { w.BBuscaClick(); }));
    {
        // Reuses the window's last statement and bind values to read the same rows forward only,
        // giving the time with no dataset or grid in the way.
        data::Query q(c, w.FDQuery->sql());
        for (const char* p : {"CHQINI", "CHQFIN", "DTAINI", "DTAFIN"}) q.setParam(QLatin1String(p), w.FDQuery->param(QLatin1String(p)));
        int lidas = 0;
        const double s = best([&] {
            // The counter is reset on each run, so the printed count is from one pass, not three.
            lidas = 0;
            for (q.open(); !q.eof(); q.next()) ++lidas;
            q.close();
        });
        std::printf("%-52s %8.3f s  %6d rows\n", "  the same statement read forward (the floor)", s, lidas);
    }
    // Scrolls both ways and repaints each time, so the grid really draws its last and first rows.
    linha("scroll the grid to the last row", best([&] {
              w.DBGrid1->scrollToBottom();
              w.DBGrid1->repaint();
              w.DBGrid1->scrollToTop();
              w.DBGrid1->repaint();
          }));

    TFCadCheques1 cap(c, {novo, seq, QString(), QString()});
    novo = true;
    cap.FormShow();
    linha("capture: issuer's name, returned and total (x100)", best([&] {
              // Each iteration fills a cheque's code line, then fires the field's exit handler,
              // which runs the look-ups.
              for (int i = 0; i < 100; ++i) {
                  (*cap.FDQuery)[QStringLiteral("COD_BANCO")].setValue(101);
                  (*cap.FDQuery)[QStringLiteral("COD_AGENCIA")].setValue(i);
                  (*cap.FDQuery)[QStringLiteral("CONTACORR")].setValue(100000 + i);
                  (*cap.FDQuery)[QStringLiteral("NOME")].setValue(QString());
                  cap.GCCExit();
              }
          }));
    return 0;
}

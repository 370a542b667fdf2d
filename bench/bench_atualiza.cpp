// Upgrade of an original-layout database to the current schema version
// (quelto-admin atualiza): the demo company and one account of 1,000,000 entries.
// Prints seconds per run; the second run finds the database current.
#include "admin/AdminTool.h"
#include "admin/DemoData.h"
#include "common.h"
#include "esquema/Esquema.h"
#include "support/LayoutOriginal.h"
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

// Runs the admin tool's atualiza command on the file and returns its wall time in seconds. It
// writes the return code and the tool's squeezed output and errors into *saida.
double atualiza(const QString& path, QString* saida) {
    QString out, err;
    QTextStream o(&out), e(&err);
    bench::Timer t;
    const int rc = admin::run({QStringLiteral("atualiza"), path}, o, e);
    const double s = t.seconds();
    *saida = QStringLiteral("rc=%1 %2%3").arg(rc).arg(out.simplified(), err.simplified());
    return s;
}

// the same upgrade through the library, step by step
void porPasso(const char* nome, const QString& path) {
    // A fresh attachment of its own, separate from the one that filled the file.
    data::Connection c;
    c.params.database = path;
    c.params.password = QStringLiteral("bluefinch");
    c.open();
    bench::Timer total, passo;
    int atual = 0;
    // Prints the step just finished. atual is 0 before the first step, so nothing prints when
    // there is no step at all.
    auto fecha = [&] {
        if (atual) std::printf("%-28s   step %d %.2f s\n", nome, atual, passo.seconds());
    };
    // The callback fires as each step starts. It closes the previous step's timing and restarts
    // the step timer.
    const esquema::Resultado r = esquema::atualiza(c, [&](const esquema::Passo& p) {
        fecha();
        atual = p.numero;
        passo = bench::Timer();
    });
    // The last step has no following callback, so its time is printed here.
    fecha();
    std::printf("%-28s by step, total %.2f s, version %d -> %d\n", nome, total.seconds(), r.versaoAntes, r.versaoDepois);
}

void mede(const char* nome, const QString& path, bool passos) {
    QString saida;
    if (passos) {
        porPasso(nome, path);
        return;
    }
    // The first run does the upgrade. The second runs against the now-current file and measures
    // the cost of finding nothing to do.
    const double primeira = atualiza(path, &saida);
    std::printf("%-28s atualiza %.2f s  (%s)\n", nome, primeira, qPrintable(saida.left(160)));
    const double segunda = atualiza(path, &saida);
    std::printf("%-28s again    %.3f s  (%s)\n", nome, segunda, qPrintable(saida.left(100)));
    std::printf("%-28s file %.1f MB\n", nome, double(QFileInfo(path).size()) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument.
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    // "passos": the upgrade timed step by step instead of through the command
    const bool passos = argc > 2 && std::strcmp(argv[2], "passos") == 0;
    // Stdout is line-buffered, so each result shows as soon as it is printed, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    {
        data::Connection c;
        const QString path = bench::newDatabase(c, QStringLiteral("demo"));
        const admin::DemoSummary s = admin::fillDemo(c, QDate::currentDate());
        testsupport::voltaAoLayoutOriginal(c);
        // The filling connection is closed before the upgrade, which attaches on its own.
        c.close();
        std::printf("demo: %d entries, %d accounts\n", s.entries, s.accounts);
        mede("demo (original layout)", path, passos);
    }
    {
        data::Connection c;
        const QString path = bench::newDatabase(c, QStringLiteral("grande"));
        bench::Timer t;
        bench::fillAccount(c, linhas, 40);
        // Balances are computed before the layout is turned back, so the upgrade starts from a
        // filled database.
        c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOSTOTAL(341, 10)"));
        testsupport::voltaAoLayoutOriginal(c);
        c.close();
        std::printf("%d entries written and made original in %.1f s\n", linhas, t.seconds());
        mede("1 account, original layout", path, passos);
    }
    return 0;
}

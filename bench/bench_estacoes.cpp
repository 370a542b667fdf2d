// How many workstations one server holds: N workstations (threads, each with an
// attachment of its own) posting, settling and deleting entries in four shared accounts
// of 100,000 entries for S seconds, each write one unit with the account's
// recalculation. One line per N for scripts:
//   N=32 ops/s=412 p50=18ms p95=61ms p99=140ms conflitos=37 falhas=0 perdidos=0 saldos_errados=0
// followed by an indented line that says where the time goes (today's entries apart,
// waiting for the account's lock, the recalculation once it is held).
//   bench_estacoes [--segundos S] [--estacoes 1,4,16,32] [--linhas 100000]
//                  [--servidor 127.0.0.1/PORT --pasta DIR-ON-THE-SERVER] [--senha PW]
//                  [--gravacao-forcada nao] [--pausa MS]
// --gravacao-forcada nao: the database without forced writes; --pausa MS: each
// workstation pauses MS on average between two operations, as an operator typing does
// (without it every workstation writes as fast as the server answers).
// Without --servidor a private server is started (scripts/fbserver.sh) and stopped.
#include "Estacoes.h"
#include "admin/DbCreator.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    return v[i];
}

template <typename F>
std::vector<double> escolhe(const std::vector<estacoes::Medida>& ms, F&& campo,
                            const std::function<bool(const estacoes::Medida&)>& filtro) {
    std::vector<double> v;
    for (const auto& m : ms)
        if (filtro(m)) v.push_back(campo(m));
    return v;
}

QString fbserver() { return QStringLiteral(QUELTO_SOURCE_DIR "/scripts/fbserver.sh"); }

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double segundos = 60;
    QList<int> ns{1, 4, 16, 32};
    int linhas = 100000;
    QString servidor, pasta, senha = QStringLiteral("bluefinch");
    bool forcada = true;
    int pausa = 0;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--segundos")) segundos = a[i + 1].toDouble();
        else if (a[i] == QLatin1String("--linhas")) linhas = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--servidor")) servidor = a[i + 1];
        else if (a[i] == QLatin1String("--pasta")) pasta = a[i + 1];
        else if (a[i] == QLatin1String("--senha")) senha = a[i + 1];
        else if (a[i] == QLatin1String("--pausa")) pausa = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--gravacao-forcada")) forcada = a[i + 1] != QLatin1String("nao");
        else if (a[i] == QLatin1String("--estacoes")) {
            ns.clear();
            for (const QString& n : a[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts)) ns << n.toInt();
        } else {
            std::fprintf(stderr, "opção desconhecida: %s\n", qPrintable(a[i]));
            return 2;
        }
    }
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/quelto-estacoes-XXXXXX"));
    const bool proprio = servidor.isEmpty();
    if (proprio) {
        const QString dir = tmp.path() + QStringLiteral("/servidor");
        QProcess p;
        p.start(fbserver(), {QStringLiteral("start"), dir});
        p.waitForFinished(60000);
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "o servidor não subiu: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        QFile f(dir + QStringLiteral("/server.port"));
        f.open(QIODevice::ReadOnly);
        servidor = QStringLiteral("127.0.0.1/") + QString::fromLatin1(f.readAll()).trimmed();
        pasta = dir + QStringLiteral("/data");
        senha = QStringLiteral("bluefinch");
    }
    if (pasta.isEmpty()) {
        std::fprintf(stderr, "--servidor pede --pasta (onde o servidor cria os bancos)\n");
        return 2;
    }
    std::printf("servidor %s, %d lançamentos por conta, %.0f s por rodada, pausa média entre operações %d ms\n",
                qPrintable(servidor), linhas, segundos, pausa);
    std::fflush(stdout);
    int rc = 0;
    for (int n : ns) {
        estacoes::Carga carga;
        carga.params.server = servidor;
        carga.params.password = senha;
        carga.params.database = pasta + QStringLiteral("/estacoes-%1-%2.fdb").arg(n).arg(QCoreApplication::applicationPid());
        carga.estacoes = n;
        carga.segundos = segundos;
        carga.hoje = QDate::currentDate();
        carga.semente = quint32(n);
        carga.travaAparte = true;
        carga.pausaMs = pausa;
        data::Connection c;
        c.params = carga.params;
        try {
            admin::createDatabase(c, carga.params.database, forcada);
            carga.contas = estacoes::preparaContas(c, linhas, 50, carga.hoje);
        } catch (const data::DbError& e) {
            std::fprintf(stderr, "preparo: %s\n", qPrintable(e.text()));
            return 1;
        }
        const estacoes::Resultado r = estacoes::executa(carga);
        const qint64 perdidos = estacoes::perdidos(c, carga, r);
        const qint64 errados = estacoes::saldosErrados(c, carga.contas);
        using M = estacoes::Medida;
        const auto todos = [](const M&) { return true; };
        const auto ms = [](const M& m) { return m.ms; };
        const std::vector<double> lat = escolhe(r.medidas, ms, todos);
        std::printf("N=%d ops/s=%.0f p50=%.0fms p95=%.0fms p99=%.0fms conflitos=%lld falhas=%lld perdidos=%lld "
                    "saldos_errados=%lld\n",
                    n, double(r.medidas.size()) / r.segundos, percentil(lat, .50), percentil(lat, .95),
                    percentil(lat, .99), qlonglong(r.conflitos), qlonglong(r.falhas), qlonglong(perdidos),
                    qlonglong(errados));
        const auto hoje = escolhe(r.medidas, ms, [](const M& m) { return m.hoje; });
        const auto atras = escolhe(r.medidas, ms, [](const M& m) { return !m.hoje; });
        const auto espera = escolhe(r.medidas, [](const M& m) { return m.esperaMs; }, todos);
        const auto recalc = escolhe(r.medidas, [](const M& m) { return m.recalculoMs; }, todos);
        const auto recalcAtras = escolhe(r.medidas, [](const M& m) { return m.recalculoMs; },
                                         [](const M& m) { return !m.hoje; });
        std::printf("  hoje: %zu ops p50=%.0fms p99=%.0fms | retroativos: %zu ops p50=%.0fms p99=%.0fms | "
                    "espera da trava p50=%.1fms p99=%.0fms | recálculo p50=%.1fms p99=%.0fms (retroativos p99=%.0fms)\n",
                    hoje.size(), percentil(hoje, .5), percentil(hoje, .99), atras.size(), percentil(atras, .5),
                    percentil(atras, .99), percentil(espera, .5), percentil(espera, .99), percentil(recalc, .5),
                    percentil(recalc, .99), percentil(recalcAtras, .99));
        for (const QString& e : r.erros) std::printf("  falha: %s\n", qPrintable(e.simplified()));
        std::fflush(stdout);
        if (r.falhas || perdidos || errados) rc = 1;
        c.close();
        QFile::remove(carga.params.database);
    }
    if (proprio) QProcess::execute(fbserver(), {QStringLiteral("stop"), tmp.path() + QStringLiteral("/servidor")});
    return rc;
}

/*
 * Runs the "extratos" batch. It parses the period and an optional range of reduced codes, builds a
 * batch request with the company texts read from the database, selects the active accounts in
 * range, and hands them to reports::executaLote. Each account's line is printed as that account
 * finishes. The history folder is derived from environment variables and created before the
 * database is opened. Accounts left out for lack of an address are printed first and added to the
 * summary, which goes to out when everything went well and line by line to err otherwise.
 */
#include "admin/AdminExtratos.h"
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "platform/data/Format.h"
#include "reports/LoteExtratos.h"
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace admin {

namespace {

struct Options {
    QString database, server, de, ate, contas;
    bool email = false;
};

QString parse(const QStringList& args, Options& o) {
    const QStringList valued{"--de", "--ate", "--contas", "--server"};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (valued.contains(a)) {
            if (i + 1 >= args.size()) return QStringLiteral("Falta o valor depois de %1.").arg(a);
            const QString v = args.at(++i);
            QString* slot = a == QLatin1String("--de")       ? &o.de
                          : a == QLatin1String("--ate")      ? &o.ate
                          : a == QLatin1String("--contas")   ? &o.contas
                                                             : &o.server;
            *slot = v;
        } else if (a == QLatin1String("--email")) {
            o.email = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("Opção desconhecida: %1.").arg(a);
        } else if (o.database.isEmpty()) {
            o.database = a;
        } else {
            return QStringLiteral("Informe um só banco (%1 sobrou).").arg(a);
        }
    }
    if (o.database.trimmed().isEmpty()) return QStringLiteral("Falta o caminho do banco.");
    if (o.de.isEmpty() || o.ate.isEmpty()) return QStringLiteral("Falta o período (--de DD/MM/AAAA --ate DD/MM/AAAA).");
    // Dates are validated here so that runExtratos can dereference the parsed values without
    // checking them again.
    if (!formato::parseDate(o.de)) return QStringLiteral("Data inicial inválida: %1 (use DD/MM/AAAA).").arg(o.de);
    if (!formato::parseDate(o.ate)) return QStringLiteral("Data final inválida: %1 (use DD/MM/AAAA).").arg(o.ate);
    return QString();
}

// "7-40" or "7": first and last reduced code
bool faixaDeContas(const QString& text, int& de, int& ate) {
    // Examples: "7-40" gives 7 and 40, and "7" gives 7 and 7; "7-", "-5" and "1-2-3" are rejected,
    // so negative codes cannot be given. The order of the ends is not checked, so "40-7" selects
    // nothing.
    const QStringList p = text.trimmed().split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    if (p.size() == 1) {
        de = ate = p[0].trimmed().toInt(&ok1);
        return ok1;
    }
    if (p.size() != 2) return false;
    de = p[0].trimmed().toInt(&ok1);
    ate = p[1].trimmed().toInt(&ok2);
    return ok1 && ok2;
}

int failure(QTextStream& err, const QString& text) {
    err << text.simplified() << '\n';
    err.flush();
    return 1;
}

} // namespace

QString pastaDados(const QString& xdgDataHome, const QString& home) {
    // Example: an empty xdgDataHome with home "/home/u" gives "/home/u/.local/share/quelto". A
    // relative xdgDataHome is resolved against the current directory.
    const QString base = xdgDataHome.isEmpty() ? QDir(home).filePath(QStringLiteral(".local/share")) : xdgDataHome;
    return QDir::cleanPath(QDir(base).absoluteFilePath(QStringLiteral("quelto")));
}

QString pastaHistorico(const QString& queltoHome, const QString& dados) {
    // cleanPath drops a trailing slash, which is then added back once, so "/x/" and "/x" both give
    // "/x/Historico/".
    QString base = QDir::cleanPath(QDir(queltoHome.isEmpty() ? dados : queltoHome).absolutePath());
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + QStringLiteral("Historico/");
}

int runExtratos(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today) {
    Options o;
    QString wrong = parse(args, o);
    int de = 0, ate = 0;
    const bool todas = o.contas.isEmpty();
    // The range is parsed only when the other options were valid, so the first problem found is
    // the one reported.
    if (wrong.isEmpty() && !todas && !faixaDeContas(o.contas, de, ate))
        wrong = QStringLiteral("Faixa de contas inválida: %1 (use --contas N-M, códigos reduzidos).").arg(o.contas);
    if (!wrong.isEmpty()) {
        err << wrong << '\n' << usage();
        err.flush();
        return 2;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return failure(err, QStringLiteral("O comando extratos precisa de uma aplicação gráfica (QGuiApplication)."));

    reports::PedidoLote pedido;
    pedido.dti = *formato::parseDate(o.de);
    pedido.dtf = *formato::parseDate(o.ate);
    pedido.enviaEmail = o.email;
    pedido.dataImpressao = today;
    pedido.pasta = pastaHistorico(qEnvironmentVariable("QUELTO_HOME"),
                                  pastaDados(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
    // The folder is created before the database is opened, so a folder problem fails without
    // opening a connection.
    if (!QDir().mkpath(pedido.pasta))
        return failure(err, QStringLiteral("Não foi possível criar a pasta %1.").arg(pedido.pasta));

    try {
        data::Connection c;
        abreBanco(c, bancoDaLinha(o.database, o.server));
        const reports::TextosEmpresa textos = reports::leTextosEmpresa(c);
        pedido.corpo = textos.corpo;
        pedido.rodape = textos.rodape;
        pedido.mail = textos.mail;

        std::vector<reports::ContaLote> semEmail;
        const std::vector<reports::ContaLote> contas = reports::selecionaContas(
            reports::contasAtivas(c),
            [&](const reports::ContaLote& k) { return todas || (k.codReduz >= de && k.codReduz <= ate); },
            pedido.enviaEmail, &semEmail);
        for (const reports::ContaLote& k : semEmail)
            out << QStringLiteral("%1 %2: sem e-mail válido; nem PDF nem e-mail.")
                       .arg(formato::zeros(k.codReduz, 4), k.nomeBanAge)
                << '\n';
        out.flush();
        // This fails only when nothing was selected and nothing was set aside for a missing
        // address. When every matching account lacks an address, the batch still runs with an
        // empty list.
        if (contas.empty() && semEmail.empty()) {
            return failure(err, todas ? QStringLiteral("Nenhuma conta ativa.")
                                      : QStringLiteral("Nenhuma conta ativa com código reduzido de %1 a %2.")
                                            .arg(de)
                                            .arg(ate));
        }
        reports::Acompanhamento a;
        a.fim = [&](const reports::ContaProcessada& p) {
            out << reports::linhaConta(p) << '\n';
            out.flush();
        };
        reports::ResumoLote r = reports::executaLote(c, contas, pedido, a);
        c.close();
        // executaLote was not given the accounts set aside, so they are added to its result before
        // its texts and tudoCerto are read.
        r.semEmail = semEmail;
        // each account already has its line above; the summary gives the counts and the
        // accounts left without an address, so a scheduled job sees them
        QString resumo = r.texto().section(QLatin1Char('\n'), 0, 0);
        if (!r.semEmail.empty()) resumo += QLatin1Char('\n') + r.textoSemEmail();
        if (r.tudoCerto()) {
            out << resumo << '\n';
            out.flush();
            return 0;
        }
        // On any failure the summary goes to err, one simplified line at a time.
        for (const QString& linha : resumo.split(QLatin1Char('\n'))) err << linha.simplified() << '\n';
        err.flush();
        return 1;
    } catch (const data::DbError& e) {
        return failure(err, e.text());
    }
}

} // namespace admin

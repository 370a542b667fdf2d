/*
 * Runs the OFX import. It opens the database, checks that the imported-statements table exists,
 * and validates --conta and --tipo. It then reads and plans every file before writing any. Each
 * statement in a file is matched to a registered account, with --conta standing in for at most one
 * unmatched statement per file. A second pass plans each file again and either summarizes the
 * plans (--simula) or writes them, printing one summary line per file.
 */
#include "admin/AdminImportaOfx.h"
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "ofx/EsquemaOfx.h"
#include "ofx/ImportaOfx.h"
#include <QFileInfo>

namespace admin {

namespace {

struct Options {
    QString database, conta, tipo;
    bool simula = false;
    QStringList arquivos;
};

// The first plain argument is the database; every later one is a file to import, in the order
// given.
QString parse(const QStringList& args, Options& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--conta") || a == QLatin1String("--tipo")) {
            if (i + 1 >= args.size()) return QStringLiteral("Falta o valor depois de %1.").arg(a);
            (a == QLatin1String("--conta") ? o.conta : o.tipo) = args.at(++i);
        } else if (a == QLatin1String("--simula")) {
            o.simula = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("Opção desconhecida: %1.").arg(a);
        } else if (o.database.isEmpty()) {
            o.database = a;
        } else {
            o.arquivos << a;
        }
    }
    if (o.database.trimmed().isEmpty()) return QStringLiteral("Falta o caminho do banco.");
    if (o.arquivos.isEmpty()) return QStringLiteral("Informe o arquivo OFX a importar.");
    return QString();
}

int failure(QTextStream& err, const QString& text) {
    err << text.simplified() << '\n';
    err.flush();
    return 1;
}

struct Importacao {
    QString arquivo;
    std::vector<std::pair<ofx::ContaSistema, ofx::Conta>> extratos;
};

// Reads a file and finds the account of each of its statements; returns what is wrong.
QString prepara(data::Connection& c, const QString& caminho, const std::optional<ofx::ContaSistema>& conta,
                Importacao& imp) {
    const ofx::Arquivo a = ofx::le(caminho);
    if (!a.completo()) return a.erro;
    imp.arquivo = QFileInfo(caminho).fileName();
    int semConta = 0;
    for (const ofx::Conta& e : a.contas) {
        std::optional<ofx::ContaSistema> k = ofx::achaConta(c, e);
        // semConta grows only when no account was found. The first such statement in the file
        // takes --conta; any later one stays without an account.
        if (!k && ++semConta == 1) k = conta;
        // Without --conta, the first unmatched statement already fails here; with it, only a
        // second unmatched statement reaches the next check.
        if (!k && !conta)
            return QStringLiteral("%1: a %2 não corresponde a nenhuma conta cadastrada; informe a conta com --conta N.")
                .arg(imp.arquivo, e.descricao());
        if (!k)
            return QStringLiteral("%1: mais de uma conta do arquivo não corresponde a nenhuma conta cadastrada; "
                                  "importe-as uma a uma.")
                .arg(imp.arquivo);
        imp.extratos.push_back({*k, e});
    }
    return QString();
}

} // namespace

int runImportaOfx(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options o;
    const QString wrong = parse(args, o);
    if (!wrong.isEmpty()) {
        err << wrong << '\n' << usage();
        err.flush();
        return 2;
    }
    try {
        data::Connection c;
        abreBanco(c, o.database);
        if (!ofx::esquema::presente(c))
            return failure(err, QStringLiteral("O banco não tem a tabela dos extratos importados (EXTRATO_OFX); "
                                               "atualize-o com quelto-admin atualiza."));
        std::optional<ofx::ContaSistema> conta;
        if (!o.conta.isEmpty()) {
            bool ok = false;
            const int n = o.conta.trimmed().toInt(&ok);
            // A code that is not a number leaves conta empty and is reported the same way as an
            // unknown account.
            if (ok) conta = ofx::leConta(c, n);
            if (!conta) return failure(err, QStringLiteral("Conta não encontrada: %1.").arg(o.conta));
        }
        int tipo = 0;
        if (!o.tipo.isEmpty()) {
            bool ok = false;
            tipo = o.tipo.trimmed().toInt(&ok);
            // The type must be a positive number present in TP_DOCUM; the query yields null when
            // no row matches.
            if (!ok || tipo <= 0 ||
                c.scalar(QStringLiteral("select 1 from TP_DOCUM where COD_TPDOCUM = :T"), {{QStringLiteral("T"), tipo}})
                    .isNull())
                return failure(err, QStringLiteral("Tipo de documento não encontrado: %1.").arg(o.tipo));
        }
        // every file read and checked before the first is written
        std::vector<Importacao> importacoes(size_t(o.arquivos.size()));
        for (int i = 0; i < o.arquivos.size(); ++i) {
            Importacao& imp = importacoes[size_t(i)];
            const QString erro = prepara(c, o.arquivos.at(i), conta, imp);
            if (!erro.isEmpty()) return failure(err, erro);
            for (const auto& [k, e] : imp.extratos)
                if (const int n = ofx::semTipo(ofx::planeja(c, k, e, tipo)); n > 0)
                    return failure(err, QStringLiteral("%1: %2 lançamento(s) novo(s) sem histórico anterior na conta %3; "
                                                       "informe o tipo de documento com --tipo N.")
                                            .arg(imp.arquivo)
                                            .arg(n)
                                            .arg(k.ctreduz));
        }
        for (const Importacao& imp : importacoes) {
            // planned again: an earlier file of this run may hold the same transactions
            std::vector<ofx::Plano> planos;
            for (const auto& [k, e] : imp.extratos) planos.push_back(ofx::planeja(c, k, e, tipo));
            ofx::Resumo r;
            if (o.simula) {
                for (const ofx::Plano& p : planos) r += ofx::resume(p);
            } else {
                // Files are written one after another. A DbError in a later file returns 1 after
                // the lines for the earlier files have already been printed.
                r = ofx::grava(c, planos);
            }
            out << imp.arquivo << ": " << r.texto();
            if (o.simula) out << QStringLiteral(" (simulação: nada foi gravado)");
            out << '\n';
            out.flush();
        }
        c.close();
        return 0;
    } catch (const data::DbError& e) {
        return failure(err, e.text());
    }
}

} // namespace admin

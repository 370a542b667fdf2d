/*
 * Runs the quelto-admin command line. run prints usage on help, and passes a known leading command
 * word to its own runner with the words that follow it. Any other command line is parsed as a
 * create command. Creation goes through createDatabaseFile, which opens a connection to the path
 * or to the server:path form from bancoDaLinha, has createDatabase build the schema and then runs
 * an optional fill callback such as the demo filler. Thrown errors become one flattened line on
 * err with exit code 1; a malformed command line prints its reason and the usage text and returns
 * 2.
 */
#include "admin/AdminTool.h"
#include <functional>
#include "admin/AbreBanco.h"
#include "admin/AdminAtualiza.h"
#include "admin/AdminCopia.h"
#include "admin/AdminExtrato.h"
#include "admin/AdminExtratos.h"
#include "admin/AdminImportaOfx.h"
#include "admin/DbCreator.h"
#include "admin/DemoData.h"
#include "platform/data/Format.h"
#include <QFile>
#include <QFileInfo>

namespace admin {

QString adminPassword() { return QStringLiteral("bluefinch"); }

// Both sides are compared trimmed, so an all-blank server gives the bare path. Example: path
// "/d/x.fdb" with server " srv " gives "srv:/d/x.fdb".
QString bancoDaLinha(const QString& path, const QString& server) {
    return server.trimmed().isEmpty() ? path : server.trimmed() + QLatin1Char(':') + path;
}

// The text lists the create, extrato, extratos, atualiza, importa-ofx, backup and restaura forms,
// so it should stay in step with the comandos table in run.
QString usage() {
    return QStringLiteral(
        "Uso: quelto-admin create CAMINHO [--demo] [--server SERVIDOR]\n"
        "     quelto-admin extrato CAMINHO --conta N --de DD/MM/AAAA --ate DD/MM/AAAA [--pdf ARQUIVO] [--csv ARQUIVO]\n"
        "                  [--server SERVIDOR]\n"
        "     quelto-admin extratos CAMINHO --de DD/MM/AAAA --ate DD/MM/AAAA [--contas N-M] [--email] [--server SERVIDOR]\n"
        "     quelto-admin atualiza BANCO\n"
        "  create CAMINHO       cria um banco novo em CAMINHO (um arquivo existente não é alterado)\n"
        "  --demo               preenche o banco com a empresa de demonstração\n"
        "  --server SERVIDOR    o banco está no servidor Firebird indicado (CAMINHO é do servidor)\n"
        "  extrato CAMINHO      grava o extrato da conta de código reduzido N no período, em PDF e/ou CSV\n"
        "                       (o mesmo que os botões PDF e EXCEL do relatório do extrato)\n"
        "  extratos CAMINHO     grava o extrato de cada conta ativa em PDF na pasta Historico\n"
        "                       (QUELTO_HOME, ou ${XDG_DATA_HOME:-~/.local/share}/quelto) e, com --email,\n"
        "                       envia cada um ao e-mail da conta; uma linha por conta; sai com 0 quando tudo\n"
        "                       foi feito, 1 quando alguma conta falhou ou ficou sem e-mail\n"
        "  --contas N-M         só as contas de código reduzido N a M\n"
        "  atualiza BANCO       leva o banco (CAMINHO, ou servidor/porta:caminho) à versão deste programa; nada muda\n"
        "                       quando algo impede (outras estações conectadas, dados repetidos): sai com 1 e diz o quê\n"
        "     quelto-admin importa-ofx BANCO [--conta N] [--tipo T] [--simula] ARQUIVO...\n"
        "  importa-ofx BANCO    importa extratos OFX: concilia os lançamentos em aberto e inclui os demais, baixados;\n"
        "                       --conta N para um extrato cuja conta não se acha pelo banco, agência e conta corrente;\n"
        "                       --tipo T para os lançamentos novos sem histórico anterior; --simula não grava nada\n"
        "     quelto-admin backup BANCO ARQUIVO [--confere] [--server SERVIDOR]\n"
        "     quelto-admin restaura ARQUIVO BANCO [--substitui] [--server SERVIDOR]\n"
        "  backup BANCO ARQUIVO grava em ARQUIVO a cópia de segurança do banco (BANCO pode ser servidor/porta:caminho);\n"
        "                       com --confere restaura a cópia num banco temporário e compara as linhas de cada tabela\n"
        "  restaura ARQUIVO BANCO  refaz o banco a partir da cópia; um banco existente só é trocado com --substitui;\n"
        "                       uma cópia danificada não deixa nada para trás\n"
        "  --help               mostra esta ajuda\n");
}

namespace {

// simplified() turns newlines and runs of whitespace into single spaces, so a multi-line database
// error still fits the one err line that callers print.
QString oneLine(const QString& s) { return s.simplified(); }

struct Options {
    QString path;
    QString server;
    bool demo = false;
};

// Reads the command line into o; returns what is wrong with it, or empty text.
QString parse(const QStringList& args, Options& o) {
    // Only "create" is accepted here because run has already sent every other known command word
    // to its own runner.
    if (args.isEmpty()) return QStringLiteral("Nenhum comando informado.");
    if (args.first() != QLatin1String("create"))
        return QStringLiteral("Comando desconhecido: %1.").arg(args.first());
    // Flags may come anywhere after the command word. The first word that is not a flag becomes
    // the path, and any later one is rejected.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a == QLatin1String("--server")) {
            // "--server" as the last word is reported as a missing server instead of being read as
            // an empty one.
            if (i + 1 >= args.size()) return QStringLiteral("Falta o nome do servidor depois de --server.");
            o.server = args.at(++i);
        } else if (a.startsWith(QLatin1String("--server="))) {
            // mid(9) skips the nine characters of "--server=", so "--server=host" gives "host".
            // "--server=" alone leaves the server empty, and the later check does not catch it
            // because that check looks only for the separate "--server" word.
            o.server = a.mid(9);
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("Opção desconhecida: %1.").arg(a);
        } else if (o.path.isEmpty()) {
            o.path = a;
        } else {
            return QStringLiteral("Informe um só caminho de banco (%1 sobrou).").arg(a);
        }
    }
    if (o.path.trimmed().isEmpty()) return QStringLiteral("Falta o caminho do banco a criar.");
    // This catches a separate "--server" followed by a blank word. Only the value that ends up in
    // o.server is judged, so the last --server given decides.
    if (args.contains(QLatin1String("--server")) && o.server.trimmed().isEmpty())
        return QStringLiteral("Falta o nome do servidor depois de --server.");
    return QString();
}

} // namespace

void createDatabaseFile(const QString& path, const QString& server, const std::function<void(data::Connection&)>& fill) {
    data::Connection c;
    // parametrosDoBanco gets the same path or server:path string that the other commands open, so
    // the server part of params is set the same way. createDatabase then sets params.database to
    // the path.
    c.params = parametrosDoBanco(bancoDaLinha(path, server));
    // This is read before creation because only a local file can be removed on failure. On a
    // server the created empty database stays, and the error message says so.
    const bool local = c.params.server.isEmpty();
    createDatabase(c, path);  // refuses an existing file, leaves nothing half built
    // Without a fill step the connection is simply closed; the database already holds the full
    // schema and its version.
    if (!fill) {
        c.close();
        return;
    }
    try {
        fill(c);
    } catch (const data::DbError& e) {
        // The connection is closed before the local file is removed and the error is rethrown with
        // the file's fate added to the text.
        c.close();
        if (local) {
            QFile::remove(path);
            throw data::DbError(QStringLiteral("Falha ao preencher o banco (%1); o arquivo %2 foi removido.")
                                    .arg(oneLine(e.text()), path));
        }
        throw data::DbError(QStringLiteral("Falha ao preencher o banco (%1); nada foi gravado, mas o banco %2 "
                                           "ficou criado vazio no servidor.")
                                .arg(oneLine(e.text()), path));
    } catch (...) {
        // Other exception types get the same close and local cleanup, but they are rethrown
        // unchanged, so run reports their own text.
        c.close();
        if (local) QFile::remove(path);
        throw;
    }
    c.close();
}

int run(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today) {
    // Help is searched for anywhere in the arguments, so "create x --help" prints usage and
    // creates nothing.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << usage();
        out.flush();
        return 0;
    }
    // commands of their own; anything else creates a database
    using Comando = std::function<int(const QStringList&)>;
    // Each lambda captures out, err and today by reference and receives only the words after the
    // command word.
    const std::pair<const char*, Comando> comandos[] = {
        {"extrato", [&](const QStringList& a) { return runExtrato(a, out, err, today); }},
        {"extratos", [&](const QStringList& a) { return runExtratos(a, out, err, today); }},
        {"atualiza", [&](const QStringList& a) { return runAtualiza(a, out, err); }},
        {"importa-ofx", [&](const QStringList& a) { return runImportaOfx(a, out, err); }},
        {"backup", [&](const QStringList& a) { return runBackup(a, out, err); }},
        {"restaura", [&](const QStringList& a) { return runRestaura(a, out, err); }},
    };
    // The first word must match a table entry exactly. Anything else, including a misspelt
    // command, falls through to parse, which reports it as unknown unless it is "create".
    if (!args.isEmpty())
        for (const auto& [nome, comando] : comandos)
            if (args.first() == QLatin1String(nome)) return comando(args.mid(1));
    Options o;
    const QString wrong = parse(args, o);
    if (!wrong.isEmpty()) {
        err << wrong << '\n' << usage();
        err.flush();
        return 2;
    }
    // A local path is made absolute so the messages and any removal name the real location. A
    // server path is passed as typed because it is a path on the server.
    const QString path = o.server.trimmed().isEmpty() ? QFileInfo(o.path).absoluteFilePath() : o.path;
    DemoSummary sum;
    try {
        // The demo filler returns its summary into sum through the reference capture; without
        // --demo, sum keeps its defaults and is not printed.
        if (o.demo)
            createDatabaseFile(path, o.server, [&](data::Connection& c) { sum = fillDemo(c, today); });
        else
            createDatabaseFile(path, o.server);
    } catch (const data::DbError& e) {
        err << oneLine(e.text()) << '\n';
        err.flush();
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception is also reported as one line with code 1; its what() text
        // is decoded with the local 8-bit encoding.
        err << oneLine(QString::fromLocal8Bit(e.what())) << '\n';
        err.flush();
        return 1;
    }
    // sum.first and sum.last span every statement row, the zero-valued opening rows dated 1
    // January included.
    if (o.demo)
        out << QStringLiteral("Banco de demonstração criado em %1: %2 lançamentos de %3 a %4 em %5 contas, %6 cheques.")
                   .arg(path)
                   .arg(sum.entries)
                   .arg(formato::date(sum.first), formato::date(sum.last))
                   .arg(sum.accounts)
                   .arg(sum.cheques)
            << '\n';
    else
        out << QStringLiteral("Banco criado em %1.").arg(path) << '\n';
    out.flush();
    return 0;
}

} // namespace admin

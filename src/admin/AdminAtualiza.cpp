/*
 * Runs the "atualiza" command: it opens the named database and compares its recorded schema
 * version with this program's. When nothing needs doing it says so; otherwise it runs
 * esquema::atualiza and prints each step as the step starts. The step callback keeps `versao` one
 * step behind the step being announced, so a DbError thrown mid-update can name the last version
 * reached. Blocking reasons returned by atualiza are printed instead, and the database stays at
 * its old version.
 */
#include "admin/AdminAtualiza.h"
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "esquema/Esquema.h"

namespace admin {

int runAtualiza(const QStringList& args, QTextStream& out, QTextStream& err) {
    // The command takes exactly one argument, which must not look like an option and must not be
    // blank. An empty list gets its own message.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')) || args.first().trimmed().isEmpty()) {
        err << (args.isEmpty() ? QStringLiteral("Falta o banco a atualizar.")
                               : QStringLiteral("Informe só o banco a atualizar (CAMINHO ou servidor/porta:caminho)."))
            << '\n'
            << usage();
        err.flush();
        return 2;
    }
    const QString banco = args.first();
    int versao = 0;  // recorded in the database, once it is known
    try {
        data::Connection c;
        abreBanco(c, banco);
        versao = esquema::versaoDoBanco(c);
        const int atual = esquema::versaoAtual();
        if (versao >= atual) {
            out << (versao == atual ? QStringLiteral("O banco %1 já está na versão atual (%2).").arg(banco).arg(atual)
                                    : QStringLiteral("O banco %1 está na versão %2, mais nova que a deste programa (%3); "
                                                     "nada foi alterado.")
                                          .arg(banco).arg(versao).arg(atual))
                << '\n';
            out.flush();
            return 0;
        }
        int anterior = versao;  // a step starts when the one before it is recorded
        const esquema::Resultado r = esquema::atualiza(c, [&](const esquema::Passo& p) {
            out << QStringLiteral("Passo %1: %2...").arg(p.numero).arg(p.descricao) << '\n';
            out.flush();
            // Example: the database is at 3 and the steps are 4 and 5. Announcing step 4 sets
            // versao to 3, and announcing step 5 sets it to 4, so a failure inside step 5 reports
            // version 4.
            versao = anterior;
            anterior = p.numero;
        });
        if (!r.bloqueios.isEmpty()) {
            for (const QString& b : r.bloqueios) err << b << '\n';
            err << QStringLiteral("Nada foi alterado; o banco continua na versão %1.").arg(r.versaoAntes) << '\n';
            err.flush();
            return 1;
        }
        out << QStringLiteral("Banco %1 atualizado da versão %2 para a %3.").arg(banco).arg(r.versaoAntes).arg(r.versaoDepois)
            << '\n';
        out.flush();
        return 0;
    } catch (const data::DbError& e) {
        err << e.text().simplified() << '\n';
        // versao is still 0 when the failure came before the version was read, so no resume hint
        // is printed then.
        if (versao > 0)
            err << QStringLiteral("O banco ficou na versão %1; os passos feitos valem, e rodar de novo continua dali.")
                       .arg(versao)
                << '\n';
        err.flush();
        return 1;
    }
}

} // namespace admin

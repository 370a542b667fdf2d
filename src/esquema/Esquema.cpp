/*
 * Keeps the schema version as the single row ID = 1 of VERSAO_ESQUEMA and brings the database up
 * to date from the list of steps. atualiza reads the stored version and picks the steps numbered
 * above it. It refuses to run while other attachments exist or any step reports a blocker.
 * Otherwise it applies the steps in order, recording each number through gravaVersao as soon as
 * that step finishes.
 */
#include "esquema/Esquema.h"
#include "esquema/Catalogo.h"
#include "platform/data/Query.h"
#include <algorithm>

namespace esquema {

namespace {
const QString kTabela = QStringLiteral("VERSAO_ESQUEMA");
}

int versaoAtual() {
    const auto& l = passos();
    // With no steps it answers 1, and it never answers below 1.
    return l.empty() ? 1 : std::max(1, l.back().numero);
}

int versaoDoBanco(data::Connection& c) {
    if (!temTabela(c, kTabela)) return 1;
    const QVariant v = c.scalar(QStringLiteral("select VERSAO from VERSAO_ESQUEMA where ID = 1"));
    // A null or non-positive VERSAO counts as the original layout, version 1.
    return v.isNull() ? 1 : std::max(1, v.toInt());
}

void gravaVersao(data::Connection& c, int versao) {
    // The table is created from its script only when missing. "update or insert ... matching (ID)"
    // keeps exactly one row.
    if (!temTabela(c, kTabela)) c.executeImmediate(comandoQueCria(QStringLiteral("09_versao_esquema.sql"), kTabela));
    c.execute(QStringLiteral("update or insert into VERSAO_ESQUEMA (ID, VERSAO, ATUALIZADO_EM) "
                             "values (1, :v, CURRENT_TIMESTAMP) matching (ID)"),
              {{QStringLiteral("v"), versao}});
}

QStringList outrasConexoes(data::Connection& c) {
    QStringList out;
    // The monitoring table lists every attachment; this one and system attachments are left out.
    data::Query q(c, QStringLiteral(
        "select MON$ATTACHMENT_ID as ID, trim(MON$REMOTE_HOST) as HOST, trim(MON$REMOTE_ADDRESS) as ENDERECO, "
        "trim(MON$REMOTE_PROCESS) as PROGRAMA, trim(MON$USER) as USUARIO from MON$ATTACHMENTS "
        "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0 order by MON$ATTACHMENT_ID"));
    for (q.open(); !q.eof(); q.next()) {
        QString host = q.asString(QStringLiteral("HOST"));
        QStringList detalhes;
        for (const char* campo : {"ENDERECO", "PROGRAMA", "USUARIO"}) {
            const QString v = q.asString(QString::fromLatin1(campo));
            if (!v.isEmpty()) detalhes << v;
        }
        // With no host, the first non-empty detail becomes the label. For example, only an address
        // A and a user U give "A (U)"; with no details at all it gives "conexão <id>".
        if (host.isEmpty())
            host = detalhes.isEmpty() ? QStringLiteral("conexão %1").arg(q.asLargeInt(QStringLiteral("ID")))
                                      : detalhes.takeFirst();
        out << (detalhes.isEmpty() ? host : QStringLiteral("%1 (%2)").arg(host, detalhes.join(QStringLiteral(", "))));
    }
    return out;
}

Resultado atualiza(data::Connection& c, const std::function<void(const Passo&)>& andamento) {
    Resultado r;
    r.versaoAntes = versaoDoBanco(c);
    r.versaoDepois = r.versaoAntes;
    std::vector<const Passo*> pendentes;
    // A stored version of 6 leaves steps 7, 8 and 9 pending.
    for (const Passo& p : passos())
        if (p.numero > r.versaoAntes) pendentes.push_back(&p);
    if (pendentes.empty()) return r;

    // Attachments are checked only when something is pending. Every blocker is gathered before
    // returning, so the user sees all problems at once.
    const QStringList outras = outrasConexoes(c);
    if (!outras.isEmpty())
        r.bloqueios << QStringLiteral("Outras estações estão conectadas ao banco: %1 — feche o programa nelas antes de "
                                      "atualizar.")
                           .arg(outras.join(QStringLiteral("; ")));
    for (const Passo* p : pendentes)
        if (p->bloqueio) r.bloqueios << p->bloqueio(c);
    if (!r.bloqueios.isEmpty()) return r;

    for (const Passo* p : pendentes) {
        if (andamento) andamento(*p);
        p->aplica(c);
        // The version is recorded right after each step. If a later step throws, the earlier steps
        // stay recorded, and r is lost with the exception.
        gravaVersao(c, p->numero);
        r.versaoDepois = p->numero;
        r.feitos << QStringLiteral("Passo %1: %2").arg(p->numero).arg(p->descricao);
    }
    return r;
}

} // namespace esquema

/*
 * Turns a database name into connection parameters and opens the connection. Server-qualified
 * names are split, and bare names become absolute file paths. A missing local file fails before
 * any connect attempt, and connect errors are reworded with the database name.
 */
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "platform/data/Credentials.h"
#include <QFileInfo>

namespace admin {

data::ConnectionParams parametrosDoBanco(const QString& banco) {
    data::ConnectionParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = adminPassword();
    data::applyEnvironmentAccount(p);  // ISC_USER / ISC_PASSWORD, when set, win
    const QString b = banco.trimmed();
    const qsizetype dois = b.indexOf(QLatin1Char(':'));
    // Only a colon past index 1 means a server: "srv:/dados/x.fdb" splits into "srv" and
    // "/dados/x.fdb", while "C:\dados\x.fdb" (colon at index 1) stays a local path.
    if (dois > 1) {
        p.server = b.left(dois);
        p.database = b.mid(dois + 1);
    } else {
        p.database = QFileInfo(b).absoluteFilePath();
    }
    return p;
}

void abreBanco(data::Connection& c, const QString& banco) {
    c.params = parametrosDoBanco(banco);
    // Only local files are checked for existence; a remote database is left for the connect
    // attempt to report.
    if (c.params.server.isEmpty() && !QFileInfo::exists(c.params.database))
        throw data::DbError(QStringLiteral("O banco %1 não existe.").arg(c.params.database));
    try {
        c.open();
    } catch (const data::DbError& e) {
        // An error with no reason is rethrown unchanged; otherwise it is reworded with the
        // database name and keeps its error codes.
        if (e.reason().isEmpty()) throw;
        throw data::DbError(QStringLiteral("Não foi possível abrir o banco %1: %2").arg(banco, e.reason()), e.codes());
    }
}

} // namespace admin

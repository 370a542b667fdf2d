/*
 * Builds a new database from the .sql scripts compiled into the program under :/db, applying them
 * in file-name order and then recording the current schema version. A local target that already
 * exists is refused before anything is created. A failure while applying the scripts closes the
 * connection and deletes the local file.
 */
#include "admin/DbCreator.h"
#include "esquema/Esquema.h"
#include "platform/data/ScriptRunner.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace admin {

QStringList schemaScripts() {
    // QDir::Name sorts by file name, so the names alone set the order in which the scripts are
    // applied.
    QStringList names = QDir(QStringLiteral(":/db")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

void createDatabase(data::Connection& c, const QString& path, bool forcedWrites) {
    const QStringList scripts = schemaScripts();
    // This is checked before any database is created, so a build without embedded scripts leaves
    // nothing behind.
    if (scripts.isEmpty()) throw data::DbError(QStringLiteral("Nenhum script de banco embutido no programa."));
    c.params.database = path;
    const bool local = c.params.server.trimmed().isEmpty();
    // Only a local path is checked for an existing file and gets its folder created; a server path
    // goes straight to the create call.
    if (local && QFileInfo::exists(path))
        throw data::DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(path));
    if (local) {
        const QString dir = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(dir)) throw data::DbError(QStringLiteral("Não foi possível criar a pasta %1.").arg(dir));
    }
    data::Connection::CreateOptions o;
    o.forcedWrites = forcedWrites;
    c.createDatabase(o);
    try {
        for (const QString& name : scripts) {
            QFile f(QStringLiteral(":/db/") + name);
            if (!f.open(QIODevice::ReadOnly)) throw data::DbError(QStringLiteral("Script %1 ilegível.").arg(name));
            data::runScript(c, QString::fromUtf8(f.readAll()), name);
        }
        // the scripts hold every upgrade step: a new database is of the current version
        esquema::gravaVersao(c, esquema::versaoAtual());
    } catch (...) {
        // a half-built database is worse than none
        c.close();
        // Only a local file can be deleted here; a database built on a server stays behind in
        // whatever state the failed script left it.
        if (local) QFile::remove(path);
        throw;
    }
}

} // namespace admin

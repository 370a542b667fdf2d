/*
 * Answers catalog questions by looking a name up in the RDB$ system tables and reads the SQL
 * scripts built into the program as Qt resources under :/db/. comandosDoScript splits a script
 * into statements. objetoCriado pulls the created name out of one statement. comandoQueCria ties
 * the two together so an upgrade step can run only the statement for an object that is missing.
 */
#include "esquema/Catalogo.h"
#include "platform/data/ScriptRunner.h"
#include <QFile>
#include <QRegularExpression>

namespace esquema {

namespace {

// A lookup query yields a null scalar when no row matches, which is read as absent. The name is
// upper-cased before the lookup, so callers may pass it in any case.
bool existe(data::Connection& c, const QString& sql, const QString& nome) {
    return !c.scalar(sql, {{QStringLiteral("n"), nome.toUpper()}}).isNull();
}

} // namespace

bool temTabela(data::Connection& c, const QString& tabela) {
    return existe(c, QStringLiteral("select first 1 1 from RDB$RELATIONS where RDB$RELATION_NAME = :n"), tabela);
}

bool tabelaTemporaria(data::Connection& c, const QString& tabela) {
    const QVariant tipo = c.scalar(
        QStringLiteral("select RDB$RELATION_TYPE from RDB$RELATIONS where RDB$RELATION_NAME = :n"),
        {{QStringLiteral("n"), tabela.toUpper()}});
    // A missing table also gives null here, so it answers false rather than failing in toInt.
    return !tipo.isNull() && (tipo.toInt() == 4 || tipo.toInt() == 5);
}

bool temIndice(data::Connection& c, const QString& indice) {
    return existe(c, QStringLiteral("select first 1 1 from RDB$INDICES where RDB$INDEX_NAME = :n"), indice);
}

bool temProcedimento(data::Connection& c, const QString& nome) {
    return existe(c, QStringLiteral("select first 1 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :n"), nome);
}

bool temGatilho(data::Connection& c, const QString& nome) {
    return existe(c, QStringLiteral("select first 1 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = :n"), nome);
}

QStringList comandosDoScript(const QString& script) {
    // The script is read afresh on every call; nothing is cached between steps.
    QFile f(QStringLiteral(":/db/") + script);
    if (!f.open(QIODevice::ReadOnly))
        throw data::DbError(QStringLiteral("O script %1 não está embutido no programa.").arg(script));
    return data::splitScript(QString::fromUtf8(f.readAll()));
}

QString objetoCriado(const QString& comando) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:/\\*.*?\\*/\\s*)*(?:CREATE\\s+(?:OR\\s+ALTER\\s+)?|RECREATE\\s+)"
                       "(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?"
                       "(?:GLOBAL\\s+TEMPORARY\\s+)?(?:INDEX|PROCEDURE|TRIGGER|TABLE|VIEW|EXCEPTION)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(comando);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QString comandoQueCria(const QString& script, const QString& objeto) {
    // Both sides are upper-cased and the first statement that creates the object wins.
    for (const QString& st : comandosDoScript(script))
        if (objetoCriado(st) == objeto.toUpper()) return st;
    throw data::DbError(QStringLiteral("O script %1 não cria %2.").arg(script, objeto));
}

} // namespace esquema

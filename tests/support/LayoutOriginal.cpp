/*
 * Turns a database built from the schema scripts back into the older layout without touching its
 * rows. voltaAoLayoutOriginal runs each statement of the procedure scripts again, first passing it
 * through semPlanos to strip its PLAN clauses and through a pattern that deletes the
 * account-locking SELECT. It then drops the indexes those scripts create, rebuilds GRAFICO as a
 * plain table, and drops the added triggers, exception, version table and procedure. Each drop is
 * guarded by an existence check.
 */
#include "support/LayoutOriginal.h"
#include "esquema/Catalogo.h"
#include <QRegularExpression>

namespace testsupport {

namespace {

// The statement without its PLAN clauses ("PLAN (E ORDER X)", "PLAN SORT (JOIN (...))").
QString semPlanos(QString st) {
    // The pattern matches the word PLAN, any text without '(' or ';', and the first '('. "PLAN
    // SORT (" matches, but a bare PLAN that never reaches '(' before ';' does not.
    static const QRegularExpression plano(QStringLiteral("\\bPLAN\\b[^(;]*\\("), QRegularExpression::CaseInsensitiveOption);
    // After a removal the text has shifted, so the next search restarts at the old match start
    // rather than its end.
    for (auto m = plano.match(st); m.hasMatch(); m = plano.match(st, m.capturedStart())) {
        qsizetype i = m.capturedEnd();
        // The depth starts at 1 for the matched '(' and the loop stops just past the ')' that
        // closes it. For "PLAN SORT (JOIN (A, B))" the depth goes 2, 1, 0. If the brackets never
        // balance, the removal runs to the end of the text.
        for (int nivel = 1; i < st.size() && nivel > 0; ++i) nivel += st[i] == '(' ? 1 : st[i] == ')' ? -1 : 0;
        st.remove(m.capturedStart(), i - m.capturedStart());
    }
    return st;
}

} // namespace

void voltaAoLayoutOriginal(data::Connection& c) {
    using namespace esquema;
    static const QRegularExpression trava(QStringLiteral("SELECT A\\.COD_BANCO FROM AGENCIAS A\\s+WHERE[^;]*WITH LOCK INTO :V_TRAVA;"),
                                          QRegularExpression::CaseInsensitiveOption);
    // procedures as they were: no plans naming our indexes, no lock
    for (const char* script : {"10_balances.sql", "11_reports.sql", "12_other_procedures.sql"})
        for (QString st : comandosDoScript(QString::fromLatin1(script))) {
            // The pattern removes the whole locking SELECT, up to and including its semicolon.
            c.executeImmediate(semPlanos(st).remove(trava));
        }
    for (const char* script : {"05_indexes.sql", "06_indexes_cheques.sql", "07_unicos.sql"})
        for (const QString& st : comandosDoScript(QString::fromLatin1(script))) {
            // An empty name means the statement creates nothing. The index check lets a database
            // that already lacks some indexes pass.
            const QString nome = objetoCriado(st);
            if (!nome.isEmpty() && temIndice(c, nome)) c.executeImmediate(QStringLiteral("DROP INDEX ") + nome);
        }
    // one GRAFICO for everybody
    const QString pGrafico = semPlanos(comandoQueCria(QStringLiteral("10_balances.sql"), QStringLiteral("P_GRAFICO")));
    // The stub no longer reads GRAFICO, so Firebird allows the table to be dropped. The procedure
    // cannot be dropped instead, because the saved body is restored once the new table exists.
    c.executeImmediate(QStringLiteral("CREATE OR ALTER PROCEDURE P_GRAFICO (BAN INTEGER, AGE INTEGER, DTI DATE, DTF DATE) "
                                      "RETURNS (DIAS INTEGER) AS BEGIN DIAS = 0; SUSPEND; END"));
    c.executeImmediate(QStringLiteral("DROP TABLE GRAFICO"));
    c.executeImmediate(QStringLiteral("CREATE TABLE GRAFICO (EXTDTA DATE NOT NULL, EXTSAL INTEGER, EXTSBX INTEGER, "
                                      "CONSTRAINT PK_GRAFICO PRIMARY KEY (EXTDTA))"));
    c.executeImmediate(pGrafico);
    // accounts guarded by the window only
    for (const char* gatilho : {"AGENCIAS_BU_MOVIMENTO", "AGENCIAS_BD_MOVIMENTO"})
        if (temGatilho(c, QString::fromLatin1(gatilho))) c.executeImmediate(QStringLiteral("DROP TRIGGER ") + gatilho);
    // A null result means no row was found, so the exception does not exist.
    if (!c.scalar(QStringLiteral("select 1 from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'E_CONTA_COM_MOVIMENTO'")).isNull())
        c.executeImmediate(QStringLiteral("DROP EXCEPTION E_CONTA_COM_MOVIMENTO"));
    if (temTabela(c, QStringLiteral("VERSAO_ESQUEMA"))) c.executeImmediate(QStringLiteral("DROP TABLE VERSAO_ESQUEMA"));
    // no announcements of changes
    for (const char* gatilho : {"EXTRATO_AVISO", "CHEQUES_AVISO"})
        if (temGatilho(c, QString::fromLatin1(gatilho))) c.executeImmediate(QStringLiteral("DROP TRIGGER ") + gatilho);
    if (temProcedimento(c, QStringLiteral("P_AVISA_EXTRATO"))) c.executeImmediate(QStringLiteral("DROP PROCEDURE P_AVISA_EXTRATO"));
}

} // namespace testsupport

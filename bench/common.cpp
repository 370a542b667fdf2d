/*
 * Sets up the benchmark databases. Each new database file goes into one scratch folder per
 * process. One bank account is filled with generated statement rows by a single block run inside
 * the server. Peak memory is also reported through getrusage.
 */
#include "common.h"
#include "admin/DbCreator.h"
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace bench {

QString newDatabase(data::Connection& c, const QString& name) {
    // Static, so every database of the process shares one folder, removed when it is destroyed at
    // exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quelto-bench-XXXXXX"));
    const QString path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    c.params.password = QStringLiteral("bluefinch");
    admin::createDatabase(c, path, true);
    return path;
}

QDate fillAccount(data::Connection& c, int rows, int perDay) {
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    c.execute(QStringLiteral(
        "insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA) "
        "values (341, 10, 1, 'CENTRO', 'ITAU-CENTRO', 1000.00, 'S')"));
    const QDate first(1900, 1, 1);
    // Row i falls on day i / perDay and gets document i mod perDay + 1, so each day holds
    // documents 1 to perDay. Every third row is a credit, every fourth is not settled, and each
    // balance starts at 0.
    c.executeImmediate(QStringLiteral(
        "execute block as declare i integer = 0; declare d date = '1900-01-01'; begin "
        "while (i < %1) do begin "
        "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, HISTORICO, "
        "TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) values (0, :d + (:i / %2), "
        "mod(:i, %2) + 1, 1, 341, 10, mod(:i, 15) + 1, 'LANCAMENTO DE TESTE ' || :i, "
        "iif(mod(:i, 3) = 0, 'C', 'D'), mod(:i, 997) + 0.37, 0, 0, iif(mod(:i, 4) = 0, 'N', 'S'), null, 0); "
        "i = i + 1; end end").arg(rows).arg(perDay));
    // The day of the last row: 10000 rows at 20 a day gives 9999 / 20 = 499 days after the first.
    return first.addDays((rows - 1) / perDay);
}

// On Linux ru_maxrss is in kilobytes.
long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace bench

/*
 * Tests build a ledger through these helpers in dependency order. addBank comes first, because
 * addAccount copies the bank's NOME into NOME_BANCO and into the default NOME_BANAGE. addType and
 * addEntry follow, and each entry row carries the keys held in the returned Account. calSaldos and
 * calSaldosTotal then run the balance procedures over those rows. statement, rowsOf and columnsOf
 * read results back, with money columns turned into integer cents by cents(), and the PrintTo
 * overloads give gtest readable text for QString, QStringList and Money values in failure
 * messages.
 */
#pragma once
// Small builders for the database tests: banks, accounts and statement rows
// written straight into the tables, and readers returning amounts in cents.
#include "platform/data/Connection.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Items are joined inside brackets, so {"A", "B"} prints as [A | B].
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace data {
// Declared inside namespace data so that argument-dependent lookup finds it for data::Money
// values.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toPlainString().toStdString(); }
} // namespace data

namespace dbt {

// Bound parameters carry exact amounts this way, e.g. money(1234) binds the amount 12.34.
inline QVariant money(std::int64_t cents) { return QVariant::fromValue(data::Money::fromCents(cents)); }
// Inverse of money(): reads a column through data::toMoney and returns whole cents, so
// expectations compare integers exactly.
inline std::int64_t cents(const QVariant& v) { return data::toMoney(v).cents(); }
inline QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Key triple returned by addAccount: ban and age identify the AGENCIAS row, and red is what
// COD_CTREDUZ holds; addEntry copies all three into each statement row.
struct Account {
    int ban;
    int age;
    int red;     // COD_CTREDUZ
};

inline void addBank(data::Connection& c, int ban, const QString& nome) {
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (:b, :n)"), {{"b", ban}, {"n", nome}});
}

// NOME_BANAGE is "<bank>-<name>" unless given
inline Account addAccount(data::Connection& c, int ban, int age, int red, const QString& nome,
                          std::int64_t saldoInicialCents, bool ativa = true, const QString& banage = QString()) {
    // The bank must be inserted first, since its name feeds NOME_BANCO and the default
    // NOME_BANAGE.
    const QString bankName = c.scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO = :b"), {{"b", ban}}).toString();
    // With bank ITAU and nome CENTRO and no banage given, NOME_BANAGE is ITAU-CENTRO; CC_ATIVA is
    // stored as S or N.
    c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANCO, NOME_BANAGE, "
                             "SALDO_INICIAL, CC_ATIVA) values (:b, :a, :r, :n, :nb, :nba, :s, :at)"),
              {{"b", ban}, {"a", age}, {"r", red}, {"n", nome}, {"nb", bankName},
               {"nba", banage.isEmpty() ? bankName + QLatin1Char('-') + nome : banage},
               {"s", money(saldoInicialCents)}, {"at", ativa ? "S" : "N"}});
    return {ban, age, red};
}

// TIPO_DC defaults to D, and callers pass C for credit types.
inline void addType(data::Connection& c, int code, const QString& descricao, const char* dc = "D") {
    c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, :t)"),
              {{"c", code}, {"d", descricao}, {"t", dc}});
}

// Field order matches the brace initializers in the tests: date, document, C or D, value in cents
// and settled flag, then the optional type and history text.
struct Entry {
    QDate data;
    int documento;
    const char* dc;          // "C" or "D"
    std::int64_t valor;      // cents
    bool baixado;
    int tipo = 1;
    const char* historico = "LANCAMENTO";
};

// Inserts the row as the program does (key 0, balances 0) and returns the key it got.
inline int addEntry(data::Connection& c, const Account& a, const Entry& e) {
    // Settled entries get DT_BAIXA equal to their DATA, and open ones get a null DT_BAIXA; the key
    // to use afterwards is the one RETURNING reports, not the 0 sent.
    return c.scalar(QStringLiteral(
                        "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
                        "HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) "
                        "values (0, :d, :doc, :r, :b, :a, :t, :h, :dc, :v, 0, 0, :bx, :dbx, 0) returning SEQUENCIA"),
                    {{"d", e.data}, {"doc", e.documento}, {"r", a.red}, {"b", a.ban}, {"a", a.age}, {"t", e.tipo},
                     {"h", QString::fromUtf8(e.historico)}, {"dc", e.dc}, {"v", money(e.valor)},
                     {"bx", e.baixado ? "S" : "N"}, {"dbx", e.baixado ? QVariant(e.data) : QVariant()}})
        .toInt();
}

// Only bank and branch identify the account here; red is not passed.
inline void calSaldos(data::Connection& c, const Account& a, const QDate& desde) {
    c.execute(QStringLiteral("execute procedure P_CALSALDOS(:E_BAN, :E_AGE, :E_DTA)"),
              {{"E_BAN", a.ban}, {"E_AGE", a.age}, {"E_DTA", desde}});
}
inline void calSaldosTotal(data::Connection& c, const Account& a) {
    c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:E_BAN, :E_AGE)"), {{"E_BAN", a.ban}, {"E_AGE", a.age}});
}

// Defaulted equality lets EXPECT_EQ compare whole vectors of rows, and the operator<< below
// supplies the failure text.
struct Row {
    int seq;
    QDate data;
    int doc;
    std::int64_t prev;
    std::int64_t real;
    bool operator==(const Row&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{seq " << r.seq << ", " << r.data.toString(Qt::ISODate).toStdString() << ", doc " << r.doc
              << ", prev " << r.prev << ", real " << r.real << "}";
}

// The account's rows in statement order with their stored balances
inline std::vector<Row> statement(data::Connection& c, const Account& a) {
    std::vector<Row> rows;
    // Sorting by SEQUENCIA last puts rows with the same date and document in key order.
    data::Query q(c, QStringLiteral("select SEQUENCIA, DATA, DOCUMENTO, SALDO_PREV, SALDO_REAL from EXTRATO "
                                    "where COD_BANCO = :b and COD_AGENCIA = :a order by DATA, DOCUMENTO, SEQUENCIA"));
    q.setParam(QStringLiteral("b"), a.ban);
    q.setParam(QStringLiteral("a"), a.age);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("SEQUENCIA")), q.asDate(QStringLiteral("DATA")),
                        q.asInt(QStringLiteral("DOCUMENTO")), cents(q.value(QStringLiteral("SALDO_PREV"))),
                        cents(q.value(QStringLiteral("SALDO_REAL")))});
    return rows;
}

// Every row of a selectable procedure or query, as name -> value maps, in the order returned
inline std::vector<QVariantMap> rowsOf(data::Connection& c, const QString& sql, const QVariantMap& params = {}) {
    std::vector<QVariantMap> rows;
    data::Query q(c, sql);
    q.setParams(params);
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap m;
        // Keys are the column names as the query reports them, so a repeated name keeps only its
        // last value in the map.
        for (int i = 0; i < q.columnCount(); ++i) m.insert(q.columnName(i), q.value(i));
        rows.push_back(m);
    }
    return rows;
}

// The query is opened only to learn its column names, and no row is read.
inline QStringList columnsOf(data::Connection& c, const QString& sql, const QVariantMap& params = {}) {
    data::Query q(c, sql);
    q.setParams(params);
    q.open();
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i) names << q.columnName(i);
    return names;
}

} // namespace dbt

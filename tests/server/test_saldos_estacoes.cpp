// Recalculations of one account by several workstations, through a real server, with no
// program rule in between: only SQL and the balance procedures. The database itself must
// keep every stored balance equal to the running sum.
#include "platform/data/Connection.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <thread>

using data::Money;

namespace {

const QDate kHoje(2026, 3, 31);

void insere(data::Connection& c, const QDate& d, const char* dc, qint64 cents, bool baixado) {
    c.execute(QStringLiteral(
                  "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
                  "HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, IDENTIFICACAO) "
                  "values (0, :d, 1, 1, 341, 10, 1, 'LANCAMENTO', :dc, :v, 0, 0, :b, 0)"),
              {{"d", d}, {"dc", QString::fromLatin1(dc)}, {"v", QVariant::fromValue(Money::fromCents(cents))},
               {"b", baixado ? "S" : "N"}});
}

void recalcula(data::Connection& c, const QDate& desde) {
    c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOS(341, 10, :d)"), {{"d", desde}});
}

data::ConnectionParams novaConta(const QString& nome) {
    const data::ConnectionParams p = testsupport::createServerDb(nome);
    data::Connection c;
    c.params = p;
    c.open();
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, "
                             "CC_ATIVA) values (341, 10, 1, 'CENTRO', 'ITAU-CENTRO', 1000.00, 'S')"));
    // sixty days of movement before today
    for (int i = 0; i < 60; ++i) insere(c, kHoje.addDays(-60 + i), i % 3 ? "D" : "C", 1000 + 7 * i, i % 2 == 0);
    c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOSTOTAL(341, 10)"));
    return p;
}

// Compares every stored balance with the running sum in statement order; returns the
// first difference, or empty text.
QString confereSaldos(data::Connection& c) {
    data::Query q(c, QStringLiteral("select DATA, TIPO_DC, VALOR, BAIXADO, SALDO_PREV, SALDO_REAL from EXTRATO "
                                    "order by DATA, DOCUMENTO, SEQUENCIA"));
    Money prev = Money::fromCents(100000), real = prev;
    int n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        const Money v = q.asMoney(QStringLiteral("VALOR"));
        const Money s = q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("C") ? v : -v;
        prev += s;
        if (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) real += s;
        if (q.asMoney(QStringLiteral("SALDO_PREV")) != prev || q.asMoney(QStringLiteral("SALDO_REAL")) != real)
            return QStringLiteral("linha %1 (%2): gravado %3/%4, soma %5/%6")
                .arg(n)
                .arg(q.asDate(QStringLiteral("DATA")).toString(Qt::ISODate),
                     q.asMoney(QStringLiteral("SALDO_PREV")).toPlainString(),
                     q.asMoney(QStringLiteral("SALDO_REAL")).toPlainString(), prev.toPlainString(), real.toPlainString());
    }
    return QString();
}

qint64 attachmentId(data::Connection& c) {
    return c.scalar(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
}

// True while the attachment runs a statement, or waits in one (seen from another connection).
bool ocupada(data::Connection& monitor, qint64 attachment) {
    return monitor
               .scalar(QStringLiteral("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = :a and MON$STATE = 1"),
                       {{"a", attachment}})
               .toInt() > 0;
}

} // namespace

// Workstation A back-dates an entry 30 days and keeps its recalculation uncommitted;
// meanwhile B posts an entry dated after every other row and recalculates from the
// day before. B must wait for A and then read A's rows: otherwise B's row keeps a
// balance without A's entry.
TEST(Server, ARecalculationWaitsForTheOneRunningOnTheSameAccount) {
    for (const bool umaTransacao : {false, true}) {
        SCOPED_TRACE(umaTransacao ? "entry and recalculation in one transaction" : "entry committed first");
        const data::ConnectionParams p = novaConta(umaTransacao ? QStringLiteral("saldos_uma") : QStringLiteral("saldos_duas"));
        data::Connection a, monitor;
        a.params = p;
        monitor.params = p;
        a.open();
        monitor.open();

        const QDate dA = kHoje.addDays(-30);
        if (!umaTransacao) insere(a, dA, "C", 50000, true);
        auto ta = std::make_unique<data::Transaction>(a);
        if (umaTransacao) insere(a, dA, "C", 50000, true);
        recalcula(a, dA.addDays(-1));  // holds the account until A commits

        std::atomic<bool> bPronto{false};
        std::atomic<qint64> bId{0};
        QString bErro;
        std::thread b([&] {
            try {
                data::Connection cb;
                cb.params = p;
                cb.params.lockTimeoutSeconds = 120;   // B waits for A however slow the machine
                cb.open();
                bId = attachmentId(cb);
                if (umaTransacao) {
                    cb.retrying([&] {
                        insere(cb, kHoje, "D", 12345, true);
                        recalcula(cb, kHoje.addDays(-1));
                    });
                } else {
                    insere(cb, kHoje, "D", 12345, true);
                    cb.retrying([&] { recalcula(cb, kHoje.addDays(-1)); });
                }
            } catch (const data::DbError& e) {
                bErro = e.text();
            }
            bPronto = true;
        });
        // A commits only once B has finished (no lock: the fault shows) or is seen
        // waiting for A (at its entry's write, or in its recalculation)
        while (!bPronto && !(bId != 0 && ocupada(monitor, bId))) QThread::msleep(20);
        ta->commit();
        b.join();
        ASSERT_TRUE(bErro.isEmpty()) << bErro.toStdString();
        EXPECT_EQ(monitor.scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), 62);
        EXPECT_EQ(confereSaldos(monitor).toStdString(), "");
    }
}

// Eight workstations posting at random dates, each entry with its recalculation in one
// unit retried on conflicts: no post is lost, every balance equals the running sum.
TEST(Server, EightWorkstationsPostingAtRandomDatesKeepEveryBalanceRight) {
    const data::ConnectionParams p = novaConta(QStringLiteral("saldos_oito"));
    constexpr int kEstacoes = 8, kLancamentos = 12;
    std::vector<QString> erros(kEstacoes);
    std::vector<std::thread> ts;
    for (int w = 0; w < kEstacoes; ++w)
        ts.emplace_back([&, w] {
            try {
                data::Connection c;
                c.params = p;
                // the workstations queue for the one account: on a loaded machine a wait
                // can pass the program's 10 s, which is not what this test looks at
                c.params.lockTimeoutSeconds = 120;
                c.open();
                QRandomGenerator rnd(quint32(1000 + w));
                for (int i = 0; i < kLancamentos; ++i) {
                    const QDate d = kHoje.addDays(-rnd.bounded(70));
                    const qint64 v = 100 + rnd.bounded(100000);
                    const bool baixado = rnd.bounded(2) == 0;
                    const char* dc = rnd.bounded(3) ? "D" : "C";
                    c.retrying(
                        [&] {
                            insere(c, d, dc, v, baixado);
                            recalcula(c, d.addDays(-1));
                        },
                        20);
                }
            } catch (const data::DbError& e) {
                erros[size_t(w)] = e.text();
            }
        });
    for (auto& t : ts) t.join();
    for (int w = 0; w < kEstacoes; ++w) EXPECT_EQ(erros[size_t(w)].toStdString(), "") << "workstation " << w;
    data::Connection c;
    c.params = p;
    c.open();
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), 60 + kEstacoes * kLancamentos);
    EXPECT_EQ(confereSaldos(c).toStdString(), "");
}

// A writes a row and has not recalculated yet; B settles another row of the same
// account. B must wait for the account before it touches its row: had B written its row
// first, A's recalculation would wait for B's row while B waited for the account, and
// both would give up after the lock time-out.
TEST(Server, AWriteTakesTheAccountBeforeItsRow) {
    const data::ConnectionParams p = novaConta(QStringLiteral("saldos_trava"));
    data::Connection a, b;
    a.params = p;
    b.params = p;
    b.params.lockTimeoutSeconds = 1;
    a.open();
    b.open();
    const QVariant x = a.scalar(QStringLiteral("select min(SEQUENCIA) from EXTRATO where BAIXADO = 'N'"));
    const QVariant y = a.scalar(QStringLiteral("select max(SEQUENCIA) from EXTRATO where BAIXADO = 'N'"));
    auto baixa = [](data::Connection& c, const QVariant& seq) {
        c.execute(QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = DATA where SEQUENCIA = :s"), {{"s", seq}});
    };
    {
        data::Transaction ta(a);
        baixa(a, x);
        EXPECT_THROW(b.retrying([&] { baixa(b, y); }, 1), data::DbError);   // the account is A's until it commits
        recalcula(a, kHoje.addDays(-61));   // meets no row of B's
        ta.commit();
    }
    b.retrying([&] {
        baixa(b, y);
        recalcula(b, kHoje.addDays(-61));
    });
    EXPECT_EQ(a.scalar(QStringLiteral("select count(*) from EXTRATO where BAIXADO = 'N'")).toInt(), 28);
    EXPECT_EQ(confereSaldos(a).toStdString(), "");
}

/*
 * Runs many threads writing concurrently into shared accounts, then checks the database against
 * what each thread was told. preparaContas fills four accounts inside the server and computes
 * their balances. executa gives each workstation its own Estacao, with its own random generator,
 * attachment and Resultado, runs each on a thread until a common deadline, joins them all and
 * merges their results. Every operation goes through unidade, which retries on conflicts and
 * records a Medida only when the work commits. Afterwards perdidos and saldosErrados read the
 * database to count lost work and wrong stored balances.
 */
#include "Estacoes.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace estacoes {

QList<Conta> preparaContas(data::Connection& c, int linhas, int porDia, const QDate& hoje) {
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    QList<Conta> contas;
    // The first day is set so that the last row lands on hoje. For example, linhas 100000 and
    // porDia 50 give 99999 / 50 = 1999 days back, and row 99999 is dated primeiro + 1999 = hoje.
    const QDate primeiro = hoje.addDays(-((linhas - 1) / porDia));
    // The loop bound fixes the load at four accounts, and the branch and reduced codes both equal
    // i.
    for (int i = 1; i <= 4; ++i) {
        const Conta conta{341, i, i};
        // The account row must exist before its EXTRATO rows are inserted and before the balance
        // procedure runs for it.
        c.execute(QStringLiteral(
                      "insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA) "
                      "values (:b, :a, :r, :n, :n, 1000.00, 'S')"),
                  {{"b", conta.ban}, {"a", conta.age}, {"r", conta.red}, {"n", QStringLiteral("CONTA %1").arg(i)}});
        // inside the server, in one transaction: the rows of a long-used account
        c.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; declare d date = '%1'; begin "
            "while (i < %2) do begin "
            "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, HISTORICO, "
            "TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) values (0, :d + (:i / %3), "
            "mod(:i, %3) + 1, %4, %5, %6, mod(:i, 15) + 1, 'LANCAMENTO ' || :i, "
            "iif(mod(:i, 3) = 0, 'C', 'D'), mod(:i, 997) + 0.37, 0, 0, iif(mod(:i, 4) = 0, 'N', 'S'), null, 0); "
            "i = i + 1; end end")
                               .arg(primeiro.toString(Qt::ISODate))
                               .arg(linhas)
                               .arg(porDia)
                               .arg(conta.red)
                               .arg(conta.ban)
                               .arg(conta.age));
        // Balances are computed once per account after all its rows exist, so the rows start with
        // correct stored balances that saldosErrados can later check.
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:b, :a)"), {{"b", conta.ban}, {"a", conta.age}});
        contas.append(conta);
    }
    return contas;
}

namespace {

using Relogio = std::chrono::steady_clock;

// Returns the milliseconds elapsed since t0 as a fraction, read from the steady clock, so
// wall-clock changes do not distort it.
double msDesde(Relogio::time_point t0) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
}

// One workstation. Its fields are touched only by its own thread, so none of them need locking.
// carga must outlive it, since only a reference is held.
struct Estacao {
    const Carga& carga;
    // Seeded per station, so each station draws its own sequence of operations.
    QRandomGenerator rnd;
    data::Connection c;
    // The station's own results. executa merges them only after every thread has been joined.
    Resultado r;
    std::vector<size_t> abertos;  // indexes into r.confirmados: entries not deleted

    Estacao(const Carga& cg, quint32 semente) : carga(cg), rnd(semente) { c.params = cg.params; }

    // About 70% of entries fall on today, 22% 1 to 7 days back (the upper bound is exclusive), and
    // 8% 8 to 60 days back.
    QDate dataDeLancamento() {
        const int sorte = int(rnd.bounded(100));
        if (sorte < 70) return carga.hoje;
        if (sorte < 92) return carga.hoje.addDays(-int(rnd.bounded(1, 8)));
        return carga.hoje.addDays(-int(rnd.bounded(8, 61)));
    }

    // Recomputes balances from the day before the entry's date. It writes only recalculoMs, so if
    // an attempt is retried, the value kept is the last attempt's.
    void recalcula(const Conta& conta, const QDate& data, Medida& m) {
        const auto t0 = Relogio::now();
        c.execute(QStringLiteral("execute procedure P_CALSALDOS(:b, :a, :d)"),
                  {{"b", conta.ban}, {"a", conta.age}, {"d", data.addDays(-1)}});
        m.recalculoMs = msDesde(t0);
    }

    // one unit of work, tried again on conflicts; false when it failed for good
    bool unidade(Medida& m, const Conta& conta, const std::function<void()>& trabalho) {
        // The lambda increments this once per attempt, so after the call, attempts minus one are
        // the conflicts that were retried.
        int tentativas = 0;
        const auto t0 = Relogio::now();
        try {
            c.retrying([&] {
                ++tentativas;
                // the account's lock, which the row's write takes first in the database
                // (taking it again there costs nothing), timed apart
                if (carga.travaAparte) {
                    const auto t1 = Relogio::now();
                    c.execute(QStringLiteral("select COD_BANCO from AGENCIAS where COD_BANCO = :b and COD_AGENCIA = :a "
                                             "with lock"),
                              {{"b", conta.ban}, {"a", conta.age}});
                    m.esperaMs = msDesde(t1);
                }
                // The work runs inside the retried lambda, so on a conflict every statement of the
                // unit, including the document-number lookup, runs again.
                trabalho();
            });
        } catch (const data::DbError& e) {
            // A unit that fails for good still counts its earlier retries as conflicts. Its Medida
            // is dropped, so latencies cover only committed work.
            r.conflitos += tentativas - 1;
            ++r.falhas;
            // Only the first five error texts are kept, to bound memory under a storm of failures.
            if (r.erros.size() < 5) r.erros << e.text();
            return false;
        }
        r.conflitos += tentativas - 1;
        // The time runs from before the first attempt, so it includes every retry and the lock
        // wait.
        m.ms = msDesde(t0);
        r.medidas.push_back(m);
        return true;
    }

    void lanca() {
        // The account is picked uniformly from carga.contas.
        const int iconta = int(rnd.bounded(qint64(carga.contas.size())));
        const Conta& conta = carga.contas[iconta];
        const QDate data = dataDeLancamento();
        // One entry in three is a credit.
        const bool credito = rnd.bounded(3) == 0;
        // From 100 to 499999 cents, that is 1.00 to 4999.99.
        const data::Money valor = data::Money::fromCents(qint64(rnd.bounded(100, 500000)));
        // The hoje flag separates today's entries from back-dated ones in the reported figures.
        Medida m{Operacao::Lanca, data == carga.hoje, 0, 0, 0};
        int seq = 0;
        const bool ok = unidade(m, conta, [&] {
            // the document number: one above the highest of the account on that day
            const QVariant maxDoc = c.scalar(
                QStringLiteral("select max(DOCUMENTO) from EXTRATO where COD_BANCO = :b and COD_AGENCIA = :a and DATA = :d"),
                {{"b", conta.ban}, {"a", conta.age}, {"d", data}});
            // The sequence number comes back through returning. It is captured by reference, so
            // the value kept is the one from the attempt that committed.
            seq = c.scalar(QStringLiteral(
                               "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                               "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, "
                               "IDENTIFICACAO) values (0, :d, :doc, :r, :b, :a, 1, 'LANCAMENTO DA ESTACAO', :dc, :v, 0, 0, "
                               "'N', null, 0) returning SEQUENCIA"),
                           {{"d", data}, {"doc", maxDoc.isNull() ? 1 : maxDoc.toInt() + 1}, {"r", conta.red},
                            {"b", conta.ban}, {"a", conta.age}, {"dc", credito ? "C" : "D"},
                            {"v", QVariant::fromValue(valor)}})
                      .toInt();
            recalcula(conta, data, m);
        });
        // Failed posts are never confirmed, so perdidos expects only what committed.
        if (!ok) return;
        // The entry starts neither settled nor deleted. Its index into confirmados goes into
        // abertos, so baixa and exclui can pick it later.
        r.confirmados.push_back({seq, iconta, data, false, false});
        abertos.push_back(r.confirmados.size() - 1);
    }

    void baixa() {
        // With nothing open, the station posts instead, so every loop pass still does one unit of
        // work.
        if (abertos.empty()) return lanca();
        const size_t k = abertos[size_t(rnd.bounded(qint64(abertos.size())))];
        // No push to confirmados happens during baixa, so this reference stays valid through the
        // retried work.
        Confirmado& alvo = r.confirmados[k];
        const Conta& conta = carga.contas[alvo.conta];
        // Toggles the flag. An unsettled entry is settled with today's date, and a settled one is
        // reopened, with DT_BAIXA set to null.
        const bool baixar = !alvo.baixado;
        Medida m{Operacao::Baixa, alvo.data == carga.hoje, 0, 0, 0};
        const bool ok = unidade(m, conta, [&] {
            c.execute(QStringLiteral("update EXTRATO set BAIXADO = :bx, DT_BAIXA = :dbx where SEQUENCIA = :s"),
                      {{"bx", baixar ? "S" : "N"}, {"dbx", baixar ? QVariant(carga.hoje) : QVariant()}, {"s", alvo.sequencia}});
            recalcula(conta, alvo.data, m);
        });
        // The local copy changes only after a commit, so perdidos compares against what the
        // database should hold.
        if (ok) alvo.baixado = baixar;
    }

    void exclui() {
        if (abertos.empty()) return lanca();
        // The position is kept, not only the index, so the slot can be removed from abertos below.
        const size_t pos = size_t(rnd.bounded(qint64(abertos.size())));
        Confirmado& alvo = r.confirmados[abertos[pos]];
        const Conta& conta = carga.contas[alvo.conta];
        Medida m{Operacao::Exclui, alvo.data == carga.hoje, 0, 0, 0};
        const bool ok = unidade(m, conta, [&] {
            c.execute(QStringLiteral("delete from EXTRATO where SEQUENCIA = :s"), {{"s", alvo.sequencia}});
            recalcula(conta, alvo.data, m);
        });
        if (!ok) return;
        // The entry stays in confirmados, marked deleted, so perdidos checks that its row is gone.
        alvo.excluido = true;
        // Swap-with-last then pop removes the slot in constant time. The order of abertos does not
        // matter because picks are random.
        abertos[pos] = abertos.back();
        abertos.pop_back();
    }

    void trabalha(Relogio::time_point fim) {
        // A DbError thrown here, or by any later statement that unidade does not catch, leaves
        // this method and is handled by the thread body in executa.
        c.open();
        while (Relogio::now() < fim) {
            // About 60% posts, 25% settle or reopen, and 15% deletes.
            const int sorte = int(rnd.bounded(100));
            if (sorte < 60) lanca();
            else if (sorte < 85) baixa();
            else exclui();
            if (carga.pausaMs > 0) {
                // A uniform draw from 0 to 2 * pausaMs has pausaMs as its mean. For example,
                // pausaMs 500 gives pauses from 0 to 1000 ms.
                const auto pausa = std::chrono::milliseconds(rnd.bounded(2 * carga.pausaMs + 1));
                // Capped at fim, so a last pause does not make the run outlast its deadline.
                std::this_thread::sleep_until(std::min(fim, Relogio::now() + pausa));
            }
        }
        c.close();
    }
};

} // namespace

Resultado executa(const Carga& carga) {
    // The stations are held through unique_ptr, so their addresses stay fixed while threads hold
    // raw pointers to them.
    std::vector<std::unique_ptr<Estacao>> estacoes;
    for (int i = 0; i < carga.estacoes; ++i)
        estacoes.push_back(std::make_unique<Estacao>(carga, carga.semente * 1000003u + quint32(i)));
    // Guards only errosAbertura, the one object written by several threads. Each station's own r
    // is written by its thread alone.
    std::mutex m;
    QStringList errosAbertura;
    const auto inicio = Relogio::now();
    // All threads share the same deadline, taken before any of them starts.
    const auto fim = inicio + std::chrono::milliseconds(qint64(carga.segundos * 1000));
    std::vector<std::thread> threads;
    for (auto& e : estacoes)
        threads.emplace_back([&, est = e.get()] {
            try {
                est->trabalha(fim);
            } catch (const data::DbError& erro) {  // the attachment itself failed
                std::lock_guard<std::mutex> g(m);
                ++est->r.falhas;
                errosAbertura << erro.text();
            }
        });
    // Every thread must finish before the stations' results are read, so the join comes before the
    // merge.
    for (auto& t : threads) t.join();
    Resultado total;
    // This is the measured wall time of the whole run, which may differ from carga.segundos. ops/s
    // is computed from it.
    total.segundos = msDesde(inicio) / 1000.0;
    // Attachment errors come first and are not capped. Station errors are appended only while the
    // list holds fewer than five.
    total.erros = errosAbertura;
    for (auto& e : estacoes) {
        total.medidas.insert(total.medidas.end(), e->r.medidas.begin(), e->r.medidas.end());
        total.confirmados.insert(total.confirmados.end(), e->r.confirmados.begin(), e->r.confirmados.end());
        total.conflitos += e->r.conflitos;
        total.falhas += e->r.falhas;
        for (const QString& t : e->r.erros)
            if (total.erros.size() < 5) total.erros << t;
    }
    return total;
}

qint64 saldosErrados(data::Connection& c, const QList<Conta>& contas) {
    qint64 errados = 0;
    for (const Conta& conta : contas) {
        // Each account's running sums start from its initial balance, in cents.
        qint64 prev = data::toMoney(c.scalar(QStringLiteral("select SALDO_INICIAL from AGENCIAS where COD_BANCO = :b and "
                                                            "COD_AGENCIA = :a"),
                                             {{"b", conta.ban}, {"a", conta.age}}))
                          .cents();
        qint64 real = prev;
        data::Query q(c, QStringLiteral("select TIPO_DC, VALOR, BAIXADO, SALDO_PREV, SALDO_REAL from EXTRATO "
                                        "where COD_BANCO = :b and COD_AGENCIA = :a order by DATA, DOCUMENTO, SEQUENCIA"));
        q.setParams({{"b", conta.ban}, {"a", conta.age}});
        for (q.open(); !q.eof(); q.next()) {
            const qint64 v = q.asMoney(QStringLiteral("VALOR")).cents();
            const int sinal = q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("C") ? 1 : -1;
            // Credits add and debits subtract. For example, from 100000 cents, a settled debit of
            // 10.37 gives prev and real 98963. An unsettled credit of 5.00 then gives prev 99463,
            // while real stays 98963.
            prev += sinal * v;
            if (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) real += sinal * v;
            if (q.asMoney(QStringLiteral("SALDO_PREV")).cents() != prev ||
                q.asMoney(QStringLiteral("SALDO_REAL")).cents() != real)
                ++errados;
        }
    }
    return errados;
}

qint64 perdidos(data::Connection& c, const Carga& carga, const Resultado& r) {
    qint64 faltam = 0;
    // One query is made per confirmed entry, looked up by its sequence number.
    for (const Confirmado& k : r.confirmados) {
        const Conta& conta = carga.contas[k.conta];
        data::Query q(c, QStringLiteral("select COD_BANCO, COD_AGENCIA, DATA, BAIXADO from EXTRATO where SEQUENCIA = :s"));
        q.setParam(QStringLiteral("s"), k.sequencia);
        q.open();
        if (k.excluido) {
            // A deleted entry counts as lost work if its row is still there.
            if (!q.eof()) ++faltam;
            continue;
        }
        // A live entry counts if its row is missing, or if its bank, branch, date or settled flag
        // differs from what the station last committed.
        if (q.eof() || q.asInt(QStringLiteral("COD_BANCO")) != conta.ban ||
            q.asInt(QStringLiteral("COD_AGENCIA")) != conta.age || q.asDate(QStringLiteral("DATA")) != k.data ||
            (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) != k.baixado)
            ++faltam;
    }
    return faltam;
}

} // namespace estacoes

/*
 * Writes batches of EXTRATO rows for one account and provides the date and money arithmetic behind
 * monthly standard entries and instalments. leConta resolves a reduced code to bank and agency.
 * gravaLote numbers rows per day and recalculates balances in one retried transaction. itensContas
 * and codigoDoItem build the account list and read it back. The remaining helpers clamp days to a
 * month, move weekends and split amounts in whole cents.
 */
#include "batch/Lote.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include <QHash>

namespace batch {

// Returns nullopt when no AGENCIAS row carries the code, so callers stop before writing anything.
std::optional<Conta> leConta(data::Connection& c, int ctreduz) {
    data::Query q(c, QStringLiteral("SELECT * FROM Agencias Where COD_CTREDUZ=:CRed"));
    q.setParam(QStringLiteral("CRed"), ctreduz);
    q.open();
    if (q.eof()) return std::nullopt;
    return Conta{ctreduz, q.asInt(QStringLiteral("COD_BANCO")), q.asInt(QStringLiteral("COD_AGENCIA"))};
}

int gravaLote(data::Connection& c, const Conta& conta, const std::vector<Linha>& linhas) {
    const QString insere = QStringLiteral(
        "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
        "IDENTIFICACAO, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA) "
        "values (0, :DATA, :DOC, :CRED, :BAN, :AGE, :TP, 0, :HIS, :DC, :VALOR, 0, 0, 'N', null)");
    const QString maior =
        QStringLiteral(" select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ=:CRed and Data=:Dta");
    try {
        // a conflict with another workstation's recalculation of the same account
        // undoes the whole batch, which is then written again from the start
        c.retrying([&] {
            // Each day starts from the database maximum the first time it appears, then counts up
            // locally: with an existing maximum of 7, two rows on that day get 8 and 9. The map is
            // declared inside the retried lambda, so a retry reads the database again.
            QHash<QDate, int> ultimo;  // highest document number per day, this batch included
            QDate desde;
            for (const Linha& l : linhas) {
                if (!desde.isValid() || l.data < desde) desde = l.data;
                auto it = ultimo.find(l.data);
                if (it == ultimo.end()) {
                    const QVariant m = c.scalar(maior, {{QStringLiteral("CRed"), conta.ctreduz},
                                                        {QStringLiteral("Dta"), l.data}});
                    it = ultimo.insert(l.data, m.isNull() ? 0 : m.toInt());
                }
                const int doc = ++it.value();
                c.execute(insere, {{QStringLiteral("DATA"), l.data},
                                   {QStringLiteral("DOC"), doc},
                                   {QStringLiteral("CRED"), conta.ctreduz},
                                   {QStringLiteral("BAN"), conta.banco},
                                   {QStringLiteral("AGE"), conta.agencia},
                                   {QStringLiteral("TP"), l.tpdocum},
                                   {QStringLiteral("HIS"), l.historico},
                                   {QStringLiteral("DC"), l.tipoDc},
                                   {QStringLiteral("VALOR"), QVariant::fromValue(l.valor)}});
            }
            // inside the same transaction, from the day before the earliest row written:
            // the rows before it are untouched, and the procedure holds the account's
            // lock, so no other workstation's write slips in between
            if (desde.isValid())
                c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOS(:E_BAN, :E_AGE, :E_DTA)"),
                          {{QStringLiteral("E_BAN"), conta.banco},
                           {QStringLiteral("E_AGE"), conta.agencia},
                           {QStringLiteral("E_DTA"), desde.addDays(-1)}});
        });
    } catch (const data::DbError& e) {
        // A non-conflict error keeps its codes and gains a first line saying nothing was written.
        // A conflict is rethrown through inPlainWords with texts asking the user to confirm again.
        if (!e.isConflict()) throw data::DbError(QStringLiteral("Nenhum lançamento foi gravado.\n\n") + e.text(), e.codes());
        throw data::inPlainWords(
            e,
            QStringLiteral("Outra estação alterou esta conta ao mesmo tempo. Nenhum lançamento foi gravado; confirme de novo."),
            QStringLiteral("Outra estação está gravando nesta conta e não a liberou a tempo. "
                           "Nenhum lançamento foi gravado; confirme de novo em instantes."));
    }
    // The count of rows given is returned; the only other outcome is an exception.
    return int(linhas.size());
}

QStringList itensContas(data::Connection& c) {
    QStringList itens;
    data::Query q(c, QStringLiteral("SELECT * FROM Agencias Where CC_Ativa='S' Order By COD_BANCO,Nome_BanAge"));
    // Code 3, name "ALFA-Centro", bank 1 and agency 25 give "0003-ALFA-Centro (1/25)".
    // codigoDoItem depends on the four zero-padded digits at the front.
    for (q.open(); !q.eof(); q.next())
        itens << formato::zeros(q.asInt(QStringLiteral("COD_CTREDUZ")), 4) + QLatin1Char('-') +
                     q.asString(QStringLiteral("NOME_BANAGE")) + QStringLiteral(" (") +
                     formato::formatFloat(QStringLiteral("###0"), qint64(q.asInt(QStringLiteral("COD_BANCO")))) +
                     QLatin1Char('/') +
                     formato::formatFloat(QStringLiteral("###0"), qint64(q.asInt(QStringLiteral("COD_AGENCIA")))) +
                     QLatin1Char(')');
    return itens;
}

// "0003-ALFA..." gives 3. Text not starting with digits gives 0, which callers treat as no
// account.
int codigoDoItem(const QString& item) { return item.left(4).trimmed().toInt(); }

QDate diaDoMes(const QDate& mes, int dia) {
    // The day is bounded to the month: day 31 in February 2023 gives 28 February, and day 0 or a
    // negative day gives day 1.
    const QDate primeiro(mes.year(), mes.month(), 1);
    return QDate(mes.year(), mes.month(), qBound(1, dia, primeiro.daysInMonth()));
}

QDate pulaFimDeSemana(const QDate& d) {
    QDate r = d;
    // Saturday moves two days and Sunday one, both landing on Monday. The Sunday test runs after
    // the Saturday move.
    if (r.dayOfWeek() == Qt::Saturday) r = r.addDays(1);
    if (r.dayOfWeek() == Qt::Sunday) r = r.addDays(1);
    return r;
}

QDate primeiroDoMesSeguinte(const QDate& hoje) {
    // Day 1 plus 32 days always lands in the next month, because no month is longer than 31 days:
    // 1 January gives 2 February, which is then reset to day 1.
    const QDate d = QDate(hoje.year(), hoje.month(), 1).addDays(32);
    return QDate(d.year(), d.month(), 1);
}

QString historicoParcela(const QString& historico, int i, int n, int largura) {
    const QString sufixo = QLatin1Char(' ') + QString::number(i) + QLatin1Char('.') + QString::number(n);
    QString h = historico.trimmed();
    // With width 40, the suffix " 3.12" takes 5 characters, so a 38-character history is cut to 35
    // and trimmed again; the result never exceeds 40.
    if (h.size() + sufixo.size() > largura) h = h.left(qMax(0, largura - int(sufixo.size()))).trimmed();
    return h + sufixo;
}

std::vector<QDate> datasParcelas(const QDate& primeira, int n, bool pula) {
    std::vector<QDate> r;
    if (!primeira.isValid()) return r;
    QDate d = primeira;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            const QDate seguinte = primeiroDoMesSeguinte(d);
            // Each date comes from the previous instalment's final date. If a weekend shift pushed
            // that date into the next month, that month becomes the base. Example: 30 Nov 2024 is
            // a Saturday and becomes 2 Dec, so the next instalment falls in January.
            d = diaDoMes(seguinte, primeira.day());
            if (pula)
                while (d.dayOfWeek() >= Qt::Saturday) d = d.addDays(1);
        }
        r.push_back(d);
    }
    return r;
}

data::Money divide(data::Money total, int n) {
    const std::int64_t t = total.cents();
    std::int64_t q = t / n, resto = t % n;
    // C++ division truncates toward zero, so this turns it into floor: -7/2 gives q=-3 and
    // resto=-1, which become resto 1 and q -4.
    if (resto < 0) { resto += n; --q; }  // floor, then round
    const std::int64_t dobro = 2 * resto;
    // Rounds half to even by comparing twice the remainder with n. 5 cents / 2 gives q=2, resto=1,
    // a tie with even q, so the result stays 2; 7 cents / 2 gives odd q=3, which becomes 4.
    if (dobro > n || (dobro == n && (q % 2 != 0))) ++q;
    return data::Money::fromCents(q);
}

std::vector<data::Money> valoresParcelas(int n, data::Money valor, data::Money total) {
    std::vector<data::Money> r;
    if (n < 1) return r;
    // A positive valor wins and total is ignored.
    if (valor > data::Money()) {
        r.assign(size_t(n), valor);
        return r;
    }
    if (total <= data::Money()) return r;
    // whole cents each, the cents left over go to the last: it is never below the others
    const data::Money parcela = data::Money::fromCents(total.cents() / n);
    const data::Money ultima = total - data::Money::fromCents(parcela.cents() * (n - 1));
    // A total smaller than n cents gives parcela 0 and an empty series, e.g. 0.02 in 3.
    if (parcela <= data::Money()) return r;
    r.assign(size_t(n - 1), parcela);
    r.push_back(ultima);
    return r;
}

} // namespace batch

/*
 * Finds the system account of each statement in a file, plans what happens to each transaction,
 * and writes those plans. planeja reads the open entries within kDiasConciliacao days around the
 * statement's dates and the identities already imported for those dates. It passes them to
 * concilia, then gives each new line a history and a document type. grava runs gravaPlano for
 * every plan inside one retried unit of work and turns a duplicate-key failure into a message
 * about another workstation. saldoReal and saldoRealApos read the stored real balance, and the
 * balance as the plan will leave it.
 */
#include "ofx/ImportaOfx.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include <QHash>
#include <algorithm>

namespace ofx {

namespace {

constexpr long kChaveDuplicada = 335544665;  // isc_unique_key_violation
constexpr long kDuplicado = 335544349;       // isc_no_dup

// The number a text's digits make, or -1 when there is no digit or too many for an int: "0237"
// gives 237, "" gives -1.
int numero(const QString& s) {
    bool ok = false;
    const int n = soDigitos(s).toInt(&ok);
    return ok ? n : -1;
}

// Debits count against the balance and credits for it: ("D", 500) gives -500, ("C", 500) gives
// 500.
std::int64_t comSinal(const QString& tipoDc, std::int64_t centavos) { return tipoDc == QLatin1String("D") ? -centavos : centavos; }

// The earlier of two days, where an invalid day stands for none, so the first valid date fed in
// starts the minimum.
QDate menor(const QDate& a, const QDate& b) { return !a.isValid() ? b : (!b.isValid() ? a : std::min(a, b)); }

// Reads the query's current AGENCIAS row in the order of ContaSistema's members: ctreduz, banco,
// agencia, nome.
ContaSistema daLinha(const data::Query& q) {
    return {q.asInt(QStringLiteral("COD_CTREDUZ")), q.asInt(QStringLiteral("COD_BANCO")),
            q.asInt(QStringLiteral("COD_AGENCIA")), q.asString(QStringLiteral("NOME_BANAGE"))};
}

// The queries name their plans: a new database has no index statistics yet, and the
// optimizer would otherwise walk the whole account.
// the document type of the account's latest entry with this history, or 0
int tipoDaHistoria(data::Connection& c, int ctreduz, const QString& historico) {
    // Without a history there is nothing to match, and the caller falls back on its default type.
    if (historico.isEmpty()) return 0;
    const QVariant v = c.scalar(QStringLiteral("select first 1 COD_TPDOCUM from EXTRATO where COD_CTREDUZ = :CRed "
                                               "and HISTORICO = :His and COD_TPDOCUM > 0 "
                                               "PLAN SORT (EXTRATO INDEX (IX_EXTRATO_CTREDUZ_HIST)) "
                                               "order by DATA desc, DOCUMENTO desc, SEQUENCIA desc"),
                                {{QStringLiteral("CRed"), ctreduz}, {QStringLiteral("His"), historico}});
    return v.isNull() ? 0 : v.toInt();
}

// Writes the ticked lines of one plan and adds them to r. Any throw aborts the whole grava. desde
// collects the earliest date touched, and the balances are recalculated from the day before it.
void gravaPlano(data::Connection& c, const Plano& p, Resumo& r) {
    const ContaSistema& k = p.conta;
    QDate desde;
    QHash<QDate, int> ultimo;   // highest document number per day, this import included
    QHash<int, QString> descricoes;
    for (const Linha& l : p.linhas) {
        // An unticked line writes nothing, not even an EXTRATO_OFX row, so a later import still
        // sees it as new.
        if (!l.marcada) continue;
        const Transacao& t = l.transacao;
        int sequencia = l.sequencia;
        // A transaction imported before is only counted; the continue also skips the EXTRATO_OFX
        // insert below.
        if (l.destino == Destino::JaImportado) {
            ++r.jaImportados;
            continue;
        }
        if (l.destino == Destino::Conciliar) {
            const Aberto* a = p.aberto(l.sequencia);
            // The update repeats the plan's conditions (still open, same side, same positive
            // value). An entry that another workstation settled or changed since planeja therefore
            // matches no row, and n is 0.
            const qint64 n = c.execute(
                QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = :Dta where SEQUENCIA = :Seq "
                               "and COD_CTREDUZ = :CRed and BAIXADO = 'N' and TIPO_DC = :DC and VALOR = :Valor"),
                {{QStringLiteral("Dta"), t.data}, {QStringLiteral("Seq"), l.sequencia}, {QStringLiteral("CRed"), k.ctreduz},
                 {QStringLiteral("DC"), t.tipoDc()}, {QStringLiteral("Valor"), QVariant::fromValue(t.valor())}});
            if (n != 1 || !a)
                throw data::DbError(QStringLiteral("O lançamento %1 não está mais em aberto com %2 %3: outra estação o "
                                                   "alterou. Nada foi gravado; abra o extrato de novo.")
                                        .arg(l.sequencia)
                                        .arg(t.tipoDc() == QLatin1String("D") ? QStringLiteral("débito de")
                                                                               : QStringLiteral("crédito de"),
                                             formato::money(t.valor())));
            // The recalculation starts at the settled entry's own date, which may lie up to
            // kDiasConciliacao days before the bank's date used for DT_BAIXA.
            desde = menor(desde, a->data);
            ++r.conciliados;
        } else {
            // semTipo lets the caller find these lines first; any that still reach this point stop
            // the whole write.
            if (l.tpdocum <= 0)
                throw data::DbError(QStringLiteral("Falta o tipo de documento do lançamento de %1 (%2).")
                                        .arg(formato::date(t.data), l.historico));
            QString historico = l.historico.trimmed();
            // Each document type's name is read at most once per plan and cached in descricoes. A
            // type with no name still leaves the entry without a history, and that throws.
            if (historico.isEmpty()) {   // as the statement does: the document type's name
                if (!descricoes.contains(l.tpdocum))
                    descricoes.insert(l.tpdocum,
                                      c.scalar(QStringLiteral("select DESCRICAO from TP_DOCUM where COD_TPDOCUM = :T"),
                                               {{QStringLiteral("T"), l.tpdocum}})
                                          .toString()
                                          .trimmed());
                historico = descricoes.value(l.tpdocum);
                if (historico.isEmpty())
                    throw data::DbError(QStringLiteral("O lançamento de %1 não tem histórico.").arg(formato::date(t.data)));
            }
            // Document numbers run per account and day. The first new entry of a day reads the
            // stored maximum, and later ones of that day in this plan continue from the cached
            // value. For example, a stored maximum of 7 gives two new entries 8 and 9, and a day
            // with no entries starts at 1.
            auto it = ultimo.find(t.data);
            if (it == ultimo.end()) {
                const QVariant m = c.scalar(
                    QStringLiteral(" select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ=:CRed and Data=:Dta "
                                   "PLAN (EXTRATO INDEX (IX_EXTRATO_CTREDUZ))"),
                    {{QStringLiteral("CRed"), k.ctreduz}, {QStringLiteral("Dta"), t.data}});
                it = ultimo.insert(t.data, m.isNull() ? 0 : m.toInt());
            }
            const int doc = ++it.value();
            // The entry is inserted already settled, with DT_BAIXA set to the bank's date and
            // VALOR positive. The SEQUENCIA it receives is read back through returning, and that
            // value is what EXTRATO_OFX records.
            sequencia = c.scalar(
                             QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, "
                                            "COD_AGENCIA, COD_TPDOCUM, IDENTIFICACAO, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, "
                                            "SALDO_REAL, BAIXADO, DT_BAIXA) values (0, :Dta, :Doc, :CRed, :Ban, :Age, :Tp, 0, "
                                            ":His, :DC, :Valor, 0, 0, 'S', :Dta) returning SEQUENCIA"),
                             {{QStringLiteral("Dta"), t.data}, {QStringLiteral("Doc"), doc},
                              {QStringLiteral("CRed"), k.ctreduz}, {QStringLiteral("Ban"), k.banco},
                              {QStringLiteral("Age"), k.agencia}, {QStringLiteral("Tp"), l.tpdocum},
                              {QStringLiteral("His"), historico}, {QStringLiteral("DC"), t.tipoDc()},
                              {QStringLiteral("Valor"), QVariant::fromValue(t.valor())}})
                             .toInt();
            desde = menor(desde, t.data);
            ++r.incluidos;
        }
        // Each settled or included line records its identity together with the entry it settled or
        // produced, with VALOR here keeping its sign. A duplicate identity fails with a key error,
        // which grava reports as a concurrent import.
        c.execute(QStringLiteral("insert into EXTRATO_OFX (COD_BANCO, COD_AGENCIA, FITID, DATA, VALOR, SEQUENCIA) "
                                 "values (:Ban, :Age, :Id, :Dta, :Valor, :Seq)"),
                  {{QStringLiteral("Ban"), k.banco}, {QStringLiteral("Age"), k.agencia},
                   {QStringLiteral("Id"), t.identidade}, {QStringLiteral("Dta"), t.data},
                   {QStringLiteral("Valor"), QVariant::fromValue(data::Money::fromCents(t.centavos))},
                   {QStringLiteral("Seq"), sequencia}});
    }
    // P_CALSALDOS runs once per plan, from the day before the earliest date touched. A plan whose
    // ticked lines were all imported before runs no recalculation.
    if (desde.isValid())
        c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOS(:E_BAN, :E_AGE, :E_DTA)"),
                  {{QStringLiteral("E_BAN"), k.banco}, {QStringLiteral("E_AGE"), k.agencia},
                   {QStringLiteral("E_DTA"), desde.addDays(-1)}});
}

} // namespace

// Keeps the digits and drops leading zeros, but always keeps at least one digit: "0012345-6" gives
// "123456", "000" gives "0", and a text without digits gives "".
QString soDigitos(const QString& s) {
    QString r;
    for (QChar ch : s)
        if (ch.isDigit()) r += ch;
    while (r.size() > 1 && r.startsWith(QLatin1Char('0'))) r.remove(0, 1);
    return r;
}

// Reads only the active accounts of the bank, where a null CC_ATIVA counts as active, and compares
// their NUMCONTACORR by digits. A single match wins even when its branch differs. Among several,
// the first in COD_AGENCIA order whose code equals the file's branch wins. No match, or several
// with none on the branch, gives nullopt.
std::optional<ContaSistema> achaConta(data::Connection& c, const Conta& conta) {
    const int banco = numero(conta.banco);
    const QString acct = soDigitos(conta.numero);
    if (banco < 0 || acct.isEmpty()) return std::nullopt;
    data::Query q(c, QStringLiteral("select * from AGENCIAS where COD_BANCO = :Ban and coalesce(CC_ATIVA, 'S') = 'S' "
                                    "order by COD_AGENCIA"));
    q.setParam(QStringLiteral("Ban"), banco);
    std::vector<ContaSistema> achadas;
    for (q.open(); !q.eof(); q.next())
        if (soDigitos(q.asString(QStringLiteral("NUMCONTACORR"))) == acct) achadas.push_back(daLinha(q));
    if (achadas.size() == 1) return achadas.front();
    const int agencia = numero(conta.agencia);
    for (const ContaSistema& k : achadas)
        if (k.agencia == agencia) return k;
    return std::nullopt;
}

// The account with this COD_CTREDUZ, or nullopt when no row has it.
std::optional<ContaSistema> leConta(data::Connection& c, int ctreduz) {
    data::Query q(c, QStringLiteral("select * from AGENCIAS where COD_CTREDUZ = :CRed"));
    q.setParam(QStringLiteral("CRed"), ctreduz);
    q.open();
    if (q.eof()) return std::nullopt;
    return daLinha(q);
}

// A linear search of the plan's open entries; nullptr when the sequence is not among them.
const Aberto* Plano::aberto(int sequencia) const {
    for (const Aberto& a : abertos)
        if (a.sequencia == sequencia) return &a;
    return nullptr;
}

Plano planeja(data::Connection& c, const ContaSistema& conta, const Conta& extrato, int tipoPadrao) {
    Plano p;
    p.conta = conta;
    p.saldoBanco = extrato.saldo;
    p.dataSaldo = extrato.dataSaldo;
    // An empty statement gives a plan with its balance and no lines, without any query.
    if (extrato.transacoes.empty()) return p;
    QDate de = extrato.transacoes.front().data, ate = de;
    for (const Transacao& t : extrato.transacoes) {
        de = std::min(de, t.data);
        ate = std::max(ate, t.data);
    }
    data::Query q(c, QStringLiteral("select SEQUENCIA, DATA, DOCUMENTO, TIPO_DC, VALOR, HISTORICO from EXTRATO "
                                    "where COD_CTREDUZ = :CRed and DATA between :De and :Ate and BAIXADO = 'N' "
                                    "PLAN (EXTRATO INDEX (IX_EXTRATO_CTREDUZ))"));
    // Open entries are read kDiasConciliacao days beyond each end, as far as a match can reach:
    // transactions from the 10th to the 20th read entries dated from the 5th to the 25th.
    q.setParams({{QStringLiteral("CRed"), conta.ctreduz},
                 {QStringLiteral("De"), de.addDays(-kDiasConciliacao)},
                 {QStringLiteral("Ate"), ate.addDays(kDiasConciliacao)}});
    for (q.open(); !q.eof(); q.next())
        p.abertos.push_back({q.asInt(QStringLiteral("SEQUENCIA")), q.asDate(QStringLiteral("DATA")),
                             q.asInt(QStringLiteral("DOCUMENTO")), q.asString(QStringLiteral("TIPO_DC")),
                             q.asMoney(QStringLiteral("VALOR")).cents(), q.asString(QStringLiteral("HISTORICO"))});
    q.close();
    QHash<QString, int> importados;
    // An imported identity was stored with its transaction's own date, so the statement's own span
    // is enough here.
    data::Query f(c, QStringLiteral("select FITID, SEQUENCIA from EXTRATO_OFX where COD_BANCO = :Ban "
                                    "and COD_AGENCIA = :Age and DATA between :De and :Ate PLAN (EXTRATO_OFX INDEX (IX_EXTRATO_OFX_DATA))"));
    f.setParams({{QStringLiteral("Ban"), conta.banco}, {QStringLiteral("Age"), conta.agencia},
                 {QStringLiteral("De"), de}, {QStringLiteral("Ate"), ate}});
    for (f.open(); !f.eof(); f.next())
        importados.insert(f.asString(QStringLiteral("FITID")), f.asInt(QStringLiteral("SEQUENCIA")));
    f.close();

    // concilia returns one proposal per transaction in the same order, so index i pairs the two
    // vectors.
    const std::vector<Proposta> propostas = concilia(extrato.transacoes, p.abertos, importados);
    QHash<QString, int> tipos;   // history -> latest document type, read once each
    for (size_t i = 0; i < extrato.transacoes.size(); ++i) {
        Linha l;
        l.transacao = extrato.transacoes[i];
        l.destino = propostas[i].destino;
        l.sequencia = propostas[i].sequencia;
        l.historico = historico(l.transacao);
        if (l.destino == Destino::Incluir) {
            auto it = tipos.find(l.historico);
            if (it == tipos.end()) it = tipos.insert(l.historico, tipoDaHistoria(c, conta.ctreduz, l.historico));
            // A history with no earlier typed entry takes tipoPadrao. When that is 0, the line is
            // left for semTipo to report. Settled and already-imported lines keep tpdocum 0.
            l.tpdocum = it.value() > 0 ? it.value() : tipoPadrao;
        }
        p.linhas.push_back(l);
    }
    return p;
}

// Counts exactly the lines that gravaPlano would reject for lacking a document type.
int semTipo(const Plano& p) {
    int n = 0;
    for (const Linha& l : p.linhas)
        if (l.marcada && l.destino == Destino::Incluir && l.tpdocum <= 0) ++n;
    return n;
}

Resumo& Resumo::operator+=(const Resumo& o) {
    conciliados += o.conciliados;
    incluidos += o.incluidos;
    jaImportados += o.jaImportados;
    return *this;
}

QString Resumo::texto() const {
    return QStringLiteral("Conciliados: %1. Incluídos: %2. Já importados: %3.").arg(conciliados).arg(incluidos).arg(jaImportados);
}

// What grava would report for this plan, counted from the ticked lines without touching the
// database.
Resumo resume(const Plano& p) {
    Resumo r;
    for (const Linha& l : p.linhas) {
        if (!l.marcada) continue;
        if (l.destino == Destino::Conciliar) ++r.conciliados;
        else if (l.destino == Destino::Incluir) ++r.incluidos;
        else ++r.jaImportados;
    }
    return r;
}

Resumo grava(data::Connection& c, const std::vector<Plano>& planos) {
    Resumo total;
    try {
        // retrying may run the lambda more than once, so the totals restart at each attempt;
        // otherwise a retried attempt would count twice.
        c.retrying([&] {
            total = Resumo();
            for (const Plano& p : planos) gravaPlano(c, p, total);
        });
    } catch (const data::DbError& e) {
        // A duplicate identity means another workstation wrote the same transactions first. The
        // message replaces the database's own but keeps its codes, and any other error passes
        // unchanged.
        if (e.hasCode(kChaveDuplicada) || e.hasCode(kDuplicado))
            throw data::DbError(QStringLiteral("Outra estação importou este extrato ao mesmo tempo. Nada foi gravado; "
                                               "abra o extrato de novo."),
                                e.codes());
        throw;
    }
    return total;
}

// The SALDO_REAL of the account's latest entry up to dia, by date, document and sequence. With no
// entry up to that day, the result is the account's SALDO_INICIAL.
data::Money saldoReal(data::Connection& c, const ContaSistema& conta, const QDate& dia) {
    const QVariantMap params{{QStringLiteral("Ban"), conta.banco}, {QStringLiteral("Age"), conta.agencia},
                             {QStringLiteral("Dta"), dia}};
    data::Query q(c, QStringLiteral("select first 1 SALDO_REAL from EXTRATO where COD_BANCO = :Ban and COD_AGENCIA = :Age "
                                    "and DATA <= :Dta PLAN (EXTRATO ORDER IX_EXTRATO_BAN_AGE_DESC) order by COD_BANCO desc, COD_AGENCIA desc, DATA desc, "
                                    "DOCUMENTO desc, SEQUENCIA desc"));
    q.setParams(params);
    q.open();
    if (!q.eof()) return q.asMoney(QStringLiteral("SALDO_REAL"));
    q.close();
    return data::toMoney(c.scalar(QStringLiteral("select SALDO_INICIAL from AGENCIAS where COD_BANCO = :Ban and "
                                                 "COD_AGENCIA = :Age"),
                                  params));
}

// Starts from the stored balance at the statement's balance date and adds each ticked line that
// becomes settled on or before it. A new entry adds its signed amount, and a settled entry adds
// its own side, judged by its own date rather than the bank's. For example, 1000.00 stored, a new
// debit of 50.00 and a settled credit of 20.00 both dated earlier give 970.00.
data::Money saldoRealApos(data::Connection& c, const Plano& p) {
    std::int64_t s = saldoReal(c, p.conta, p.dataSaldo).cents();
    for (const Linha& l : p.linhas) {
        if (!l.marcada) continue;
        const Transacao& t = l.transacao;
        if (l.destino == Destino::Incluir && t.data <= p.dataSaldo) s += t.centavos;
        if (l.destino == Destino::Conciliar)
            if (const Aberto* a = p.aberto(l.sequencia); a && a->data <= p.dataSaldo) s += comSinal(a->tipoDc, a->centavos);
    }
    return data::Money::fromCents(s);
}

} // namespace ofx

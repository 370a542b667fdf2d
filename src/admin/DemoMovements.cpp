/*
 * Generates the demo movements from a fixed seed, so the same today always produces the same data.
 * periodFor sets the window, accounts and standardEntries supply fixed master data, and
 * nationalHolidays supplies the days off. Generator::run first writes the opening rows and the
 * received cheques, whose deposits and returns go into a date-keyed queue. It then queues the
 * monthly standard entries and calls day for each calendar date. day posts what is queued for that
 * date and random activity, keeping a forecast balance per account that decides payments and
 * transfers. Entries are finally sorted and numbered per account and day.
 */
#include "admin/DemoMovements.h"
#include <QHash>
#include <QMultiMap>
#include <algorithm>
#include <iterator>

namespace admin::demo {

// Each call advances the state by a fixed increment and returns a mix of it, so one seed always
// gives the same sequence.
std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The range includes both ends and hi <= lo returns lo. Example: between(2, 4) takes next() % 3,
// which is 0 to 2, and gives 2 to 4.
int Rng::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % std::uint64_t(hi - lo + 1));
}

// addMonths clamps to the month's length. Example: today 15 March gives last 15 April and first 1
// October two years earlier.
Period periodFor(const QDate& today) {
    Period p;
    p.today = today;
    p.last = today.addMonths(1);
    const QDate back = p.last.addMonths(-18);
    p.first = QDate(back.year(), back.month(), 1);
    return p;
}

QList<Account> accounts(const Period& p) {
    const auto acct = [](int cod, int ban, int age, const char* banco, const char* nome, const char* cidade,
                         const char* conta, std::int64_t saldo, const char* email) {
        Account a;
        a.ctreduz = cod;
        a.banco = ban;
        a.agencia = age;
        a.nomeBanco = QString::fromUtf8(banco);
        a.nome = QString::fromUtf8(nome);
        a.cidade = QString::fromUtf8(cidade);
        a.numConta = QString::fromUtf8(conta);
        a.saldoInicial = saldo;
        a.email = QString::fromUtf8(email);
        return a;
    };
    // The code indexes this list with ctreduz - 1, so the order here must follow the account
    // codes.
    QList<Account> list{
        acct(CtCasa, 1, 1, "CAIXA INTERNO", "CAIXA DA CASA", "CAMPINAS", "", 150000, ""),
        acct(CtBradesco, 237, 1234, "BRADESCO", "C/C MOVIMENTO", "CAMPINAS", "0045871-3", 8500000,
             "financeiro@exemplo.com.br,contador@exemplo.com.br"),
        acct(CtItau, 341, 571, "ITAÚ", "C/C COBRANÇA", "CAMPINAS", "32817-4", 1200000, "financeiro@exemplo.com.br"),
        acct(CtPoupanca, 104, 2890, "CAIXA ECONÔMICA", "POUPANÇA", "VALINHOS", "013.00045123-7", 0,
             "financeiro@exemplo.com.br"),
        acct(CtSantander, 33, 3344, "SANTANDER", "C/C PAGAMENTOS", "CAMPINAS", "13004512-8", 1000000,
             "financeiro@exemplo.com.br"),
        acct(CtSicoob, 756, 3001, "SICOOB", "C/C ANTIGA", "SUMARÉ", "98765-0", 500000, ""),
    };
    for (Account& a : list) {
        a.firstDay = p.first;
        a.lastDay = p.last;
    }
    // the savings account was opened six months into the period; the old
    // cooperative account was closed after six months and is inactive
    list[CtPoupanca - 1].firstDay = p.first.addMonths(6);
    // The cooperative account closes the day before the savings account opens, both six months
    // after the first of the period.
    const QDate closing = p.first.addMonths(6).addDays(-1);
    list[CtSicoob - 1].lastDay = closing;
    list[CtSicoob - 1].ativa = false;
    return list;
}

QList<StandardEntry> standardEntries() {
    const auto e = [](int ct, int dia, int tp, const char* hist, char dc, std::int64_t cents) {
        return StandardEntry{ct, dia, tp, QString::fromUtf8(hist), QLatin1Char(dc), cents};
    };
    return {
        e(CtBradesco, 1, TpTarifa, "TARIFA PACOTE DE SERVIÇOS", 'D', 8990),
        e(CtBradesco, 5, TpSalarios, "FOLHA DE PAGAMENTO", 'D', 4120000),
        e(CtBradesco, 7, TpImpostos, "FGTS", 'D', 329600),
        e(CtBradesco, 10, TpAluguel, "ALUGUEL GALPÃO RUA DAS PALMEIRAS", 'D', 890000),
        e(CtBradesco, 15, TpEnergia, "CPFL - ENERGIA ELÉTRICA", 'D', 235000),
        e(CtBradesco, 20, TpTelefone, "TELEFONE E INTERNET", 'D', 42990),
        e(CtBradesco, 20, TpImpostos, "DAS - SIMPLES NACIONAL", 'D', 1280000),
        e(CtItau, 1, TpTarifa, "TARIFA DE COBRANÇA", 'D', 14500),
        e(CtSantander, 1, TpTarifa, "TARIFA MANUTENÇÃO DE CONTA", 'D', 6450),
        e(CtSantander, 12, TpBoleto, "LEASING VEÍCULO DE ENTREGA", 'D', 248000),
        e(CtSantander, 20, TpImpostos, "GPS - INSS", 'D', 487000),
        e(CtCasa, 5, TpDespesas, "VALE-TRANSPORTE FUNCIONÁRIOS", 'D', 115000),
    };
}

QDate easterSunday(int y) {
    // anonymous Gregorian algorithm
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

QList<Holiday> nationalHolidays(int fromYear, int toYear) {
    QList<Holiday> list;
    QSet<QDate> seen;
    const auto add = [&](const QDate& d, const char* text) {
        if (seen.contains(d)) return;  // two holidays on one day keep the first
        seen.insert(d);
        list.append({d, QString::fromUtf8(text)});
    };
    for (int y = fromYear; y <= toYear; ++y) {
        const QDate easter = easterSunday(y);
        add(QDate(y, 1, 1), "Confraternização Universal");
        // Carnival Monday and Tuesday fall 48 and 47 days before Easter, Good Friday 2 days
        // before, and Corpus Christi 60 days after.
        add(easter.addDays(-48), "Carnaval");
        add(easter.addDays(-47), "Carnaval");
        add(easter.addDays(-2), "Paixão de Cristo");
        add(QDate(y, 4, 21), "Tiradentes");
        add(QDate(y, 5, 1), "Dia do Trabalho");
        add(easter.addDays(60), "Corpus Christi");
        add(QDate(y, 9, 7), "Independência do Brasil");
        add(QDate(y, 10, 12), "Nossa Senhora Aparecida");
        add(QDate(y, 11, 2), "Finados");
        add(QDate(y, 11, 15), "Proclamação da República");
        if (y >= 2024) add(QDate(y, 11, 20), "Dia da Consciência Negra");
        add(QDate(y, 12, 25), "Natal");
    }
    // The sort is needed because the Easter-based days are added out of calendar order; Good
    // Friday can fall after 21 April, for example.
    std::sort(list.begin(), list.end(), [](const Holiday& a, const Holiday& b) { return a.data < b.data; });
    return list;
}

namespace {

QList<QString> texts(std::initializer_list<const char*> init) {
    QList<QString> list;
    for (const char* s : init) list.append(QString::fromUtf8(s));
    return list;
}

const QList<QString>& suppliers() {
    // The static list is built on the first call and then shared.
    static const QList<QString> s = texts(
        {"LATICÍNIOS SERRA AZUL", "MOINHO SANTA CLARA", "FRIGORÍFICO BOM CORTE", "EMBALAGENS PAULISTA",
         "TRANSPORTADORA RÁPIDO SUL", "BEBIDAS ORLA DISTRIB.", "CAFÉ TRÊS FAZENDAS", "ÓLEOS VEGETAIS CERRADO",
         "AÇÚCAR ALVORADA", "GRÃOS DO VALE", "CONSERVAS ITAPUÃ", "PAPELARIA CENTRAL"});
    return s;
}

const QList<QString>& customers() {
    static const QList<QString> s = texts(
        {"MERCADO BOA VISTA", "SUPERMERCADO IDEAL", "PADARIA PÃO DOURADO", "EMPÓRIO SÃO JOSÉ",
         "RESTAURANTE SABOR CASEIRO", "MERCEARIA DO BAIRRO", "HOTEL VALE VERDE", "LANCHONETE ESQUINA",
         "CANTINA ESCOLAR ALEGRIA", "ATACADO NOVA ERA", "SACOLÃO HORTA VIVA", "BAR E RESTAURANTE PONTO"});
    return s;
}

const QList<QString>& pettyExpenses() {
    static const QList<QString> s = texts(
        {"MATERIAL DE LIMPEZA", "CAFÉ E LANCHES", "COMBUSTÍVEL", "CORREIOS", "ESTACIONAMENTO",
         "MATERIAL DE ESCRITÓRIO", "MOTOBOY", "CHAVEIRO", "FARMÁCIA - PRIMEIROS SOCORROS", "PEDÁGIO"});
    return s;
}

// Who pays the company with cheques: the bank data of each one's account are fixed,
// as they would be read from the code line of the cheques.
struct Issuer {
    const char* nome;
    const char* fone;
    int banco, agencia, conta, primeiroCheque;
    // maPagador raises the chance of a return and of a second return in Generator::cheques.
    bool maPagador;
};
// primeiroCheque is each issuer's first cheque number; later cheques from the same issuer count up
// by one.
const Issuer kIssuers[] = {
    {"JOSÉ CARLOS DA SILVA", "19991230456", 1, 3345, 45871, 850, false},
    {"MARIA APARECIDA SOUZA", "19987456321", 237, 1234, 1234567, 12, false},
    {"ANTÔNIO PEREIRA LIMA", "1932417788", 341, 571, 28914, 233, true},
    {"ANA PAULA FERREIRA", "19996541122", 104, 2890, 13004578, 501, false},
    {"MERCEARIA DO BAIRRO LTDA", "1932334455", 33, 3344, 130022, 1020, false},
    {"PADARIA PÃO DOURADO LTDA", "1938765522", 237, 2001, 45512, 3301, false},
    {"FRANCISCO DAS CHAGAS OLIVEIRA", "19992223344", 1, 4410, 99120, 77, true},
    {"LUCIANA MARTINS COSTA", "19981112233", 748, 911, 55012, 140, false},
    {"RESTAURANTE SABOR CASEIRO ME", "1932219090", 341, 8820, 17733, 5510, false},
    {"PEDRO HENRIQUE ALMEIDA", "19997778866", 756, 3001, 20455, 61, false},
    {"EMPÓRIO SÃO JOSÉ LTDA", "1933012020", 104, 1210, 3002211, 880, false},
    {"SANDRA REGINA GOMES", "19993334411", 33, 2021, 10044, 305, true},
    {"HOTEL VALE VERDE LTDA", "1938881200", 237, 3110, 887766, 12040, false},
    {"CARLOS EDUARDO RIBEIRO", "19995550011", 1, 1515, 60012, 410, false},
    {"LANCHONETE ESQUINA ME", "1932450987", 341, 4402, 55663, 2208, false},
    {"ROSÂNGELA DE FÁTIMA NUNES", "19982227744", 104, 2890, 14009987, 66, false},
};

// A queued entry waiting for day() to post it on its date; delay is passed to add as the business
// days until settlement.
struct Scheduled {
    int ctreduz;
    int tpdocum;
    QString historico;
    QChar dc;
    std::int64_t cents;
    int delay;
};

class Generator {
public:
    Generator(const Period& p, const QList<Account>& accts, const QSet<QDate>& holidays)
        : p_(p), accts_(accts), holidays_(holidays) {
        // Forecast balances start at each account's opening amount, keyed by account code.
        for (const Account& a : accts) bal_[a.ctreduz] = a.saldoInicial;
    }

    Movements run(const QList<StandardEntry>& standard, int tpSaldoInicial);

private:
    // The members are references, so a Generator must not outlive what it was built with;
    // movements() uses one within a single call.
    const Period& p_;
    const QList<Account>& accts_;
    const QSet<QDate>& holidays_;
    // A fixed seed makes every run with the same today produce the same data. Any change to the
    // order of random calls changes everything generated after it.
    Rng rng_{0x5EED0F0A11C0DEull};
    QHash<int, std::int64_t> bal_;  // forecast balance of each account as the days go by
    QList<Entry> out_;
    // Several items can share a date. QMultiMap::values(d) returns them from the most recently
    // inserted to the oldest, and that is the order day() posts them in.
    QMultiMap<QDate, Scheduled> scheduled_;
    int proximoCheque_ = 4501;  // the company's own cheque book at the principal bank

    const Account& acct(int ct) const { return accts_.at(ct - 1); }
    // Both the first and the last day count as active.
    bool active(int ct, const QDate& d) const { return d >= acct(ct).firstDay && d <= acct(ct).lastDay; }
    // dayOfWeek 1 to 5 is Monday to Friday, and holidays are excluded.
    bool business(const QDate& d) const { return d.dayOfWeek() <= 5 && !holidays_.contains(d); }
    QDate nextBusiness(QDate d) const {
        while (!business(d)) d = d.addDays(1);
        return d;
    }
    // n of 0 returns d unchanged even if d is not a business day. Example: a Friday plus 1 gives
    // the following Monday when it is not a holiday.
    QDate addBusiness(QDate d, int n) const {
        while (n-- > 0) d = nextBusiness(d.addDays(1));
        return d;
    }
    bool firstBusinessOfMonth(const QDate& d) const { return d == nextBusiness(QDate(d.year(), d.month(), 1)); }
    // d is the month's last business day when the next business day after it falls in another
    // month.
    bool lastBusinessOfMonth(const QDate& d) const { return business(d) && nextBusiness(d.addDays(1)).month() != d.month(); }
    // Returns any cent amount between the two real amounts, both ends included; cents(8, 95) gives
    // 800 to 9500.
    std::int64_t cents(int loReais, int hiReais) { return std::int64_t(rng_.between(loReais * 100, hiReais * 100)); }

    void add(int ct, const QDate& d, int tp, const QString& hist, QChar dc, std::int64_t value, int delay = 0);
    // Both sides share the date, type and text. Each side goes through add on its own, so a side
    // whose account is inactive that day is dropped alone.
    void transfer(int from, int to, const QDate& d, const QString& hist, std::int64_t value, int tp = TpTransferencia) {
        add(from, d, tp, hist, QLatin1Char('D'), value);
        add(to, d, tp, hist, QLatin1Char('C'), value);
    }
    void cheques(QList<Cheque>& list);
    void day(const QDate& d);
};

void Generator::add(int ct, const QDate& d, int tp, const QString& hist, QChar dc, std::int64_t value, int delay) {
    // Zero or negative amounts and days outside the account's active span are dropped, so callers
    // may pass computed amounts that come out as 0.
    if (value <= 0 || !active(ct, d)) return;
    Entry e;
    e.ctreduz = ct;
    e.data = d;
    e.tpdocum = tp;
    e.historico = hist.left(40);
    e.dc = dc;
    e.cents = value;
    // Settlement falls delay business days later; with delay 0 it is the entry date itself.
    const QDate baixa = delay > 0 ? addBusiness(d, delay) : d;
    // The order of the branches matters: a settlement after today always stays open. Non-cash
    // accounts may also leave entries of the last six days open, debits more often, and a rare
    // entry stays open for good. Only the remaining entries are settled on baixa.
    if (baixa > p_.today) {
        e.baixado = false;  // still to clear
    } else if (ct != CtCasa && d > p_.today.addDays(-6) && rng_.chance(dc == QLatin1Char('D') ? 50 : 15)) {
        e.baixado = false;  // the last days are not reconciled yet, payments above all
    } else if (ct != CtCasa && rng_.chance(1)) {
        e.baixado = false;  // one that nobody ever settled
    } else {
        e.baixado = true;
        e.dtBaixa = baixa;
    }
    // The balance moves whether or not the entry is settled, which is why it is a forecast
    // balance.
    bal_[ct] += dc == QLatin1Char('C') ? value : -value;
    out_.append(e);
}

void Generator::cheques(QList<Cheque>& list) {
    QList<int> nextNumber;
    for (const Issuer& i : kIssuers) nextNumber.append(i.primeiroCheque);
    const int issuers = int(std::size(kIssuers));
    const QList<int> preDays{0, 0, 15, 30, 30, 45, 60, 60, 90};
    const Account& deposito = acct(CtBradesco);
    const QString dep = QStringLiteral("DEP. CHQ %1 - %2");
    const QString devolvido = QStringLiteral("CHQ DEVOLVIDO %1 - %2");

    // On each business day of the 180 days up to today, rng_.chance(75) decides whether a cheque
    // arrives.
    for (QDate d = p_.today.addDays(-180); d <= p_.today; d = d.addDays(1)) {
        if (!business(d) || !rng_.chance(75)) continue;
        const int who = rng_.between(0, issuers - 1);
        const Issuer& is = kIssuers[who];
        Cheque c;
        c.banco = is.banco;
        c.agencia = is.agencia;
        c.conta = is.conta;
        // Numbers count up per issuer, so one issuer's cheques get consecutive numbers.
        c.numero = nextNumber[who]++;
        c.receb = d;
        // a good-for date on a weekend moves to the following Monday, as the capture window does
        QDate pre = d.addDays(rng_.pick(preDays));
        // Saturday moves two days and Sunday one, both to Monday; holidays are not skipped here.
        if (pre.dayOfWeek() == 6) pre = pre.addDays(2);
        if (pre.dayOfWeek() == 7) pre = pre.addDays(1);
        c.pre = pre;
        c.nome = QString::fromUtf8(is.nome);
        c.fone = QString::fromUtf8(is.fone);
        c.cents = cents(120, 4800);
        // The number is zero-padded to six digits, e.g. 850 becomes "000850".
        const QString num = QStringLiteral("%1").arg(c.numero, 6, 10, QLatin1Char('0'));

        // Only cheques whose good-for date is at least three days before today get a destination;
        // later ones are appended with no situation, destination or settlement set here.
        if (pre <= p_.today.addDays(-3)) {
            if (rng_.chance(82)) {  // deposited in the principal account
                c.situacao = QLatin1Char('S');
                c.tipoDepRep = QLatin1Char('D');
                c.depBanco = deposito.banco;
                c.depAgencia = deposito.agencia;
                // The deposit is queued for the first business day on or after the good-for date,
                // with delay 1, so it settles one business day later.
                c.baixa = nextBusiness(pre);
                scheduled_.insert(c.baixa, {CtBradesco, TpDeposito, dep.arg(num, c.nome), QLatin1Char('C'), c.cents, 1});
                // A return comes two business days after the deposit and is queued only if it is
                // not after today.
                const QDate volta = addBusiness(c.baixa, 2);
                if (volta <= p_.today && rng_.chance(is.maPagador ? 45 : 4)) {
                    c.devolvido = QLatin1Char('S');
                    scheduled_.insert(volta, {CtBradesco, TpCheque, devolvido.arg(num, c.nome), QLatin1Char('D'), c.cents, 0});
                    // A re-presentation follows three business days after the return, and a second
                    // return two business days after that. Each is queued only if it is not after
                    // today.
                    const QDate reapresentado = addBusiness(volta, 3);
                    if (reapresentado <= p_.today && rng_.chance(60)) {
                        c.reapr1 = QLatin1Char('S');
                        scheduled_.insert(reapresentado, {CtBradesco, TpDeposito, QStringLiteral("REAPRESENTAÇÃO CHQ %1").arg(num),
                                                          QLatin1Char('C'), c.cents, 1});
                        const QDate segunda = addBusiness(reapresentado, 2);
                        if (segunda <= p_.today && rng_.chance(is.maPagador ? 50 : 15)) {
                            c.reapr2 = QLatin1Char('S');
                            scheduled_.insert(segunda, {CtBradesco, TpCheque, QStringLiteral("CHQ DEVOLVIDO 2ª VEZ %1").arg(num),
                                                        QLatin1Char('D'), c.cents, 0});
                            c.devSituacao = rng_.chance(30) ? QLatin1Char('S') : QLatin1Char('N');
                        } else {
                            c.devSituacao = QLatin1Char('S');
                        }
                    } else if (rng_.chance(40)) {  // paid in cash at the counter
                        c.devSituacao = QLatin1Char('S');
                        const QDate pago = addBusiness(volta, 5);
                        if (pago <= p_.today)
                            scheduled_.insert(pago, {CtCasa, TpDeposito, QStringLiteral("CHQ DEVOLVIDO PAGO %1").arg(num),
                                                     QLatin1Char('C'), c.cents, 0});
                    }
                }
            } else {  // passed on to a supplier
                c.situacao = QLatin1Char('S');
                c.tipoDepRep = QLatin1Char('R');
                c.repasse = rng_.pick(suppliers());
                // A cheque passed on settles 1 to 10 business days after it was received, but
                // never later than today.
                c.baixa = std::min(addBusiness(d, rng_.between(1, 10)), p_.today);
            }
        }
        list.append(c);
    }
}

void Generator::day(const QDate& d) {
    const bool past = d <= p_.today;
    // Queued items are posted before the day's random entries, so they get the lowest document
    // numbers of their account on that date.
    for (const Scheduled& s : scheduled_.values(d)) add(s.ctreduz, d, s.tpdocum, s.historico, s.dc, s.cents, s.delay);
    // savings earn on their monthly anniversary, whatever the weekday
    if (d.day() == 1 && d > acct(CtPoupanca).firstDay && bal_[CtPoupanca] > 0)
        add(CtPoupanca, d, TpJuros, QStringLiteral("RENDIMENTO POUPANÇA"), QLatin1Char('C'), bal_[CtPoupanca] / 200);
    // Everything below happens only on business days.
    if (!business(d)) return;

    const QString cobranca = QStringLiteral("COBRANÇA - %1");
    // principal account: what customers pay and what the company pays
    for (int n = past ? rng_.between(2, 4) : rng_.between(0, 2); n > 0; --n)
        add(CtBradesco, d, TpCobranca, cobranca.arg(rng_.pick(customers())), QLatin1Char('C'), cents(900, 5200));
    if (past && rng_.chance(25))
        add(CtBradesco, d, TpDocTed, QStringLiteral("TED RECEBIDA - %1").arg(rng_.pick(customers())), QLatin1Char('C'),
            cents(2000, 12000));
    for (int n = past ? rng_.between(1, 3) : rng_.between(0, 1); n > 0; --n) {
        const std::int64_t v = cents(600, 6500);
        // Payments are skipped when they would take the forecast balance to 2500000 cents or
        // below; the same floor guards the cheque and TED debits below.
        if (bal_[CtBradesco] - v > 2500000)
            add(CtBradesco, d, TpBoleto, QStringLiteral("PAGTO %1").arg(rng_.pick(suppliers())), QLatin1Char('D'), v);
    }
    if (past && rng_.chance(30)) {
        const std::int64_t v = cents(300, 3500);
        if (bal_[CtBradesco] - v > 2500000)
            add(CtBradesco, d, TpCheque,
                QStringLiteral("CHEQUE %1 - %2").arg(proximoCheque_++, 6, 10, QLatin1Char('0')).arg(rng_.pick(suppliers())),
                QLatin1Char('D'), v, rng_.between(1, 4));
    }
    if (past && rng_.chance(20)) {
        const std::int64_t v = cents(1000, 9000);
        if (bal_[CtBradesco] - v > 2500000)
            add(CtBradesco, d, TpDocTed, QStringLiteral("TED - %1").arg(rng_.pick(suppliers())), QLatin1Char('D'), v);
    }
    if (past && rng_.chance(2))
        add(CtBradesco, d, TpJuros, QStringLiteral("JUROS PAGTO EM ATRASO - %1").arg(rng_.pick(suppliers())),
            QLatin1Char('D'), cents(8, 95));

    // collection account at Itaú, swept into the principal account on Fridays
    if (rng_.chance(past ? 80 : 40))
        add(CtItau, d, TpCobranca, cobranca.arg(rng_.pick(customers())), QLatin1Char('C'), cents(700, 4200));
    // The Friday sweep keeps 500000 cents plus whatever lies below a multiple of 10000. Example: a
    // balance of 1234567 sends 730000 and leaves 504567.
    if (past && d.dayOfWeek() == 5 && bal_[CtItau] > 600000)
        transfer(CtItau, CtBradesco, d, QStringLiteral("TRANSF. ITAÚ P/ BRADESCO"), (bal_[CtItau] - 500000) / 10000 * 10000);

    // the old cooperative account: some collection until it is closed
    if (active(CtSicoob, d)) {
        if (rng_.chance(40))
            add(CtSicoob, d, TpCobranca, cobranca.arg(rng_.pick(customers())), QLatin1Char('C'), cents(500, 3000));
        if (firstBusinessOfMonth(d))
            add(CtSicoob, d, TpTarifa, QStringLiteral("TARIFA MANUTENÇÃO DE CONTA"), QLatin1Char('D'), 3990);
        // On the last business day on or before the closing date, the whole forecast balance moves
        // to the principal account, leaving zero.
        if (nextBusiness(d.addDays(1)) > acct(CtSicoob).lastDay && bal_[CtSicoob] > 0)
            transfer(CtSicoob, CtBradesco, d, QStringLiteral("ENCERRAMENTO CONTA - TRANSF. BRADESCO"), bal_[CtSicoob]);
    }

    // payments account at Santander, funded at the start of each month
    if (firstBusinessOfMonth(d) && bal_[CtSantander] < 3500000)
        transfer(CtBradesco, CtSantander, d, QStringLiteral("TRANSF. BRADESCO P/ SANTANDER"),
                 (3500000 - bal_[CtSantander] + 99999) / 100000 * 100000);
    if (rng_.chance(past ? 35 : 15)) {
        const std::int64_t v = cents(1000, 6000);
        if (bal_[CtSantander] - v > 1000000)  // keeps what the month's fixed debits need
            add(CtSantander, d, TpBoleto, QStringLiteral("PAGTO %1").arg(rng_.pick(suppliers())), QLatin1Char('D'), v);
    }

    // the cash box: counter sales, petty expenses, deposits in the bank, top-ups
    if (past) {
        // A cash balance under 200000 cents gets a fixed top-up of 200000.
        if (bal_[CtCasa] < 200000)
            transfer(CtBradesco, CtCasa, d, QStringLiteral("SUPRIMENTO DE CAIXA"), 200000);
        for (int n = rng_.between(1, 2); n > 0; --n)
            add(CtCasa, d, TpDeposito, QStringLiteral("VENDAS À VISTA - BALCÃO"), QLatin1Char('C'), cents(150, 1400));
        for (int n = rng_.between(0, 2); n > 0; --n)
            add(CtCasa, d, TpDespesas, rng_.pick(pettyExpenses()), QLatin1Char('D'), cents(15, 320));
        // The Friday deposit leaves 250000 cents plus whatever lies below a multiple of 10000.
        if (d.dayOfWeek() == 5 && bal_[CtCasa] > 500000)
            transfer(CtCasa, CtBradesco, d, QStringLiteral("DEPÓSITO DO CAIXA NO BRADESCO"),
                     (bal_[CtCasa] - 250000) / 10000 * 10000);
    }

    // savings: what is left over at the end of the month goes in, a shortfall comes out
    if (past && active(CtPoupanca, d)) {
        // At month end a balance over 16000000 sends down to about 12000000, in steps of 100000;
        // 17345678 sends 5300000. On any other day a balance under 4000000 redeems 2000000 while
        // savings hold more than that.
        if (lastBusinessOfMonth(d) && bal_[CtBradesco] > 16000000)
            transfer(CtBradesco, CtPoupanca, d, QStringLiteral("APLICAÇÃO POUPANÇA CEF"),
                     (bal_[CtBradesco] - 12000000) / 100000 * 100000, TpAplicacao);
        else if (bal_[CtBradesco] < 4000000 && bal_[CtPoupanca] > 2000000)
            transfer(CtPoupanca, CtBradesco, d, QStringLiteral("RESGATE POUPANÇA CEF"), 2000000, TpAplicacao);
    }
}

Movements Generator::run(const QList<StandardEntry>& standard, int tpSaldoInicial) {
    Movements m;
    // each account opens with its zero-valued "SALDO INICIAL" row on 1 January of its first year
    for (const Account& a : accts_) {
        Entry e;
        e.ctreduz = a.ctreduz;
        // The row is dated 1 January of the first year even when firstDay is later. It goes
        // straight into out_, so add's active and amount checks do not apply to it.
        e.data = QDate(a.firstDay.year(), 1, 1);
        e.tpdocum = tpSaldoInicial;
        e.historico = QStringLiteral("SALDO INICIAL");
        e.dc = QLatin1Char('C');
        e.baixado = true;
        e.dtBaixa = e.data;
        out_.append(e);
    }
    // Cheques come before the day loop because they fill scheduled_, which day() reads.
    cheques(m.cheques);

    // the recurring entries fall on their day, or on the next working day
    for (QDate month(p_.first.year(), p_.first.month(), 1); month <= p_.last; month = month.addMonths(1)) {
        for (const StandardEntry& s : standard) {
            // The day is clamped to the month's length, so day 31 in a 30-day month becomes the
            // 30th, then moved to the next business day. A due date that lands after p_.last is
            // never posted.
            const QDate due = nextBusiness(QDate(month.year(), month.month(), std::min(s.dia, month.daysInMonth())));
            std::int64_t v = s.cents;
            // The energy amount is scaled by 85 to 118 percent, and the integer division
            // truncates.
            if (s.tpdocum == TpEnergia) v = v * rng_.between(85, 118) / 100;  // the bill changes every month
            scheduled_.insert(due, {s.ctreduz, s.tpdocum, s.historico, s.dc, v, 0});
        }
    }
    // Every calendar date is visited, weekends included, so the savings interest on a 1st that is
    // not a business day is still posted.
    for (QDate d = p_.first; d <= p_.last; d = d.addDays(1)) day(d);

    // statement order: date, then document number, which counts the entries of the
    // account on that day in the order they were made
    std::stable_sort(out_.begin(), out_.end(), [](const Entry& a, const Entry& b) {
        // The stable sort by date and then account keeps the order of generation within one
        // account and day.
        return a.data != b.data ? a.data < b.data : a.ctreduz < b.ctreduz;
    });
    QHash<QPair<int, QDate>, int> docs;
    // Document numbers restart at 1 for each account and date; three entries of one account on one
    // date get 1, 2 and 3.
    for (Entry& e : out_) e.documento = ++docs[qMakePair(e.ctreduz, e.data)];
    m.entries = out_;
    return m;
}

} // namespace

Movements movements(const Period& p, const QList<Account>& accts, const QList<StandardEntry>& standard,
                    const QSet<QDate>& holidays, int tpSaldoInicial) {
    // The Generator lives only for this call, so the references it holds to the arguments stay
    // valid.
    Generator g(p, accts, holidays);
    return g.run(standard, tpSaldoInicial);
}

} // namespace admin::demo

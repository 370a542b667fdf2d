/*
 * Writes the demo company into a database fresh from the schema scripts, all within one
 * transaction. It inserts the company record, banks and accounts, document types with their
 * history texts, standard entries and holidays, then the statement entries and cheques produced by
 * movements(). After that it runs the balance procedure for each account and sets each key
 * generator to the highest key used. The returned summary is counted from the in-memory lists
 * after the commit. The CPF and CNPJ check-digit helpers used for the company record are here too.
 */
#include "admin/DemoData.h"
#include "admin/DemoMovements.h"
#include "masterdata/EmpresaModelo.h"
#include "platform/data/Money.h"
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <iterator>
#include <vector>

namespace admin {

using namespace demo;

namespace {

// Amounts travel as integer cents wrapped in data::Money, never as floating point.
QVariant money(std::int64_t cents) { return QVariant::fromValue(data::Money::fromCents(cents)); }
// An invalid date becomes a null QVariant, so the column is written as NULL; an open entry, for
// example, has no settle date.
QVariant date(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant text(const char* s) { return QString::fromUtf8(s); }

// Modulo-11 check digit over the first weights.size() characters of digits. A remainder below 2
// gives 0, otherwise 11 minus the remainder. Example: digits "12" with weights {2,3} give 1*2+2*3
// = 8, remainder 8, check digit 3. digits must be at least as long as weights.
int checkDigit(const QString& digits, const QList<int>& weights) {
    int sum = 0;
    for (int i = 0; i < weights.size(); ++i) sum += digits.at(i).digitValue() * weights.at(i);
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The fixed NUMERO1 of 1 makes this the company row. COD_BANCO, COD_AGENCIA and COD_CTREDUZ match
// the principal account that insertAccounts writes.
void insertCompany(data::Connection& c) {
    c.execute(QStringLiteral(
                  "INSERT INTO PARAMETROS (NUMERO1, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, CEP, CPF, CNPJ, "
                  "INSCR_EST, FONE1, FONE2, CELULAR, E_MAIL, COD_BANCO, COD_AGENCIA, COD_CTREDUZ, PASTA_CONECTA, "
                  "TROCA_CHQ, TROCA_PERC, TROCA_DIAS, LANCA_CHQ_EXTRATO, SERVEMAIL_NOMEREMET, SERVEMAIL_EMAIL, "
                  "SERVEMAIL_USERNAME, SERVEMAIL_SENHA, SERVEMAIL_SMTP, SERVEMAIL_PORTA, EMAIL_TEXTO, RODAPE_EXTR) "
                  "VALUES (1, :RAZAOSOC, :FANTASIA, :ENDERECO, :BAIRRO, :CIDADE, :UF, :CEP, :CPF, :CNPJ, :INSCR_EST, "
                  ":FONE1, :FONE2, :CELULAR, :E_MAIL, :COD_BANCO, :COD_AGENCIA, :COD_CTREDUZ, :PASTA_CONECTA, "
                  ":TROCA_CHQ, :TROCA_PERC, :TROCA_DIAS, :LANCA_CHQ_EXTRATO, :SERVEMAIL_NOMEREMET, :SERVEMAIL_EMAIL, "
                  ":SERVEMAIL_USERNAME, :SERVEMAIL_SENHA, :SERVEMAIL_SMTP, :SERVEMAIL_PORTA, :EMAIL_TEXTO, :RODAPE_EXTR)"),
              {
                  {"RAZAOSOC", text("VALE DO JATOBÁ COMÉRCIO DE ALIMENTOS LTDA")},
                  {"FANTASIA", text("VALE DO JATOBÁ")},
                  {"ENDERECO", text("RUA DAS PALMEIRAS, 1250")},
                  {"BAIRRO", text("JARDIM AMÉRICA")},
                  {"CIDADE", text("CAMPINAS")},
                  {"UF", text("SP")},
                  {"CEP", text("13025320")},
                  {"CPF", cpfWithCheckDigits(QStringLiteral("318476290"))},
                  {"CNPJ", QString::fromLatin1(empresa::cnpjModelo)},
                  {"INSCR_EST", text("244521987110")},
                  {"FONE1", text("1932345678")},
                  {"FONE2", text("1932345679")},
                  {"CELULAR", text("19991234567")},
                  {"E_MAIL", text("contato@exemplo.com.br")},
                  {"COD_BANCO", 237},
                  {"COD_AGENCIA", 1234},
                  {"COD_CTREDUZ", int(CtBradesco)},
                  {"PASTA_CONECTA", QString()},
                  {"TROCA_CHQ", text("S")},
                  {"TROCA_PERC", money(350)},
                  {"TROCA_DIAS", 30},
                  {"LANCA_CHQ_EXTRATO", text("S")},
                  {"SERVEMAIL_NOMEREMET", text("Vale do Jatobá - Financeiro")},
                  {"SERVEMAIL_EMAIL", text("financeiro@exemplo.com.br")},
                  {"SERVEMAIL_USERNAME", text("financeiro@exemplo.com.br")},
                  {"SERVEMAIL_SENHA", text("senha-de-exemplo")},
                  {"SERVEMAIL_SMTP", text("smtp.exemplo.com.br")},
                  {"SERVEMAIL_PORTA", 465},
                  {"EMAIL_TEXTO", text("Prezado(a),\n\n"
                                       "Segue em anexo o extrato da conta no período solicitado.\n\n"
                                       "Em caso de dúvida, fale com o nosso financeiro pelo telefone (19) 3234-5678.\n\n"
                                       "Atenciosamente,\nDepartamento Financeiro\nVale do Jatobá")},
                  {"RODAPE_EXTR", text("Extrato para simples conferência. Os saldos consideram os lançamentos "
                                       "registrados até a data de emissão.")},
              });
}

void insertAccounts(data::Connection& c, const QList<Account>& accts) {
    // A bank code shared by several accounts gets one BANCOS row, named after the first account
    // that has it.
    QSet<int> banks;
    for (const Account& a : accts) {
        if (banks.contains(a.banco)) continue;
        banks.insert(a.banco);
        c.execute(QStringLiteral("INSERT INTO BANCOS (COD_BANCO, NOME) VALUES (:COD_BANCO, :NOME)"),
                  {{"COD_BANCO", a.banco}, {"NOME", a.nomeBanco}});
    }
    // Every balance and counter column starts at zero and only SALDO_INICIAL carries the account's
    // opening amount; fillDemo has the database compute the balances later. An empty e-mail list
    // is written as NULL.
    for (const Account& a : accts) {
        c.execute(QStringLiteral(
                      "INSERT INTO AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME_BANAGE, NOME_BANCO, NOME, CIDADE, "
                      "NUMCONTACORR, SALDO_INICIAL, SALDO_PREV, SALDO_REAL, SALDOINICIALEXTR, ULPAGEXTR, ULPAGEXTRTEMP, "
                      "ULPAGDIARIO, ULTPAGRAZAO, SEQ_DOCUM, NUMLANCAM, CC_ATIVA, EMAIL) "
                      "VALUES (:COD_BANCO, :COD_AGENCIA, :COD_CTREDUZ, :NOME_BANAGE, :NOME_BANCO, :NOME, :CIDADE, "
                      ":NUMCONTACORR, :SALDO_INICIAL, 0, 0, 0, 0, 0, 0, 0, 0, 0, :CC_ATIVA, :EMAIL)"),
                  {{"COD_BANCO", a.banco},
                   {"COD_AGENCIA", a.agencia},
                   {"COD_CTREDUZ", a.ctreduz},
                   {"NOME_BANAGE", a.nomeBanAge()},
                   {"NOME_BANCO", a.nomeBanco},
                   {"NOME", a.nome},
                   {"CIDADE", a.cidade},
                   {"NUMCONTACORR", a.numConta},
                   {"SALDO_INICIAL", money(a.saldoInicial)},
                   {"CC_ATIVA", a.ativa ? QStringLiteral("S") : QStringLiteral("N")},
                   {"EMAIL", a.email.isEmpty() ? QVariant() : QVariant(a.email)}});
    }
}

// One document type row: dc is written to TIPO_DC, historicos are written as active history texts
// and inativos as inactive ones.
struct DocType {
    int cod;
    const char* descricao;
    char dc;
    std::vector<const char*> historicos;
    std::vector<const char*> inativos;  // offered no more
};

// the document types and, for each, its standard history texts
const DocType kDocTypes[] = {
    {TpCheque, "CHEQUE", 'D', {"CHEQUE COMPENSADO", "CHEQUE DEVOLVIDO", "CHEQUE PAGO A FORNECEDOR"}, {}},
    {TpDeposito, "DEPÓSITO", 'C', {"DEPÓSITO EM DINHEIRO", "DEPÓSITO DE CHEQUES", "VENDAS À VISTA - BALCÃO"}, {}},
    {TpTarifa, "TARIFA BANCÁRIA", 'D', {"TARIFA PACOTE DE SERVIÇOS", "TARIFA DE COBRANÇA", "TARIFA TED"},
     {"TARIFA EXTRATO AVULSO"}},
    {TpTransferencia, "TRANSFERÊNCIA", 'A', {"TRANSFERÊNCIA ENTRE CONTAS", "SUPRIMENTO DE CAIXA",
                                             "DEPÓSITO DO CAIXA NO BRADESCO"}, {}},
    {TpJuros, "JUROS", 'A', {"RENDIMENTO POUPANÇA", "JUROS PAGTO EM ATRASO", "JUROS CHEQUE ESPECIAL"}, {}},
    {TpDocTed, "DOC/TED", 'A', {"TED RECEBIDA", "TED ENVIADA"}, {"DOC ENVIADO"}},
    {TpBoleto, "BOLETO", 'D', {"PAGTO FORNECEDOR", "LEASING VEÍCULO DE ENTREGA", "SEGURO EMPRESARIAL"}, {}},
    {TpSalarios, "SALÁRIOS", 'D', {"FOLHA DE PAGAMENTO", "ADIANTAMENTO SALARIAL", "13º SALÁRIO", "FÉRIAS"}, {}},
    {TpImpostos, "IMPOSTOS", 'D', {"DAS - SIMPLES NACIONAL", "FGTS", "GPS - INSS", "IPTU"}, {}},
    {TpAluguel, "ALUGUEL", 'D', {"ALUGUEL GALPÃO RUA DAS PALMEIRAS", "CONDOMÍNIO"}, {}},
    {TpEnergia, "ENERGIA", 'D', {"CPFL - ENERGIA ELÉTRICA"}, {}},
    {TpTelefone, "TELEF./INTERNET", 'D', {"TELEFONE E INTERNET", "TELEFONIA MÓVEL"}, {}},
    {TpAplicacao, "APLICAÇÃO", 'A', {"APLICAÇÃO POUPANÇA CEF", "RESGATE POUPANÇA CEF"}, {}},
    {TpCobranca, "COBRANÇA", 'C', {"LIQUIDAÇÃO COBRANÇA", "PIX RECEBIDO DE CLIENTE"}, {}},
    {TpDespesas, "DESPESAS DIV.", 'D', {"MATERIAL DE LIMPEZA", "CAFÉ E LANCHES", "COMBUSTÍVEL", "CORREIOS",
                                        "VALE-TRANSPORTE FUNCIONÁRIOS"}, {}},
};

// returns the number of history texts written
int insertDocTypes(data::Connection& c) {
    const QString hist = QStringLiteral(
        "INSERT INTO HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO, ATIVO) VALUES (0, :COD_TPDOCUM, :HISTORICO, :ATIVO)");
    // Active and inactive texts are counted together. With the table above this gives 44, which
    // fillDemo stores in DemoSummary::histories.
    int histories = 0;
    for (const DocType& t : kDocTypes) {
        c.execute(QStringLiteral("INSERT INTO TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) VALUES (:COD, :DESCRICAO, :TIPO_DC)"),
                  {{"COD", t.cod}, {"DESCRICAO", text(t.descricao)}, {"TIPO_DC", QString(QLatin1Char(t.dc))}});
        for (const char* h : t.historicos) {
            c.execute(hist, {{"COD_TPDOCUM", t.cod}, {"HISTORICO", text(h)}, {"ATIVO", QStringLiteral("S")}});
            ++histories;
        }
        for (const char* h : t.inativos) {
            c.execute(hist, {{"COD_TPDOCUM", t.cod}, {"HISTORICO", text(h)}, {"ATIVO", QStringLiteral("N")}});
            ++histories;
        }
    }
    return histories;
}

void insertStandardEntries(data::Connection& c, const QList<StandardEntry>& list, const QList<Account>& accts) {
    for (const StandardEntry& s : list) {
        // Accounts are found by position, so ctreduz N must be element N-1, as accounts() builds
        // the list.
        const Account& a = accts.at(s.ctreduz - 1);
        c.execute(QStringLiteral(
                      "INSERT INTO LANC_PADRAO (SEQUENCIA, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, DIA, COD_TPDOCUM, "
                      "HISTORICO, TIPO_DC, VALOR) VALUES (0, :COD_CTREDUZ, :COD_BANCO, :COD_AGENCIA, :DIA, :COD_TPDOCUM, "
                      ":HISTORICO, :TIPO_DC, :VALOR)"),
                  {{"COD_CTREDUZ", a.ctreduz},
                   {"COD_BANCO", a.banco},
                   {"COD_AGENCIA", a.agencia},
                   {"DIA", s.dia},
                   {"COD_TPDOCUM", s.tpdocum},
                   {"HISTORICO", s.historico},
                   {"TIPO_DC", QString(s.dc)},
                   {"VALOR", money(s.cents)}});
    }
}

// entries is taken by value because it is sorted here. The sort is stable, so entries on one date
// keep the order given, which is the order their documento numbers follow.
void insertEntries(data::Connection& c, QList<Entry> entries, const QList<Account>& accts) {
    // keys follow the calendar, as if the entries had been typed day by day
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.data < b.data; });
    // SALDO_PREV and SALDO_REAL are written as 0; the balance procedure run later in fillDemo
    // fills them.
    const QString sql = QStringLiteral(
        "INSERT INTO EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, HISTORICO, "
        "TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) VALUES (0, :DATA, :DOCUMENTO, "
        ":COD_CTREDUZ, :COD_BANCO, :COD_AGENCIA, :COD_TPDOCUM, :HISTORICO, :TIPO_DC, :VALOR, 0, 0, :BAIXADO, :DT_BAIXA, 0)");
    for (const Entry& e : entries) {
        const Account& a = accts.at(e.ctreduz - 1);
        c.execute(sql, {{"DATA", e.data},
                        {"DOCUMENTO", e.documento},
                        {"COD_CTREDUZ", a.ctreduz},
                        {"COD_BANCO", a.banco},
                        {"COD_AGENCIA", a.agencia},
                        {"COD_TPDOCUM", e.tpdocum},
                        {"HISTORICO", e.historico},
                        {"TIPO_DC", QString(e.dc)},
                        {"VALOR", money(e.cents)},
                        {"BAIXADO", e.baixado ? QStringLiteral("S") : QStringLiteral("N")},
                        {"DT_BAIXA", date(e.dtBaixa)}});
    }
}

void insertCheques(data::Connection& c, const QList<Cheque>& cheques) {
    // TRANFMOVIM is fixed at 'N'; every other column comes from the Cheque.
    const QString sql = QStringLiteral(
        "INSERT INTO CHEQUES (SEQUENCIA, COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE, DT_RECEB, DT_PRE, SITUACAO, "
        "DT_BAIXA, NOME, FONE, VALOR, TIPO_DEP_REP, DEP_BANCO, DEP_AGENCIA, REPASSE, TRANFMOVIM, DEVOLVIDO, "
        "REAPRESENTADO1, REAPRESENTADO2, DEV_SITUACAO) VALUES (0, :COD_BANCO, :COD_AGENCIA, :CONTACORR, :NUMCHEQUE, "
        ":DT_RECEB, :DT_PRE, :SITUACAO, :DT_BAIXA, :NOME, :FONE, :VALOR, :TIPO_DEP_REP, :DEP_BANCO, :DEP_AGENCIA, "
        ":REPASSE, 'N', :DEVOLVIDO, :REAPRESENTADO1, :REAPRESENTADO2, :DEV_SITUACAO)");
    for (const Cheque& q : cheques) {
        c.execute(sql, {{"COD_BANCO", q.banco},
                        {"COD_AGENCIA", q.agencia},
                        {"CONTACORR", q.conta},
                        {"NUMCHEQUE", q.numero},
                        {"DT_RECEB", q.receb},
                        {"DT_PRE", q.pre},
                        {"SITUACAO", QString(q.situacao)},
                        {"DT_BAIXA", date(q.baixa)},
                        {"NOME", q.nome},
                        {"FONE", q.fone},
                        {"VALOR", money(q.cents)},
                        {"TIPO_DEP_REP", QString(q.tipoDepRep)},
                        {"DEP_BANCO", q.depBanco},
                        {"DEP_AGENCIA", q.depAgencia},
                        {"REPASSE", q.repasse},
                        {"DEVOLVIDO", QString(q.devolvido)},
                        {"REAPRESENTADO1", QString(q.reapr1)},
                        {"REAPRESENTADO2", QString(q.reapr2)},
                        {"DEV_SITUACAO", QString(q.devSituacao)}});
    }
}

} // namespace

QString cnpjWithCheckDigits(const QString& base12) {
    QString s = base12;
    // First check digit over the 12 base digits, second over those 13. Example "123456780001": the
    // weighted sum is 222, remainder 2, digit 9; then the sum is 237, remainder 6, digit 5, giving
    // "12345678000195".
    s += QString::number(checkDigit(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    s += QString::number(checkDigit(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

QString cpfWithCheckDigits(const QString& base9) {
    QString s = base9;
    // The first digit uses weights 10 down to 2 over the nine base digits; the second uses 11 down
    // to 2 over those nine plus the first check digit.
    s += QString::number(checkDigit(s, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    s += QString::number(checkDigit(s, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

DemoSummary fillDemo(data::Connection& c, const QDate& today) {
    // The period runs from the first of a month eighteen months before its end to one month after
    // today.
    const Period period = periodFor(today);
    const QList<Account> accts = accounts(period);
    const QList<StandardEntry> standard = standardEntries();
    int firstYear = period.first.year();
    // Holidays are made from the earliest year any account starts in through the period's last
    // year, so every generated date can be checked.
    for (const Account& a : accts) firstYear = std::min(firstYear, a.firstDay.year());
    const QList<Holiday> holidays = nationalHolidays(firstYear, period.last.year());
    QSet<QDate> holidayDates;
    for (const Holiday& h : holidays) holidayDates.insert(h.data);

    DemoSummary sum;
    // Every insert below runs inside t, and t.commit() is the last database step.
    data::Transaction t(c);
    insertCompany(c);
    insertAccounts(c, accts);
    sum.histories = insertDocTypes(c);
    insertStandardEntries(c, standard, accts);
    for (const Holiday& h : holidays)
        c.execute(QStringLiteral("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES (:DATA, :DESCRICAO)"),
                  {{"DATA", h.data}, {"DESCRICAO", h.descricao}});

    // the opening rows get the document type the statement window would give them
    const int tpSaldoInicial =
        c.scalar(QStringLiteral("select first 1 COD_TPDOCUM from TP_DOCUM Where ((upper(DESCRICAO) like '%APL%')"
                                " or (upper(DESCRICAO) like '%JUR%') or (upper(DESCRICAO) like '%SAL%')"
                                " or (upper(DESCRICAO) like '%DEP%')) order By DESCRICAO"))
            .toInt();
    // tpSaldoInicial comes from the query above: the first, by description, of the types whose
    // description contains APL, JUR, SAL or DEP. With the types inserted here APLICAÇÃO sorts
    // first. movements() gives this type to each opening row.
    const Movements mv = movements(period, accts, standard, holidayDates, tpSaldoInicial);
    insertEntries(c, mv.entries, accts);
    insertCheques(c, mv.cheques);

    // The balance procedure runs for each bank and agency pair only after every entry is in, so
    // the stored balances are derived from the rows just inserted.
    for (const Account& a : accts)
        c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOSTOTAL(:E_BAN, :E_AGE)"),
                  {{"E_BAN", a.banco}, {"E_AGE", a.agencia}});
    // Each statement moves its generator by MAX(key) minus the generator's current value (GEN_ID
    // with 0 only reads it). This sets the generator to the highest key in its table, so later
    // inserts get keys after the demo rows.
    for (const char* resync : {
             "SELECT GEN_ID(GEN_BANCOS, (SELECT MAX(COD_BANCO) FROM BANCOS) -GEN_ID(GEN_BANCOS,0)) FROM RDB$DATABASE",
             "SELECT GEN_ID(GEN_EXTRATO, (SELECT MAX(Sequencia) FROM EXTRATO) -GEN_ID(GEN_EXTRATO,0)) FROM RDB$DATABASE",
             "SELECT GEN_ID(GEN_Historicos, (SELECT MAX(Sequencia) FROM Historicos) -GEN_ID(GEN_Historicos,0)) FROM RDB$DATABASE",
             "SELECT GEN_ID(GEN_LANC_PADRAO, (SELECT MAX(Sequencia) FROM LANC_PADRAO) -GEN_ID(GEN_LANC_PADRAO,0)) FROM RDB$DATABASE",
             "SELECT GEN_ID(GEN_CHEQUES, (SELECT MAX(Sequencia) FROM CHEQUES) -GEN_ID(GEN_CHEQUES,0)) FROM RDB$DATABASE",
         })
        c.scalar(QString::fromLatin1(resync));
    t.commit();

    // These counts come from the in-memory lists, not from queries.
    QSet<int> banks;
    for (const Account& a : accts) banks.insert(a.banco);
    sum.banks = int(banks.size());
    sum.accounts = int(accts.size());
    // std::size of kDocTypes counts the table's 15 document types.
    sum.documentTypes = int(std::size(kDocTypes));
    sum.standardEntries = int(standard.size());
    sum.holidays = int(holidays.size());
    sum.entries = int(mv.entries.size());
    for (const Entry& e : mv.entries) {
        if (!e.baixado) ++sum.openEntries;
        // The earliest entry is always an opening row, because those are dated 1 January of an
        // account's first year.
        if (!sum.first.isValid() || e.data < sum.first) sum.first = e.data;
        if (!sum.last.isValid() || e.data > sum.last) sum.last = e.data;
    }
    sum.cheques = int(mv.cheques.size());
    return sum;
}

} // namespace admin

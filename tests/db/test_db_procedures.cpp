// Report procedures, the movement summary, history generation, cheque figures
// and entry counts, on one small ledger.
#include "DbHelpers.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace dbt;

namespace {

// Shorthand used to compare text columns with QString expectations.
QString s(const QVariant& v) { return v.toString(); }

// Ledger fixture: four accounts over three banks. a holds a February, three March and an April
// entry; b has one March deposit; closed is inactive but has a March deposit; casa has no entries
// at all.
class Ledger : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    Account a, b, closed, casa;

    // Banks come before accounts because addAccount copies their names, and types come before the
    // reports that print their DESCRICAO.
    void SetUp() override {
        addBank(c, 1, QStringLiteral("CAIXA"));
        addBank(c, 237, QStringLiteral("BRADESCO"));
        addBank(c, 341, QStringLiteral("ITAU"));
        // Type 1 is a credit type, and types 2 and 5 are debit types.
        addType(c, 1, QStringLiteral("DEPOSITO"), "C");
        addType(c, 2, QStringLiteral("TARIFA"), "D");
        addType(c, 5, QStringLiteral("CHEQUE"), "D");
        // Types 1 and 2 get accounting codes 1.1 and 2.2, shown in cents as 110 and 220; type 5
        // keeps none, which the detail report shows as -1.
        c.execute(QStringLiteral("update TP_DOCUM set COD_CONTACONTAB = COD_TPDOCUM * 1.1 where COD_TPDOCUM < 5"));
        a = addAccount(c, 237, 1234, 1, QStringLiteral("Centro"), 100000);
        // Account a's accounting code 11.5 appears as 1150 cents in the document type detail.
        c.execute(QStringLiteral("update AGENCIAS set COD_CONTACONTAB = 11.5 where COD_CTREDUZ = 1"));
        b = addAccount(c, 341, 10, 2, QStringLiteral("Sul"), 0);
        closed = addAccount(c, 341, 20, 3, QStringLiteral("Velha"), 0, /*ativa=*/false);
        casa = addAccount(c, 1, 1, 4, QStringLiteral("Casa"), 0);

        // After this credit, a's balance before March is 100000 + 20000 = 120000, which is the
        // INIPREV the March reports expect.
        addEntry(c, a, {d(2024, 2, 28), 1, "C", 20000, true, 1});  // before March
        // Open debit: it lowers the forecast balance only, e.g. 130000 to 127000 on the 1st while
        // the real balance stays 130000.
        addEntry(c, a, {d(2024, 3, 1), 2, "D", 3000, false, 2});
        addEntry(c, a, {d(2024, 3, 1), 1, "C", 10000, true, 1});
        addEntry(c, a, {d(2024, 3, 15), 1, "D", 5000, true, 5});
        addEntry(c, a, {d(2024, 4, 1), 1, "C", 100, true, 1});     // after March
        addEntry(c, b, {d(2024, 3, 10), 1, "C", 7000, true, 1});
        addEntry(c, closed, {d(2024, 3, 5), 1, "C", 99900, true, 1});
        // Stored balances are computed for every account with entries; casa has none, so it is
        // skipped.
        for (const Account& x : {a, b, closed}) calSaldosTotal(c, x);
    }
};

} // namespace

TEST_F(Ledger, StatementReportRowsBalancesAndTotals) {
    // The last parameter is the selection letter that the loop below varies.
    const QString sql = QStringLiteral("select * from P_RELEXTR01(:Ban,:Age,:Dti,:DtF,:Tp)");
    QVariantMap p{{"Ban", 237}, {"Age", 1234}, {"Dti", d(2024, 3, 1)}, {"DtF", d(2024, 3, 31)}, {"Tp", "T"}};
    const auto rows = rowsOf(c, sql, p);
    // Only the three March entries of a fall inside the period; the February and April ones fall
    // outside it.
    ASSERT_EQ(rows.size(), 3u);
    // Credit and debit are split per row, and only one of them is non-zero, so VALOR equals their
    // sum.
    struct Want { QDate data; int doc; const char* desc; const char* dc; std::int64_t cred, deb, prev, real; const char* bx; };
    const Want want[] = {
        {d(2024, 3, 1), 1, "DEPOSITO", "C", 10000, 0, 130000, 130000, "S"},
        {d(2024, 3, 1), 2, "TARIFA", "D", 0, 3000, 127000, 130000, "N"},
        {d(2024, 3, 15), 1, "CHEQUE", "D", 0, 5000, 122000, 125000, "S"},
    };
    std::int64_t credits = 0, debits = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[i];
        const Want& w = want[i];
        // The expected values fit bank * 100000 + branch: 237 * 100000 + 1234 = 23701234, and
        // likewise 34100010 for 341/10.
        EXPECT_EQ(r.value("BANCAGEN").toInt(), 23701234);
        EXPECT_EQ(r.value("BANCO").toInt(), 237);
        EXPECT_EQ(s(r.value("BANCONOME")), QStringLiteral("BRADESCO"));
        EXPECT_EQ(r.value("AGENCIA").toInt(), 1234);
        EXPECT_EQ(s(r.value("AGENCIANOME")), QStringLiteral("Centro"));
        EXPECT_EQ(r.value("DATA").toDate(), w.data);
        EXPECT_EQ(r.value("DOCUMENTO").toInt(), w.doc);
        // 120000 is the opening 100000 plus the February credit of 20000.
        EXPECT_EQ(cents(r.value("INIPREV")), 120000) << "balance before the period";
        EXPECT_EQ(cents(r.value("INIREAL")), 120000);
        EXPECT_EQ(s(r.value("DESCRICAO")), QLatin1String(w.desc));
        EXPECT_EQ(s(r.value("DC")), QLatin1String(w.dc));
        EXPECT_EQ(cents(r.value("VALOR")), w.cred + w.deb);
        EXPECT_EQ(cents(r.value("CREDITO")), w.cred);
        EXPECT_EQ(cents(r.value("DEBITO")), w.deb);
        EXPECT_EQ(cents(r.value("SALPREV")), w.prev);
        EXPECT_EQ(cents(r.value("SALREAL")), w.real);
        EXPECT_EQ(s(r.value("BAIXADO")), QLatin1String(w.bx));
        // addEntry sets DT_BAIXA to the entry's date only when it is settled, so open rows expect
        // a null date.
        EXPECT_EQ(r.value("DTBAIXA").toDate(), *w.bx == 'S' ? w.data : QDate());
        credits += cents(r.value("CREDITO"));
        debits += cents(r.value("DEBITO"));
    }
    EXPECT_EQ(credits, 10000);
    // The two March debits: 3000 open plus 5000 settled.
    EXPECT_EQ(debits, 8000);

    // the selection letter: all, settled, open, credits, debits
    for (const auto& [tp, n] : std::vector<std::pair<const char*, size_t>>{
             {"T", 3}, {"B", 2}, {"A", 1}, {"C", 1}, {"D", 2}}) {
        // Expected counts: T gives all 3 rows, B the 2 settled ones, A the 1 open debit, C the 1
        // credit and D the 2 debits.
        p["Tp"] = tp;
        EXPECT_EQ(rowsOf(c, sql, p).size(), n) << tp;
    }
    // a period without entries returns nothing; one starting before every entry opens at SALDO_INICIAL
    p["Tp"] = "T";
    p["Dti"] = d(2024, 5, 1);
    p["DtF"] = d(2024, 5, 31);
    // a has no entries in May, and no opening row is produced either.
    EXPECT_TRUE(rowsOf(c, sql, p).empty());
    p["Dti"] = d(2024, 1, 1);
    EXPECT_EQ(cents(rowsOf(c, sql, {{"Ban", 237}, {"Age", 1234}, {"Dti", d(2024, 1, 1)}, {"DtF", d(2024, 12, 31)}, {"Tp", "T"}})
                        .front()
                        .value("INIPREV")),
              100000);
}

TEST_F(Ledger, StatementByAccountsCoversTheActiveAccountsOfTheRange) {
    const QString sql = QStringLiteral("select * from P_RELEXTRATOCONTAS(:BanI,:AgeI,:BanF,:AgeF,:DtI,:DtF) "
                                       "Order By bancagen,Data,documento,Sequencia");
    // Collects each BANCAGEN once, in order of appearance; this relies on the Order By bancagen in
    // sql, which keeps an account's rows together.
    auto accounts = [&](int banI, int ageI, int banF, int ageF) {
        QList<int> seen;
        for (const auto& r : rowsOf(c, sql, {{"BanI", banI}, {"AgeI", ageI}, {"BanF", banF}, {"AgeF", ageF},
                                             {"DtI", d(2024, 3, 1)}, {"DtF", d(2024, 3, 31)}}))
            if (seen.isEmpty() || seen.back() != r.value("BANCAGEN").toInt()) seen << r.value("BANCAGEN").toInt();
        return seen;
    };
    // 341/20 lies in the range but is inactive; 1/1 lies below it
    EXPECT_EQ(accounts(237, 1234, 341, 20), (QList<int>{23701234, 34100010}));
    // the range compares bank, then branch
    EXPECT_EQ(accounts(237, 1235, 341, 10), (QList<int>{34100010}));
    // casa (1/1) lies inside this range but has no entries, so no row for it appears.
    EXPECT_EQ(accounts(1, 0, 237, 1234), (QList<int>{23701234}));
    // A start above the end of the range selects nothing.
    EXPECT_TRUE(accounts(341, 10, 237, 1234).isEmpty());

    const auto rows = rowsOf(c, sql, {{"BanI", 237}, {"AgeI", 1234}, {"BanF", 237}, {"AgeF", 1234},
                                      {"DtI", d(2024, 3, 1)}, {"DtF", d(2024, 3, 31)}});
    // Only a is in range, giving its three March rows; the last closes at 122000 after starting
    // from 120000.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(cents(rows.back().value("SALPREV")), 122000);
    EXPECT_EQ(cents(rows.back().value("INIPREV")), 120000);
}

TEST_F(Ledger, DocumentTypeReports) {
    // The period covers February and March, and types 1 through 5.
    QVariantMap p{{"Ban", 237}, {"Age", 1234}, {"Dti", d(2024, 2, 1)}, {"DtF", d(2024, 3, 31)}, {"TdI", 1}, {"TdF", 5}};
    // detail: the rows of one type together, SALDO = credit - debit, accounting-plan codes
    QStringList got;
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RelTTDoc(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), p))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(r.value("TDOC").toInt())
                   .arg(r.value("DATA").toDate().toString(Qt::ISODate))
                   .arg(cents(r.value("CREDITO")))
                   .arg(cents(r.value("DEBITO")))
                   .arg(cents(r.value("SALDO")))
                   .arg(r.value("AGE_CCONTABIL").isNull() ? -1 : cents(r.value("AGE_CCONTABIL")))
                   .arg(r.value("TDOC_CCONTABIL").isNull() ? -1 : cents(r.value("TDOC_CCONTABIL")));
    // In the detail, SALDO is each row's own credit minus debit (20000, then 10000), not a running
    // total; type 5 has no accounting code, hence -1.
    EXPECT_EQ(got, (QStringList{"1 2024-02-28 20000 0 20000 1150 110", "1 2024-03-01 10000 0 10000 1150 110",
                                "2 2024-03-01 0 3000 -3000 1150 220", "5 2024-03-15 0 5000 -5000 1150 -1"}));

    // totals per type
    got.clear();
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RelTTDocR(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), p))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(r.value("BANCAGEN").toInt())
                   .arg(r.value("TDOC").toInt())
                   .arg(s(r.value("DESCRICAO")))
                   .arg(cents(r.value("CREDITO")))
                   .arg(cents(r.value("DEBITO")))
                   .arg(cents(r.value("SALDO")));
    // Type 1 totals 20000 + 10000 = 30000 over February and March for account a.
    EXPECT_EQ(got, (QStringList{"23701234 1 DEPOSITO 30000 0 30000", "23701234 2 TARIFA 0 3000 -3000",
                                "23701234 5 CHEQUE 0 5000 -5000"}));
    p["TdI"] = 2;
    // With types 2 to 5 only, the TARIFA and CHEQUE rows remain.
    EXPECT_EQ(rowsOf(c, QStringLiteral("select * from P_RelTTDoc(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), p).size(), 2u);
    p["TdI"] = 6;
    EXPECT_TRUE(rowsOf(c, QStringLiteral("select * from P_RelTTDocR(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), p).empty())
        << "a first type above the last selects nothing";

    // over a range of accounts: active ones only (the inactive 341/20 has a deposit in March)
    got.clear();
    // The range 237/1234 to 341/99 also covers 341/20, but only active accounts count: type 1 is
    // a's 10000 plus b's 7000 = 17000, without closed's 99900.
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RELRTDOC(:Ban,:Age,:BanF,:AgeF,:Dti,:DtF,:TdI,:TdF) Order By TDoc"),
                                {{"Ban", 237}, {"Age", 1234}, {"BanF", 341}, {"AgeF", 99}, {"Dti", d(2024, 3, 1)},
                                 {"DtF", d(2024, 3, 31)}, {"TdI", 1}, {"TdF", 5}}))
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.value("TDOC").toInt())
                   .arg(s(r.value("DESCRICAO")))
                   .arg(cents(r.value("CREDITO")))
                   .arg(cents(r.value("DEBITO")))
                   .arg(cents(r.value("SALDO")));
    EXPECT_EQ(got, (QStringList{"1 DEPOSITO 17000 0 17000", "2 TARIFA 0 3000 -3000", "5 CHEQUE 0 5000 -5000"}));
}

namespace {
// computed and hand-typed summary rows, without their keys
QStringList summary(data::Connection& c) {
    QStringList out;
    // Sorting by TEMPORARIO first puts computed N rows before hand-typed S rows, which is the
    // order the expectations list.
    data::Query q(c, QStringLiteral("select COD_CTREDUZ, COD_BANCO, COD_AGENCIA, ANO_MES, COD_TPDOCUM, VALOR, TEMPORARIO "
                                    "from RESUMO order by TEMPORARIO, COD_CTREDUZ, ANO_MES, COD_TPDOCUM, VALOR"));
    // Each line reads account, bank/branch, month, type, cents and flag, e.g. 1 237/1234 2024/03 5
    // 1000 S.
    for (q.open(); !q.eof(); q.next())
        out << QStringLiteral("%1 %2/%3 %4 %5 %6 %7")
                   .arg(q.asInt("COD_CTREDUZ"))
                   .arg(q.asInt("COD_BANCO"))
                   .arg(q.asInt("COD_AGENCIA"))
                   .arg(q.asString("ANO_MES"))
                   .arg(q.asInt("COD_TPDOCUM"))
                   .arg(q.asMoney("VALOR").cents())
                   .arg(q.asString("TEMPORARIO"));
    return out;
}
} // namespace

TEST_F(Ledger, SummaryRefreshKeepsHandRowsAndIsRepeatable) {
    const QString ins = QStringLiteral("insert into RESUMO (SEQUENCIA, COD_TPDOCUM, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                                       "ANO_MES, VALOR, TEMPORARIO) values (0, :t, :r, :b, :a, :m, :v, :tmp)");
    // Hand-typed row, flagged S, for a's March cheques.
    c.execute(ins, {{"t", 5}, {"r", 1}, {"b", 237}, {"a", 1234}, {"m", "2024/03"}, {"v", money(1000)}, {"tmp", "S"}});
    // A computed N row for a type that a has no March entries of; the refresh is expected to
    // remove it.
    c.execute(ins, {{"t", 9}, {"r", 1}, {"b", 237}, {"a", 1234}, {"m", "2024/03"}, {"v", money(500)}, {"tmp", "N"}});  // stale
    c.execute(ins, {{"t", 1}, {"r", 1}, {"b", 237}, {"a", 1234}, {"m", "2023/12"}, {"v", money(700)}, {"tmp", "N"}});  // other month

    // The period runs from the 10th to the 20th, yet the March rows carry whole-month totals,
    // including a's open 3000 debit and the inactive account 3's 99900.
    const QStringList want = {
        "1 237/1234 2023/12 1 700 N",     // month outside the period: left alone
        "1 237/1234 2024/03 1 10000 N",   // the whole month, though the period starts on the 10th
        "1 237/1234 2024/03 2 3000 N",
        "1 237/1234 2024/03 5 5000 N",
        "2 341/10 2024/03 1 7000 N",
        "3 341/20 2024/03 1 99900 N",
        "1 237/1234 2024/03 5 1000 S",    // typed by hand: kept
    };
    // A second refresh over the same period must give exactly the same rows, with nothing doubled.
    for (int run = 0; run < 2; ++run) {
        c.execute(QStringLiteral("execute procedure P_RESUMOATUAL(:EDTI, :EDTF)"),
                  {{"EDTI", d(2024, 3, 10)}, {"EDTF", d(2024, 3, 20)}});
        EXPECT_EQ(summary(c), want) << "run " << run + 1;
    }

    // an entry removed from the statement disappears from the summary at the next refresh
    c.execute(QStringLiteral("delete from EXTRATO where COD_CTREDUZ = 2"));
    // The period is a single day, yet it is enough to rebuild the whole of March, dropping b's
    // now-deleted deposit.
    c.execute(QStringLiteral("execute procedure P_RESUMOATUAL(:EDTI, :EDTF)"), {{"EDTI", d(2024, 3, 1)}, {"EDTF", d(2024, 3, 1)}});
    EXPECT_FALSE(summary(c).contains(QStringLiteral("2 341/10 2024/03 1 7000 N")));

    // the summary report adds hand and computed rows of the same account, month and type
    QStringList got;
    // Accounts 1 to 4, type 5 only, for March.
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RELEVDESP(:RedIni,:RedFin,:Dti,:DtF,:TdI,:TdF)"),
                                {{"RedIni", 1}, {"RedFin", 4}, {"Dti", d(2024, 3, 1)}, {"DtF", d(2024, 3, 31)}, {"TdI", 5}, {"TdF", 5}}))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(r.value("COD_CTREDUZ").toInt())
                   .arg(r.value("BANCO").toInt())
                   .arg(r.value("AGENCIA").toInt())
                   .arg(s(r.value("ANOMES")))
                   .arg(r.value("TPDOCUM").toInt())
                   .arg(cents(r.value("VALOR")))
                   .arg(s(r.value("NBANC")) + QLatin1Char('/') + s(r.value("NAGEN")))
                   .arg(s(r.value("NOME_BANAGE")))
                   .arg(s(r.value("NTDOC")));
    // 6000 is the hand row's 1000 plus the computed 5000 cheque, merged into one line with the
    // bank, branch and type names.
    EXPECT_EQ(got, (QStringList{"1 237 1234 2024/03 5 6000 BRADESCO/Centro BRADESCO-Centro CHEQUE"}));

    // rows of one account together, months in order
    c.execute(QStringLiteral("execute procedure P_RESUMOATUAL(:EDTI, :EDTF)"), {{"EDTI", d(2024, 2, 1)}, {"EDTF", d(2024, 4, 30)}});
    got.clear();
    // After a refresh over February to April, the report runs from 15 February to 1 April and
    // still lists the whole February and April months, plus the inactive account 3; b's rows are
    // gone since its entries were deleted.
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RELEVDESP(:RedIni,:RedFin,:Dti,:DtF,:TdI,:TdF)"),
                                {{"RedIni", 1}, {"RedFin", 3}, {"Dti", d(2024, 2, 15)}, {"DtF", d(2024, 4, 1)}, {"TdI", 1}, {"TdF", 1}}))
        got << QStringLiteral("%1 %2 %3").arg(r.value("COD_CTREDUZ").toInt()).arg(s(r.value("ANOMES"))).arg(cents(r.value("VALOR")));
    EXPECT_EQ(got, (QStringList{"1 2024/02 20000", "1 2024/03 10000", "1 2024/04 100", "3 2024/03 99900"}));
}

// Accounts 1 to 3 and types 1 to 2, for February and March; the inactive account 3 is included.
TEST_F(Ledger, ExpenseDetailHasOneRowPerEntryGroupedByType) {
    QStringList got;
    for (const auto& r : rowsOf(c, QStringLiteral("select * from P_RELEVDESPDETALHE(:RedIni,:RedFin,:Dti,:DtF,:TdI,:TdF)"),
                                {{"RedIni", 1}, {"RedFin", 3}, {"Dti", d(2024, 2, 1)}, {"DtF", d(2024, 3, 31)}, {"TdI", 1}, {"TdF", 2}}))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(r.value("TPDOCUM").toInt())
                   .arg(s(r.value("NTDOC")))
                   .arg(r.value("COD_CTREDUZ").toInt())
                   .arg(s(r.value("ANOMES")))
                   .arg(r.value("DATA").toDate().toString(Qt::ISODate))
                   .arg(cents(r.value("VALOR")))
                   .arg(cents(r.value("CREDITO")))
                   .arg(cents(r.value("DEBITO")))
                   .arg(cents(r.value("SALDO")));
    // Within type 1, SALDO accumulates: 20000, +10000 = 30000, +7000 = 37000, +99900 = 136900.
    EXPECT_EQ(got, (QStringList{
                       "1 DEPOSITO 1 2024/02 2024-02-28 20000 20000 0 20000",
                       "1 DEPOSITO 1 2024/03 2024-03-01 10000 10000 0 30000",
                       "1 DEPOSITO 2 2024/03 2024-03-10 7000 7000 0 37000",
                       "1 DEPOSITO 3 2024/03 2024-03-05 99900 99900 0 136900",
                       "2 TARIFA 1 2024/03 2024-03-01 3000 0 3000 -3000",  // the running total restarts per type
                   }));
}

// Both procedures run over the same fixture; the expected counts include every date and the
// inactive account 3, while casa counts 0.
TEST_F(Ledger, EntryCountsAreStoredInTheAccounts) {
    for (const char* proc : {"P_CONTALANCAM", "P_CONTALANCAM_XE"}) {
        SCOPED_TRACE(proc);
        // Each procedure starts from cleared counters, so the second run cannot pass on values
        // left by the first.
        c.execute(QStringLiteral("update AGENCIAS set NUMLANCAM = 0, DT_ULTMOV = null"));
        data::Query q(c, QStringLiteral("select * from %1").arg(QLatin1String(proc)));
        // Opening the selectable procedure is what stores the counts; its rows are not read.
        q.open();
        q.close();
        QStringList got;
        // A null DT_ULTMOV becomes an invalid date and prints as empty text, as in 1:5:.
        for (const auto& r : rowsOf(c, QStringLiteral("select COD_CTREDUZ, NUMLANCAM, DT_ULTMOV from AGENCIAS order by COD_CTREDUZ")))
            got << QStringLiteral("%1:%2:%3")
                       .arg(r.value("COD_CTREDUZ").toInt())
                       .arg(r.value("NUMLANCAM").toInt())
                       .arg(r.value("DT_ULTMOV").toDate().toString(Qt::ISODate));
        // P_CONTALANCAM leaves DT_ULTMOV null, while P_CONTALANCAM_XE also stores the date of each
        // account's last entry, e.g. 2024-04-01 for account 1.
        if (QLatin1String(proc) == QLatin1String("P_CONTALANCAM"))
            EXPECT_EQ(got, (QStringList{"1:5:", "2:1:", "3:1:", "4:0:"}));
        else
            EXPECT_EQ(got, (QStringList{"1:5:2024-04-01", "2:1:2024-03-10", "3:1:2024-03-05", "4:0:"}));
    }
}

TEST(Histories, GeneratedOncePerTextAndNeverAgain) {
    testsupport::TestDb db;
    auto& c = db.conn();
    addBank(c, 1, QStringLiteral("CAIXA"));
    const Account a = addAccount(c, 1, 1, 1, QStringLiteral("Casa"), 0);
    // A history that already exists, inactive, for type 2 and the text TARIFA; it must stay as it
    // is and not be repeated.
    c.execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO, ATIVO) values (0, 2, 'TARIFA', 'N')"));
    addEntry(c, a, {d(2024, 1, 1), 1, "D", 1, false, 2, "TARIFA"});       // held already (inactive)
    // Its text differs from ALUGUEL only by surrounding blanks; the result holds ALUGUEL once,
    // under type 3.
    addEntry(c, a, {d(2024, 1, 2), 1, "D", 1, false, 5, " ALUGUEL "});    // same text as the next, with blanks
    addEntry(c, a, {d(2024, 1, 3), 1, "D", 1, false, 3, "ALUGUEL"});
    addEntry(c, a, {d(2024, 1, 4), 1, "D", 1, false, 3, "ALUGUEL"});
    // Type 0 entries produce no history.
    addEntry(c, a, {d(2024, 1, 5), 1, "C", 1, false, 0, "SEM TIPO"});     // no document type
    // A text of blanks only produces no history.
    addEntry(c, a, {d(2024, 1, 6), 1, "C", 1, false, 4, "  "});
    // Non-ASCII text is expected back unchanged.
    addEntry(c, a, {d(2024, 1, 7), 1, "C", 1, false, 4, "Água de março"});

    const QStringList want = {"0:2:TARIFA:N", "1:3:ALUGUEL:S", "2:4:Água de março:S"};
    // The second run must add nothing, so the list stays the same.
    for (int run = 0; run < 2; ++run) {
        c.execute(QStringLiteral("execute procedure P_GERA_HISTORICOS"));
        QStringList got;
        // A rank is printed instead of SEQUENCIA, so the expectation does not depend on the key
        // values assigned.
        int rank = 0;
        for (const auto& r : rowsOf(c, QStringLiteral("select COD_TPDOCUM, HISTORICO, ATIVO, SEQUENCIA from HISTORICOS order by SEQUENCIA")))
            got << QStringLiteral("%1:%2:%3:%4").arg(rank++).arg(r.value("COD_TPDOCUM").toInt())
                       .arg(s(r.value("HISTORICO")), s(r.value("ATIVO")));
        EXPECT_EQ(got, want) << "run " << run + 1;
    }
    // Every row was inserted with SEQUENCIA 0, yet three distinct keys exist.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(distinct SEQUENCIA) from HISTORICOS")).toInt(), 3);
}

TEST(Cheques, FiguresOfTheAvailabilityView) {
    testsupport::TestDb db;
    auto& c = db.conn();
    const QString sql = QStringLiteral("select * from P_CHQABERTO");
    // Each call expects exactly one result row, and returns VALOR, VR_DEV, VR_POUP and DIFER in
    // cents.
    auto figures = [&] {
        const auto rows = rowsOf(c, sql);
        EXPECT_EQ(rows.size(), 1u);
        const auto& r = rows.at(0);
        return std::vector<std::int64_t>{cents(r.value("VALOR")), cents(r.value("VR_DEV")), cents(r.value("VR_POUP")),
                                         cents(r.value("DIFER"))};
    };
    EXPECT_EQ(figures(), (std::vector<std::int64_t>{0, 0, 0, 0})) << "one row also on an empty database";

    const QString ins = QStringLiteral("insert into CHEQUES (SEQUENCIA, VALOR, SITUACAO, DEVOLVIDO, DEV_SITUACAO) values (0, :v, :s, :d, :p)");
    // SITUACAO, DEVOLVIDO and DEV_SITUACAO flags per cheque; only the first two count as held,
    // 10000 + 5000 = 15000.
    struct Chq { std::int64_t v; const char *sit, *dev, *pago; } cheques[] = {
        {10000, "N", "N", "N"}, {5000, "N", "N", "N"},   // held
        {99900, "S", "N", "N"},                          // written off
        {3000, "N", "S", "N"},                           // returned, not paid
        {2000, "S", "S", "S"},                           // returned and paid
    };
    // Cheques are inserted without any account or bank.
    for (const Chq& q : cheques) c.execute(ins, {{"v", money(q.v)}, {"s", q.sit}, {"d", q.dev}, {"p", q.pago}});

    addBank(c, 1, QStringLiteral("CAIXA"));
    addBank(c, 2, QStringLiteral("BB"));
    addAccount(c, 1, 1, 1, QStringLiteral("Casa"), 20000);
    addAccount(c, 2, 5, 2, QStringLiteral("Poupanca"), 50000);
    // Inactive savings account: its 70000 stays out of VR_POUP, which expects only the active
    // Poupanca's 50000.
    addAccount(c, 2, 6, 3, QStringLiteral("Poupanca Velha"), 70000, /*ativa=*/false);
    addAccount(c, 2, 7, 4, QStringLiteral("Movimento"), 1000);
    // Opening p_disponibil stores the accounts' balances before P_CHQABERTO is read again; the
    // figures are checked only after this.
    data::Query disp(c, QStringLiteral("select * from p_disponibil(:d)"));
    disp.setParam(QStringLiteral("d"), d(2024, 1, 1));
    disp.open();
    disp.close();
    // held 150,00; returned 30,00; savings 500,00; cash 200,00 - 180,00
    EXPECT_EQ(figures(), (std::vector<std::int64_t>{15000, 3000, 50000, 2000}));

    // without the house cash account there is nothing to compare
    c.execute(QStringLiteral("update AGENCIAS set NOME_BANAGE = 'CAIXA-Cofre' where COD_CTREDUZ = 1"));
    // Only NOME_BANAGE of account 1 changes, from its default CAIXA-Casa, and DIFER is expected to
    // fall to 0.
    EXPECT_EQ(figures().at(3), 0);
}

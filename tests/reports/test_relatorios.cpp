// The report layouts over their procedures: statement by accounts (print mode),
// availability, document-type totals and relation, expense evolution.
#include "db/DbHelpers.h"
#include "reports/Disponibilidades.h"
#include "reports/EvolucaoDespesas.h"
#include "reports/ExtratoContas.h"
#include "reports/TiposDocumento.h"
#include "support/TestDb.h"
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace dbt;

namespace {

// Fixed print date for every prepared report, so the expected lines do not depend on the day the
// tests run.
const QDate kToday(2024, 8, 1);

// A null footer text leaves kRodape unset. An empty but non-null string would still set it, to an
// empty text.
report::PrepareOptions opcoes(const QString& rodape = QString()) {
    report::PrepareOptions o;
    o.printDate = kToday;
    if (!rodape.isNull()) o.variables.insert(reports::kRodape, rodape);
    return o;
}

// every printed line of every page, texts joined by ";", the page header left out
QStringList corpo(const report::Prepared& p, int headerLines = 4) {
    QStringList r;
    for (int pg = 0; pg < p.pageCount(); ++pg) {
        const auto lines = p.lines(pg);
        // Skips the first headerLines lines of each page, four by default for the page header. A
        // page with no more lines than that adds nothing.
        for (size_t i = size_t(headerLines); i < lines.size(); ++i) r << lines[i].join(QLatin1Char(';'));
    }
    return r;
}

// Same search as in the statement test, but on any page: the first text object with exactly this
// text, or nullptr.
const report::Placed* item(const report::Prepared& p, const QString& text, int page = 0) {
    for (const report::Placed& it : p.pages.at(size_t(page)).items)
        if (it.kind == report::ObjectKind::Text && it.text == text) return &it;
    return nullptr;
}

// Two active accounts in two banks and an inactive one; July 2024 entries of two
// document types, one entry in June and one in August.
struct Relatorios : ::testing::Test {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    // Overwritten in SetUp by the accounts addAccount creates. velha is created inactive by the
    // final false.
    Account itau{341, 1234, 7}, brad{237, 55, 3}, velha{341, 9999, 9};
    void SetUp() override {
        addBank(c, 237, QStringLiteral("BRADESCO"));
        addBank(c, 341, QStringLiteral("ITAÚ"));
        // Opening balances are in cents: itau 1.000,00, brad 500,00 and velha 700,00.
        itau = addAccount(c, 341, 1234, 7, QStringLiteral("Centro"), 100000);
        brad = addAccount(c, 237, 55, 3, QStringLiteral("Norte"), 50000);
        velha = addAccount(c, 341, 9999, 9, QStringLiteral("Velha"), 70000, false);
        addType(c, 2, QStringLiteral("DEPÓSITO"), "C");
        addType(c, 15, QStringLiteral("DESPESAS DIV."), "D");
        // This June debit of 30,00 leaves itau at 970,00 before July, so its first July balance is
        // 970,00 + 1.234,56 = 2.204,56.
        addEntry(c, itau, {d(2024, 6, 20), 1, "D", 3000, true, 15, "JUNHO"});
        addEntry(c, itau, {d(2024, 7, 1), 2, "C", 123456, true, 2, "VENDAS"});
        addEntry(c, itau, {d(2024, 7, 2), 3, "D", 10000, false, 15, "ALUGUEL"});
        addEntry(c, itau, {d(2024, 7, 3), 4, "D", 50, true, 15, "TARIFA"});
        // A credit after July, seen only in the balances at 31/08.
        addEntry(c, itau, {d(2024, 8, 5), 5, "C", 777, false, 2, "AGOSTO"});
        addEntry(c, brad, {d(2024, 7, 10), 1, "C", 20000, true, 2, "DEPÓSITO"});
        addEntry(c, brad, {d(2024, 7, 11), 2, "D", 2500, false, 15, "TAXA"});
        // velha's only entry. The reports limited to active accounts leave it out; the expense
        // evolution's reduced-code range keeps it.
        addEntry(c, velha, {d(2024, 7, 11), 1, "D", 100, false, 15, "INATIVA"});
        // Balances are recomputed for each account once all entries are in.
        for (const Account& a : {itau, brad, velha}) calSaldosTotal(c, a);
    }
};

} // namespace

TEST_F(Relatorios, StatementByAccountsGroupsEachAccountCountsItsLinesAndEndsWithTheFooterText) {
    const report::Prepared p = reports::prepararExtratoContas(
        c, {237, 55}, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31),
        opcoes(QStringLiteral("Extrato para conferência.\nDúvidas: tesouraria")));
    // brad runs 500,00 + 200,00 = 700,00, then -25,00 = 675,00. itau runs from 970,00 to 2.204,56,
    // 2.104,56 and 2.104,06. The open lines carry no write-off field at all here.
    const QStringList want{
        "BRADESCO;Norte;0237;0055",
        "10/07/2024;00000001;0002;DEPÓSITO;DEPÓSITO;S;10/07/2024;200,00;0,00;700,00",
        "11/07/2024;00000002;0015;DESPESAS DIV.;TAXA;N;0,00;25,00;675,00",
        "2",  // the group footer counts lines and prints no credit or debit totals
        "ITAÚ;Centro;0341;1234",
        "01/07/2024;00000002;0002;DEPÓSITO;VENDAS;S;01/07/2024;1.234,56;0,00;2.204,56",
        "02/07/2024;00000003;0015;DESPESAS DIV.;ALUGUEL;N;0,00;100,00;2.104,56",
        "03/07/2024;00000004;0015;DESPESAS DIV.;TARIFA;S;03/07/2024;0,00;0,50;2.104,06",
        "3",
        "Extrato para conferência.\nDúvidas: tesouraria",
    };
    // The footer text from kRodape prints once, after the last group, with its line break kept.
    EXPECT_EQ(corpo(p), want);
    // title in its 48 mm box at 68.1; group header names and codes where the layout puts them
    const report::Placed* titulo = item(p, QStringLiteral("EXTRATO"));
    // The title is placed 68.1 mm in from the margin, in a 48 mm box.
    EXPECT_NEAR(titulo->x, 10 + 68.1, 1e-3);
    EXPECT_NEAR(titulo->w, 48, 1e-3);
    for (const auto& [text, x, w] : {std::tuple{"Norte", 28.4, 52.0}, {"0237", 81.7, 9.0}, {"0055", 90.7, 9.0}}) {
        const report::Placed* g = item(p, QString::fromUtf8(text));
        ASSERT_TRUE(g) << text;
        EXPECT_NEAR(g->x, 10 + x, 1e-3) << text;
        EXPECT_NEAR(g->w, w, 1e-3) << text;
    }
    // the footer text centred in 169 mm from 10.5, grown to its two lines
    const report::Placed* f = item(p, QStringLiteral("Extrato para conferência.\nDúvidas: tesouraria"));
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->x, 10 + 10.5, 1e-3);
    EXPECT_NEAR(f->w, 169, 1e-3);
    // More than 8 mm high because the two-line text grows its box.
    EXPECT_GT(f->h, 8);
    EXPECT_TRUE(p.styles[f->style].alignment & Qt::AlignHCenter);

    // one account, the form of each PDF of the batch: an account without rows still gets the page header and footer
    const report::Prepared vazio =
        reports::prepararExtratoConta(c, {237, 55}, d(2023, 1, 1), d(2023, 1, 31), opcoes(QStringLiteral("Rodapé")));
    // brad has no rows in January 2023, so once the four header lines are skipped, only the footer
    // text remains: no group header, rows or group footer.
    ASSERT_EQ(vazio.pageCount(), 1);
    EXPECT_EQ(corpo(vazio), QStringList{"Rodapé"});
}

TEST_F(Relatorios, AvailabilityListsActiveAccountsWithTheBalancesOfTheChosenDate) {
    const report::Prepared p = reports::prepararDisponibilidades(c, d(2024, 7, 2), opcoes());
    // The first balance counts every entry up to the date, the second only written-off ones. For
    // itau, 970,00 + 1.234,56 - 100,00 = 2.104,56 with the open rent and 2.204,56 without it. brad
    // has no entries yet, so both are 500,00. velha is inactive and is not listed.
    EXPECT_EQ(corpo(p), (QStringList{
                            "003;0237;0055;BRADESCO-Norte;02/07/2024;500,00;500,00",
                            "007;0341;1234;ITAÚ-Centro;02/07/2024;2.104,56;2.204,56",
                            "Total;2.604,56;2.704,56",
                        }));
    EXPECT_NEAR(item(p, QStringLiteral("DISPONIBILIDADES"))->x, 10 + 68, 1e-3);
    EXPECT_NEAR(item(p, QStringLiteral("DISPONIBILIDADES"))->w, 48, 1e-3);
    const report::Placed* nome = item(p, QStringLiteral("ITAÚ-Centro"));
    const report::Placed* heading = item(p, QStringLiteral("Agência/Conta"));
    ASSERT_TRUE(nome && heading);
    // The column headings sit 12.4 mm below the top margin, and the account-name column is 45 mm
    // wide.
    EXPECT_NEAR(heading->y, 10 + 12.4, 1e-3);
    EXPECT_NEAR(heading->w, 45, 1e-3);
    EXPECT_EQ(p.styles[nome->style].font, report::arial(10));
    // The totals are 500,00 + 2.104,56 = 2.604,56 in navy and 500,00 + 2.204,56 = 2.704,56 in bold
    // maroon.
    const report::Placed* prev = item(p, QStringLiteral("2.604,56"));
    const report::Placed* real = item(p, QStringLiteral("2.704,56"));
    EXPECT_EQ(p.styles[prev->style].colour, QColor(0, 0, 128));
    EXPECT_EQ(p.styles[real->style].colour, QColor(128, 0, 0));
    EXPECT_EQ(p.styles[real->style].font, report::arial(10, true));

    // another date: other balances, and the accounts keep those of the last run
    EXPECT_EQ(corpo(reports::prepararDisponibilidades(c, d(2024, 8, 31), opcoes())).last(),
              QStringLiteral("Total;2.786,83;2.904,06"));
    // At 31/08 the totals are 2.111,83 + 675,00 = 2.786,83 and 2.204,06 + 700,00 = 2.904,06. That
    // run also leaves DT_SALDO at 31/08 on both active accounts.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from AGENCIAS where CC_ATIVA = 'S' and DT_SALDO = '2024-08-31'"))
                  .toInt(),
              2);
}

TEST_F(Relatorios, DocumentTypeTotalsDetailedAndSummarised) {
    // The arguments are the account, the period, the first and last document type, and detailed
    // (true) or summarised (false).
    const report::Prepared det =
        reports::prepararTTDoc(c, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31), 1, 99, true, opcoes());
    // Each type group lists its entries and a footer with count, credits, debits and their
    // difference. The account footer counts the three July entries: 1.234,56 - 100,50 = 1.134,06.
    EXPECT_EQ(corpo(det), (QStringList{
                              "ITAÚ/Centro  (0341/1234)",
                              "DEPÓSITO",
                              "01/07/2024;00000002;0002;DEPÓSITO;VENDAS;1.234,56;0,00;1.234,56",
                              "1;Total Tp.Docum.;1.234,56;0,00;1.234,56",
                              "DESPESAS DIV.",
                              "02/07/2024;00000003;0015;DESPESAS DIV.;ALUGUEL;0,00;100,00;-100,00",
                              "03/07/2024;00000004;0015;DESPESAS DIV.;TARIFA;0,00;0,50;-0,50",
                              "2;Total Tp.Docum.;0,00;100,50;-100,50",
                              "3;Total da Conta;1.234,56;100,50;1.134,06",
                          }));
    EXPECT_TRUE(item(det, QStringLiteral("Totais por Tipo de Documento")));
    const report::Prepared res =
        reports::prepararTTDoc(c, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31), 1, 99, false, opcoes());
    // Summarised, there is one line per type, and the account footer counts type lines (2) instead
    // of entries.
    EXPECT_EQ(corpo(res), (QStringList{
                              "ITAÚ/Centro  (0341/1234)",
                              "0002;DEPÓSITO;1.234,56;0,00;1.234,56",
                              "0015;DESPESAS DIV.;0,00;100,50;-100,50",
                              "2;Total da Conta;1.234,56;100,50;1.134,06",
                          }));
    // the range of types is bound as given: a first type above the last returns nothing
    EXPECT_EQ(corpo(reports::prepararTTDoc(c, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31), 15, 2, true, opcoes())),
              QStringList());
    // A range holding a single type prints only that type and a count of 1.
    EXPECT_EQ(corpo(reports::prepararTTDoc(c, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31), 15, 15, false, opcoes())),
              (QStringList{"ITAÚ/Centro  (0341/1234)", "0015;DESPESAS DIV.;0,00;100,50;-100,50",
                           "1;Total da Conta;0,00;100,50;-100,50"}));
}

TEST_F(Relatorios, DocumentTypeRelationSumsTheActiveAccountsOfTheRangeByType) {
    // The range 237/55 to 341/9999 spans all three accounts, but velha is inactive. Credits are
    // 200,00 + 1.234,56 = 1.434,56, and debits are 25,00 + 100,00 + 0,50 = 125,50.
    const report::Prepared p =
        reports::prepararRTDoc(c, {237, 55}, {341, 9999}, d(2024, 7, 1), d(2024, 7, 31), 1, 99, opcoes());
    // the inactive account's entry is left out; the footer counts types, not entries
    EXPECT_EQ(corpo(p), (QStringList{
                            "0002;DEPÓSITO;1.434,56;0,00",
                            "0015;DESPESAS DIV.;0,00;125,50",
                            "2;Total da Conta;1.434,56;125,50",
                        }));
    // One account and type 15 only.
    EXPECT_EQ(corpo(reports::prepararRTDoc(c, {341, 1234}, {341, 1234}, d(2024, 7, 1), d(2024, 7, 31), 15, 15, opcoes())),
              (QStringList{"0015;DESPESAS DIV.;0,00;100,50", "1;Total da Conta;0,00;100,50"}));
}

TEST_F(Relatorios, ExpenseEvolutionSummaryRefreshesTheSummaryAndGroupsByAccount) {
    // Reduced codes 1 to 9, June to August, one document type per call.
    const auto run = [&](int tipo) {
        return corpo(reports::prepararEvDesp(c, 1, 9, d(2024, 6, 1), d(2024, 8, 31), tipo, opcoes()));
    };
    // itau has 30,00 in June and 100,00 + 0,50 = 100,50 in July. The last footer counts the 4
    // month lines: 25,00 + 130,50 + 1,00 = 156,50.
    EXPECT_EQ(run(15), (QStringList{
                           "BRADESCO-Norte",
                           "003;BRADESCO-Norte;2024/07;0015;DESPESAS DIV.;25,00",
                           "1;Total da Conta;25,00",
                           "ITAÚ-Centro",
                           "007;ITAÚ-Centro;2024/06;0015;DESPESAS DIV.;30,00",
                           "007;ITAÚ-Centro;2024/07;0015;DESPESAS DIV.;100,50",
                           "2;Total da Conta;130,50",
                           "ITAÚ-Velha",  // the reduced-code range takes inactive accounts too
                           "009;ITAÚ-Velha;2024/07;0015;DESPESAS DIV.;1,00",
                           "1;Total da Conta;1,00",
                           "4;Total da Conta;156,50",
                       }));
    // an entry added since: the next run refreshes the summary first
    addEntry(c, itau, {d(2024, 8, 9), 6, "D", 1000, false, 15, "NOVA"});
    // The August entry of 10,00 was added after the previous run, and nothing was recomputed. The
    // new run must still list it, giving 5 lines and 156,50 + 10,00 = 166,50.
    const QStringList again = run(15);
    EXPECT_TRUE(again.contains(QStringLiteral("007;ITAÚ-Centro;2024/08;0015;DESPESAS DIV.;10,00"))) << again.join('\n').toStdString();
    EXPECT_EQ(again.last(), QStringLiteral("5;Total da Conta;166,50"));
    // one document type per run
    for (const QString& l : run(2)) EXPECT_FALSE(l.contains(QStringLiteral("DESPESAS"))) << l.toStdString();
}

TEST_F(Relatorios, ExpenseEvolutionDetailGroupsByDocumentTypeWithCountsAndSums) {
    // Reduced codes 3 to 7 take brad and itau only, with types 1 to 99.
    const report::Prepared p = reports::prepararEvDespDetalhe(c, 3, 7, d(2024, 7, 1), d(2024, 7, 31), 1, 99, opcoes());
    // The running balance restarts in each type group: 200,00 then 1.434,56 for deposits, and
    // -25,00, -125,00, -125,50 for expenses.
    EXPECT_EQ(corpo(p), (QStringList{
                            "DEPÓSITO",  // the type's name centred, its code at the left a little lower
                            "0002",
                            "BRADESCO-Norte;2024/07;10/07/2024;00000001;DEPÓSITO;200,00;0,00;200,00",
                            "ITAÚ-Centro;2024/07;01/07/2024;00000002;VENDAS;1.234,56;0,00;1.434,56",
                            "2;1.434,56;0,00",
                            "DESPESAS DIV.",
                            "0015",
                            "BRADESCO-Norte;2024/07;11/07/2024;00000002;TAXA;0,00;25,00;-25,00",
                            "ITAÚ-Centro;2024/07;02/07/2024;00000003;ALUGUEL;0,00;100,00;-125,00",
                            "ITAÚ-Centro;2024/07;03/07/2024;00000004;TARIFA;0,00;0,50;-125,50",
                            "3;0,00;125,50",
                        }));
}

TEST_F(Relatorios, TwoWorkstationsRefreshingTheSameMonthsBothSucceed) {
    // A second connection to the same database, standing for the other workstation.
    auto other = db.openAnother();
    std::atomic<bool> done{false};
    QString failure;
    {
        // the other workstation is in the middle of the same refresh, its rows not yet committed
        data::Transaction t(*other);
        // Refreshes June to August inside the open transaction, so its RESUMO rows exist but are
        // not committed when the thread starts.
        other->execute(QStringLiteral("execute procedure P_RESUMOATUAL(:A, :B)"), {{"A", d(2024, 6, 1)}, {"B", d(2024, 8, 31)}});
        std::thread mine([&] {
            try {
                // Refreshes July, a month the other transaction is also writing. A DbError is kept
                // as text and checked after the join.
                reports::atualizaResumo(c, d(2024, 7, 1), d(2024, 7, 31));
            } catch (const data::DbError& e) {
                failure = e.text();
            }
            done = true;
        });
        // The thread runs its refresh for 300 ms while the other transaction is still open; the
        // commit then lets both finish.
        QThread::msleep(300);
        t.commit();
        mine.join();
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Five July rows: deposit and expense for itau and for brad, plus velha's expense, each
    // counted once after both refreshes.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from RESUMO where ANO_MES = '2024/07' and TEMPORARIO = 'N'")).toInt(), 5);
}

TEST_F(Relatorios, AvailabilityWhileAnotherWorkstationStoresAnotherDatePrintsTheChosenDateOnly) {
    auto other = db.openAnother();
    QStringList body;
    QString failure;
    {
        // the other workstation has stored the balances of 31/08 and not committed yet
        data::Transaction t(*other);
        // Opening the procedure's query stores the 31/08 balances inside the uncommitted
        // transaction.
        data::Query q(*other, QStringLiteral("select * from p_disponibil(:D)"));
        q.setParam(QStringLiteral("D"), d(2024, 8, 31));
        q.open();
        q.close();
        std::thread mine([&] {
            try {
                // Prepared for 02/07 while those 31/08 rows are uncommitted. It must print the
                // 02/07 balances only.
                body = corpo(reports::prepararDisponibilidades(c, d(2024, 7, 2), opcoes()));
            } catch (const data::DbError& e) {
                failure = e.text();
            }
        });
        QThread::msleep(300);
        t.commit();
        mine.join();
    }
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The same lines the availability test expects for 02/07.
    EXPECT_EQ(body, (QStringList{
                        "003;0237;0055;BRADESCO-Norte;02/07/2024;500,00;500,00",
                        "007;0341;1234;ITAÚ-Centro;02/07/2024;2.104,56;2.204,56",
                        "Total;2.604,56;2.704,56",
                    }));
}

// The balance chart: its range, title and points, printing, and two connections
// charting at once without seeing each other's points.
#include "ledger/Saldos.h"
#include "ledger/UGrafSaldo.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QChart>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QLineSeries>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8 so literals compare with widget text as written.
const QString S(const char* s) { return QString::fromUtf8(s); }

// Each test gets its own database holding two active accounts of branch 50: bank 5 / account 3 and
// bank 2 / account 7, both with a zero initial balance.
class Grafico : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    const QDate hoje = QDate::currentDate();

    void SetUp() override {
        for (auto [b, cod, nome] : {std::tuple{5, 3, "ITAU"}, std::tuple{2, 7, "CAIXA"}})
            c.execute(S("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME_BANAGE, NOME, CC_ATIVA, "
                        "SALDO_INICIAL) values (:b, 50, :c, :n, :n, 'S', 0)"),
                      {{"b", b}, {"c", cod}, {"n", S(nome)}});
    }
    // Inserts one unsettled credit and then recalculates the stored balances of that bank and
    // branch, so the chart reads balances that include it.
    void lanc(int banco, int cod, const QDate& dia, int valor) {
        c.execute(S("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                    "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, BAIXADO) values (0, :d, 1, :c, :b, 50, 1, 'X', 'C', :v, 'N')"),
                  {{"d", dia}, {"c", cod}, {"b", banco}, {"v", valor}});
        ledger::CalculaSaldosTotal(c, banco, 50);
    }
    // Point x values are milliseconds since the epoch; this turns one back into a calendar day.
    static QDate diaDe(const QPointF& p) { return QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date(); }
};

TEST_F(Grafico, RangeTitleAndPointsOfTheAccount) {
    lanc(5, 3, hoje.addDays(-40), 100);
    lanc(5, 3, hoje, 50);
    // Until FormShow the title is the bare "Saldo"; FormShow is what adds the account name.
    TFGrafSaldo f(c, S("0003-ITAU (5/50)"), 5, 50);
    EXPECT_EQ(f.grafico->title(), S("Saldo"));
    EXPECT_EQ(f.windowTitle(), S("Saldo"));
    f.FormShow();
    // The default range runs 30 days each side of today.
    EXPECT_EQ(f.GDti->date(), hoje.addDays(-30));
    EXPECT_EQ(f.GDtf->date(), hoje.addDays(30));
    EXPECT_EQ(f.grafico->title(), S("SALDO: 0003-ITAU (5/50)"));
    const QList<QPointF> p = f.serie->points();
    // From -30 to +30 days inclusive is 61 points.
    ASSERT_EQ(p.size(), 61);
    EXPECT_EQ(diaDe(p.front()), hoje.addDays(-30));
    EXPECT_EQ(diaDe(p.back()), hoje.addDays(30));
    // Index 29 is yesterday, which holds only the 100 from forty days back; index 30 is today, 100
    // + 50 = 150.
    EXPECT_EQ(p[29].y(), 100);
    EXPECT_EQ(p[30].y(), 150);
    EXPECT_EQ(f.eixoX->labelsAngle(), -90);
    EXPECT_FALSE(f.grafico->legend()->isVisible());

    // only the new range after changing the dates
    f.GDti->setDate(hoje.addDays(-2));
    f.GDtf->setDate(hoje);
    f.BRecalcClick();
    // From two days back to today inclusive is 3 points.
    ASSERT_EQ(f.serie->count(), 3);
    EXPECT_EQ(diaDe(f.serie->at(0)), hoje.addDays(-2));
    // a range without balances: an empty chart naming the account
    f.GDti->setDate(hoje.addDays(-400));
    f.GDtf->setDate(hoje.addDays(-300));
    f.BRecalcClick();
    EXPECT_EQ(f.serie->count(), 0);
    EXPECT_EQ(f.grafico->title(), S("SALDO: 0003-ITAU (5/50)"));

    // printed as shown, on a page of its own
    f.resize(900, 600);
    f.GDti->setDate(hoje.addDays(-30));
    f.BRecalcClick();
    const QString pdf = db.dir() + S("/grafico.pdf");
    {
        QPdfWriter w(pdf);
        w.setPageOrientation(QPageLayout::Landscape);
        f.imprime(w);
    }
    // The size threshold only shows that something was drawn into the PDF.
    EXPECT_GT(QFileInfo(pdf).size(), 2000);
}

TEST_F(Grafico, TwoConnectionsChartingAtOnce) {
    lanc(5, 3, hoje.addDays(-5), 100);
    lanc(2, 7, hoje.addDays(-5), 700);
    // A second connection to the same database, standing for another workstation.
    auto outra = db.openAnother();
    auto grafico = [](data::Connection& k, int banco) {
        // The procedure is opened as a select but its rows are not read; GRAFICO is read back
        // separately by pontos.
        data::Query q(k, S(" select * from P_GRAFICO(:Ban,:Age,:Dti,:DtF)"));
        q.setParams({{"Ban", banco}, {"Age", 50}, {"Dti", QDate::currentDate().addDays(-3)},
                     {"DtF", QDate::currentDate()}});
        q.open();
    };
    auto pontos = [](data::Connection& k) {
        QList<int> r;
        data::Query g(k, S(" select * from GRAFICO order by EXTDTA"));
        for (g.open(); !g.eof(); g.next()) r << g.asInt(S("EXTSAL"));
        return r;
    };
    grafico(c, 5);        // this workstation fills its points ...
    grafico(*outra, 2);   // ... the other one its own before the first reads them back
    // The range covers 4 days, from -3 to 0. Each day holds 100, the balance since the entry five
    // days back, and none holds the other connection's 700.
    EXPECT_EQ(pontos(c), (QList<int>{100, 100, 100, 100}));
    EXPECT_EQ(pontos(*outra), (QList<int>{700, 700, 700, 700}));

    TFGrafSaldo a(c, S("0003-ITAU (5/50)"), 5, 50), b(*outra, S("0007-CAIXA (2/50)"), 2, 50);
    a.FormShow();
    b.FormShow();
    a.BRecalcClick();
    b.BRecalcClick();
    // Points start at the first balance, five days back, and run to 30 days ahead: 36 points for
    // each window.
    ASSERT_EQ(a.serie->count(), 36);
    ASSERT_EQ(b.serie->count(), 36);
    EXPECT_EQ(a.serie->at(0).y(), 100);
    EXPECT_EQ(b.serie->at(0).y(), 700);
}

} // namespace

// Standard histories: the bound search, active-only dialog, the orderings kept for the
// run, new rows numbered by the database, histories generated from the statement.
#include "masterdata/UCadHistor.h"
#include "masterdata/UConsHistor.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/SearchBar.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// SetUp stores five document types: 1, 12, 112, 120, and type 0 named Nenhum.
class Historicos : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;

    void SetUp() override {
        for (auto [c, d] : {std::pair{1, "Cheque"}, std::pair{12, "Deposito"}, std::pair{112, "Tarifa"},
                            std::pair{120, "Saque"}, std::pair{0, "Nenhum"}})
            db.conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO) values (:c, :d)"),
                              {{"c", c}, {"d", QString::fromLatin1(d)}});
    }
    // Inserts a history with an explicit SEQUENCIA, bypassing the window and its generator.
    void historico(int seq, int tipo, const QString& texto, const QString& ativo = QStringLiteral("S")) {
        db.conn().execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO, ATIVO) "
                                         "values (:s, :t, :h, :a)"),
                          {{"s", seq}, {"t", tipo}, {"h", texto}, {"a", ativo}});
    }
    // Adds a statement row carrying only a type and a history text, the input that Gera reads.
    void lancamento(int tipo, const QString& texto) {
        db.conn().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_TPDOCUM, HISTORICO, BAIXADO) "
                                         "values (0, current_date, 1, :t, :h, 'N')"),
                          {{"t", tipo}, {"h", texto}});
    }
};

// HISTORICO values in dataset order, so order checks see the listed order.
QStringList textos(const data::Dataset& q) {
    QStringList r;
    const data::Field& f = q.field(QStringLiteral("HISTORICO"));
    for (int i = 0; i < q.recordCount(); ++i) r << f.valueAt(i).toString();
    return r;
}
// A sorted copy, for comparisons where only the set of rows matters.
QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}
// Emits the header's sectionClicked for column 0 directly, the same signal a mouse click on the
// title gives.
void clicaTitulo(widgets::DBGrid* g) { emit g->horizontalHeader()->sectionClicked(0); }

} // namespace

// The search matches the typed text case-insensitively against the history text and against the
// type code's digits: 12 finds Pagto NF 12 by text, and types 12, 112 and 120 by code. Quote,
// accent, % and _ are matched literally, so a_b does not find AXB. Type-0 histories are never
// listed.
TEST_F(Historicos, SearchFindsCodesAndTextsAndTheDialogOnlyActiveOnes) {
    historico(1, 12, QStringLiteral("Depósito em conta"));
    historico(2, 1, QStringLiteral("Pagto NF 12"));
    historico(3, 112, QStringLiteral("Tarifa mensal"));
    historico(4, 120, QStringLiteral("Saque caixa"), QStringLiteral("N"));
    historico(5, 1, QStringLiteral("Cheque D'Ávila"));
    historico(6, 1, QStringLiteral("Juros 100%"));
    historico(7, 1, QStringLiteral("A_B"));
    historico(8, 1, QStringLiteral("AXB"));
    historico(9, 0, QStringLiteral("Sem tipo 12"));
    struct Caso {
        QString texto;
        QStringList cadastro;  // the maintenance list; the dialog lists the same without "Saque caixa"
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("12"), {QStringLiteral("Depósito em conta"), QStringLiteral("Pagto NF 12"),
                                QStringLiteral("Saque caixa"), QStringLiteral("Tarifa mensal")}},
        {QStringLiteral("saque"), {QStringLiteral("Saque caixa")}},
        {QStringLiteral(""), {QStringLiteral("A_B"), QStringLiteral("AXB"), QStringLiteral("Cheque D'Ávila"),
                              QStringLiteral("Depósito em conta"), QStringLiteral("Juros 100%"),
                              QStringLiteral("Pagto NF 12"), QStringLiteral("Saque caixa"), QStringLiteral("Tarifa mensal")}},
        {QStringLiteral("d'Á"), {QStringLiteral("Cheque D'Ávila")}},
        {QStringLiteral("%"), {QStringLiteral("Juros 100%")}},
        {QStringLiteral("a_b"), {QStringLiteral("A_B")}},
        {QStringLiteral("sem tipo"), {}},
        {QString(1000, QLatin1Char('x')), {}},
    };
    TFCadHistor cad(db.conn());
    cad.FormShow();
    TFConsHistor cons(db.conn());
    cons.FormShow();
    // Both windows run the same text: the maintenance list keeps the inactive Saque caixa, the
    // dialog drops it.
    for (const Caso& c : casos) {
        cad.GDes->setText(c.texto);
        cons.GDes->setText(c.texto);
        QStringList ativos = c.cadastro;
        ativos.removeAll(QStringLiteral("Saque caixa"));
        EXPECT_EQ(ordenados(textos(*cad.FDQuery)), ordenados(c.cadastro)) << c.texto.left(20).toStdString();
        EXPECT_EQ(ordenados(textos(*cons.FDQuery)), ordenados(ativos)) << c.texto.left(20).toStdString();
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('\n').toStdString();
    // the inactive history shows in the maintenance list with its "Ativo" answer
    cad.GDes->setText(QStringLiteral("saque"));
    auto* m = cad.DBGrid1->gridModel();
    // The Ativo column shows Não for an inactive history, and TDocum shows the type's description.
    EXPECT_EQ(m->data(m->index(0, m->columnOf(QStringLiteral("Reg_Ativo")))).toString(), QStringLiteral("Não"));
    EXPECT_EQ(m->data(m->index(0, m->columnOf(QStringLiteral("TDocum")))).toString(), QStringLiteral("Saque"));
}

TEST_F(Historicos, TitleClicksAlternateTheOrderingsWhichOutliveTheWindows) {
    // stored in an order that neither ordering gives
    historico(1, 12, QStringLiteral("Bravo"));
    historico(2, 1, QStringLiteral("Charlie"));
    historico(3, 120, QStringLiteral("Alfa"));
    historico(4, 1, QStringLiteral("Alfa"));
    // Ties matter: both Alfa rows have types 120 and 1, so the text order breaks them by type.
    const QStringList natural{"Bravo", "Charlie", "Alfa", "Alfa"};
    const QStringList porTexto{"Alfa", "Alfa", "Bravo", "Charlie"};
    // Within type 1 the text order applies, giving Alfa before Charlie.
    const QStringList porTipo{"Alfa", "Charlie", "Bravo", "Alfa"};  // types 1, 1, 12, 120
    const auto tipos = [](const data::Dataset& q) {
        std::vector<int> r;
        for (int i = 0; i < q.recordCount(); ++i) r.push_back(q.field(QStringLiteral("COD_TPDOCUM")).valueAt(i).toInt());
        return r;
    };
    // ordem is static and outlives each window, so it is reset here, or a previous test's ordering
    // would carry over.
    TFCadHistor::ordem = pesquisa::Ordem::Nenhuma;  // as when the program starts
    TFConsHistor::ordem = pesquisa::Ordem::Nenhuma;
    struct Passo {
        QStringList antes, depois;
    };
    // Each step opens a new window: it first shows the order left by the previous one, then one
    // title click switches between text and type order.
    for (const Passo& p : {Passo{natural, porTexto}, Passo{porTexto, porTipo}, Passo{porTipo, porTexto}}) {
        TFCadHistor f(db.conn());  // a new window each time: the ordering lives on
        f.FormShow();
        EXPECT_EQ(textos(*f.FDQuery), p.antes);
        clicaTitulo(f.DBGrid1);
        EXPECT_EQ(textos(*f.FDQuery), p.depois);
        if (p.depois == porTexto) {
            EXPECT_EQ(tipos(*f.FDQuery)[0], 1);  // then by type
        }
    }
    // the dialog has its own, also kept between openings
    {
        // The dialog's ordering is separate: it opens in stored order, and two clicks leave it on
        // type order for the next opening.
        TFConsHistor d(db.conn());
        d.FormShow();
        EXPECT_EQ(textos(*d.FDQuery), natural);
        clicaTitulo(d.DBGrid1);
        clicaTitulo(d.DBGrid1);
    }
    TFConsHistor d(db.conn());
    d.FormShow();
    EXPECT_EQ(textos(*d.FDQuery), porTipo);
    // The last maintenance step ended in text order, which is Primeira.
    EXPECT_EQ(TFCadHistor::ordem, pesquisa::Ordem::Primeira);
}

TEST_F(Historicos, NewHistoryIsNumberedByTheDatabaseWhoseGeneratorIsNeverMovedBack) {
    // Opening with an empty HISTORICOS must raise no message.
    TFCadHistor vazio(db.conn());
    vazio.FormShow();  // no history yet: nothing to resynchronise, no error
    EXPECT_TRUE(rec.entries.empty());

    historico(40, 1, QStringLiteral("Cheque"));
    // numbers up to 500 handed out (another workstation may hold one in an insert not yet committed)
    db.conn().scalar(QStringLiteral("select gen_id(GEN_Historicos, 500) from rdb$database"));
    TFCadHistor f(db.conn());
    f.FormShow();
    // The window does not pull the generator back to the highest stored SEQUENCIA, 40; it keeps
    // 500.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select gen_id(GEN_Historicos, 0) from rdb$database")).toInt(), 500);
    data::Dataset& q = *f.FDQuery;
    q.append();
    // A new row shows 0 as its number until the database assigns one at post.
    EXPECT_EQ(q[QStringLiteral("SEQUENCIA")].value(), QVariant(0));
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].value(), QVariant(0));
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), QString());
    EXPECT_EQ(q[QStringLiteral("ATIVO")].asString(), QStringLiteral("S"));
    EXPECT_EQ(q[QStringLiteral("Reg_Ativo")].asString(), QStringLiteral("Sim"));
    // Picking Deposito in the type lookup sets the type code 12.
    q[QStringLiteral("TDocum")].setText(QStringLiteral("Deposito"));  // picked in the grid's list
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 12);
    q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("Depósito em dinheiro"));
    q[QStringLiteral("Reg_Ativo")].setText(QStringLiteral("Não"));
    q.post();
    // The generator stood at 500, so the post assigns 501 and the row shows it.
    EXPECT_EQ(q[QStringLiteral("SEQUENCIA")].asInt(), 501);  // the row shows the number it was given
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), QStringLiteral("Depósito em dinheiro"));
    EXPECT_EQ(db.conn()
                  .scalar(QStringLiteral("select count(*) from HISTORICOS where SEQUENCIA = 501 and COD_TPDOCUM = 12 "
                                         "and ATIVO = 'N'"))
                  .toInt(),
              1);
    // one left without a type is stored but not listed
    q.append();
    q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("Sem tipo"));
    q.post();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select count(*) from HISTORICOS where COD_TPDOCUM = 0")).toInt(), 1);
    EXPECT_EQ(ordenados(textos(q)), (QStringList{"Cheque", "Depósito em dinheiro"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('\n').toStdString();
}

TEST_F(Historicos, GeraFillsTheListFromTheStatementInBothWindows) {
    historico(1, 1, QStringLiteral("Cheque 001"), QStringLiteral("N"));
    lancamento(12, QStringLiteral("Depósito em conta"));
    // With spaces trimmed it equals the stored inactive history, so Gera adds nothing for it even
    // though its type differs.
    lancamento(120, QStringLiteral(" Cheque 001 "));  // already there (inactive)
    lancamento(112, QStringLiteral("Tarifa"));
    // A type-0 statement row produces no history: the table ends with three rows.
    lancamento(0, QStringLiteral("Sem tipo"));
    TFCadHistor cad(db.conn());
    cad.FormShow();
    TFConsHistor cons(db.conn());
    cons.FormShow();
    EXPECT_EQ(textos(*cad.FDQuery), QStringList{"Cheque 001"});
    // The only history is inactive, so the dialog lists nothing before Gera runs.
    EXPECT_TRUE(textos(*cons.FDQuery).isEmpty());
    for (QPushButton* b : {cad.BGera, cons.BGera}) {
        EXPECT_EQ(b->text(), QStringLiteral("&Gera"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("Gera históricos a partir dos lançamentos do extrato."));
    }
    // Gera in the dialog inserts Depósito em conta and Tarifa and lists them at once.
    cons.BGera->click();  // the dialog generates too, and lists them at once
    EXPECT_EQ(ordenados(textos(*cons.FDQuery)), (QStringList{"Depósito em conta", "Tarifa"}));
    // A second run from the maintenance window finds them already stored and adds nothing.
    cad.BGera->click();  // again: nothing new
    EXPECT_EQ(ordenados(textos(*cad.FDQuery)), (QStringList{"Cheque 001", "Depósito em conta", "Tarifa"}));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select count(*) from HISTORICOS")).toInt(), 3);
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('\n').toStdString();

    // while it runs the button says so and cannot be pressed again
    struct Espia : QObject {
        QStringList vistos;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* b = static_cast<QPushButton*>(o);
                vistos << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (desabilitado)"));
            }
            return false;
        }
    } espia;
    // The window is shown so the button receives paint events while Gera runs.
    cad.show();
    QApplication::processEvents();
    cad.BGera->installEventFilter(&espia);
    cad.BGera->click();
    EXPECT_TRUE(espia.vistos.contains(QStringLiteral("Gerando... (desabilitado)"))) << espia.vistos.join('|').toStdString();
    // a failure of the procedure is shown, and the button comes back
    db.conn().executeImmediate(QStringLiteral("DROP PROCEDURE P_GERA_HISTORICOS"));
    cad.BGera->click();
    // The failure is shown as exactly one error, and the button gets back its text and enabled
    // state.
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(cad.BGera->text(), QStringLiteral("&Gera"));
    EXPECT_TRUE(cad.BGera->isEnabled());
    cad.BGera->removeEventFilter(&espia);
}

TEST_F(Historicos, WindowsAsTheUserSeesThem) {
    historico(1, 12, QStringLiteral("Depósito em conta"));
    TFCadHistor f(db.conn());
    f.FormShow();
    TFConsHistor d(db.conn());
    d.FormShow();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenção de Históricos"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta de Históricos"));
    const auto cabecalhos = [](widgets::DBGrid* g) {
        QStringList r;
        for (int c = 0; c < g->gridModel()->columnCount(); ++c) r << g->gridModel()->headerData(c, Qt::Horizontal).toString();
        return r;
    };
    EXPECT_EQ(cabecalhos(f.DBGrid1), (QStringList{"Tipo de Documento", "Histórico", "Ativo"}));
    EXPECT_EQ(cabecalhos(d.DBGrid1), (QStringList{"Tipo de Documento", "Histórico"}));
    auto* m = f.DBGrid1->gridModel();
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    auto* md = d.DBGrid1->gridModel();
    EXPECT_FALSE(md->flags(md->index(0, 1)) & Qt::ItemIsEditable);
    // The dialog is read-only: editing its dataset raises, which guard turns into false.
    EXPECT_TRUE(d.DBGrid1->isReadOnly());
    EXPECT_EQ(d.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(widgets::guard([&] { d.FDQuery->edit(); }));
    using N = widgets::DBNavigator;
    for (int b = 0; b < N::ButtonCount; ++b) {
        // The dialog shows only the navigator buttons up to Last plus Refresh; the maintenance
        // window shows every button.
        const bool naConsulta = b <= N::Last || b == N::Refresh;
        EXPECT_FALSE(f.DBNavigator1->button(N::Button(b))->isHidden()) << b;
        EXPECT_EQ(!d.DBNavigator1->button(N::Button(b))->isHidden(), naConsulta) << b;
    }
}

TEST_F(Historicos, DoubleClickReturnsTheTextAnyOtherCloseReturnsNothing) {
    historico(1, 12, QStringLiteral("Depósito em conta"));
    historico(2, 1, QStringLiteral("Cheque compensado"));
    struct Caso {
        bool duploClique;
        std::optional<QString> escolhido;
    };
    for (const Caso& c : {Caso{true, QStringLiteral("Cheque compensado")}, Caso{false, std::nullopt}}) {
        // Set on each pass because the ordering is static; text order puts Cheque compensado in
        // row 0.
        TFConsHistor::ordem = pesquisa::Ordem::Primeira;  // by text: the cheque comes first
        TFConsHistor d(db.conn());
        // The handler stands in for the modal loop: it shows the dialog, then either double-clicks
        // the row-0 text cell or closes the dialog, and returns its result.
        widgets::setModalHandler([&](QDialog& dlg) {
            dlg.show();
            QApplication::processEvents();
            if (c.duploClique) {
                widgets::DBGrid* g = d.DBGrid1;
                const QRect r = g->visualRect(g->gridModel()->index(0, 1));
                // A single click first makes row 0 current, so the double click acts on it.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
            } else {
                dlg.close();
            }
            QApplication::processEvents();
            return dlg.result();
        });
        const int resultado = widgets::showModal(d);
        // The handler is cleared so later modal calls are not routed to this lambda.
        widgets::setModalHandler({});
        EXPECT_EQ(d.OK, c.duploClique);
        EXPECT_EQ(resultado == QDialog::Accepted, c.duploClique);
        // A double click returns the row's text and accepts; a plain close returns nullopt and
        // leaves OK false. Either way the dialog ends hidden.
        EXPECT_EQ(d.historicoEscolhido(), c.escolhido);
        EXPECT_FALSE(d.isVisible());
    }
}

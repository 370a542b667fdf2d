// Document types: the bound search, the orderings kept for the run, the code and side
// rules, the guards on types the statement carries, the search dialog's answer.
#include "masterdata/UCadTipDocum.h"
#include "masterdata/UConsTipDocum.h"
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

using Codigos = std::vector<int>;

class TiposDoc : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;

    void tipo(int cod, const QString& descricao, const QString& dc = QStringLiteral("D")) {
        db.conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, :t)"),
                          {{"c", cod}, {"d", descricao}, {"t", dc}});
    }
    void lancamento(int tipo) {
        db.conn().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_TPDOCUM, HISTORICO, BAIXADO) "
                                         "values (0, current_date, 1, :t, 'Pagamento', 'N')"),
                          {{"t", tipo}});
    }
    int conta(const QString& where, const QVariantMap& p = {}) {
        return db.conn().scalar(QStringLiteral("select count(*) from TP_DOCUM where ") + where, p).toInt();
    }
};

// the codes the list shows, in its order
Codigos lista(const data::Dataset& q) {
    Codigos r;
    const data::Field& f = q.field(QStringLiteral("COD_TPDOCUM"));
    for (int i = 0; i < q.recordCount(); ++i) r.push_back(f.valueAt(i).toInt());
    return r;
}
Codigos ordenados(Codigos c) {
    std::sort(c.begin(), c.end());
    return c;
}
void clicaTitulo(widgets::DBGrid* g) { emit g->horizontalHeader()->sectionClicked(1); }

} // namespace

TEST_F(TiposDoc, SearchTextFindsCodesAndDescriptionsAsTyped) {
    tipo(0, QStringLiteral("Sem tipo 12"));
    tipo(1, QStringLiteral("Cheque"));
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    tipo(112, QStringLiteral("Tarifa"));
    tipo(120, QStringLiteral("Saque"));
    tipo(7, QStringLiteral("Taxa 12 meses"));
    tipo(5, QStringLiteral("TED"), QStringLiteral("C"));
    tipo(30, QString::fromUtf8("D'Água"));
    tipo(31, QStringLiteral("50% off"));
    tipo(32, QStringLiteral("A_B"));
    tipo(33, QStringLiteral("AXB"));
    struct Caso {
        QString texto;
        Codigos esperado;
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("12"), {7, 12, 112, 120}},
        {QStringLiteral("ted"), {5}},
        {QStringLiteral(""), {1, 5, 7, 12, 30, 31, 32, 33, 112, 120}},
        {QStringLiteral("'"), {30}},
        {QString::fromUtf8("d'Á"), {30}},
        {QStringLiteral("%"), {31}},
        {QStringLiteral("a_b"), {32}},
        {QStringLiteral("_"), {32}},
        {QStringLiteral("sem tipo"), {}},
        {QString(1000, QLatin1Char('x')), {}},
    };
    TFCadTipDocum cad(db.conn());
    cad.FormShow();
    TFConsTipDocum cons(db.conn());
    cons.FormShow();
    for (const Caso& c : casos) {
        cad.GDes->setText(c.texto);  // every change searches
        cons.GDes->setText(c.texto);
        EXPECT_EQ(ordenados(lista(*cad.FDQuery)), c.esperado) << c.texto.left(20).toStdString();
        EXPECT_EQ(ordenados(lista(*cons.FDQuery)), c.esperado) << c.texto.left(20).toStdString();
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('\n').toStdString();
    // the button searches again: a type added meanwhile shows
    cad.GDes->setText(QStringLiteral("12"));
    tipo(212, QStringLiteral("Doc"));
    cad.BBusca->click();
    EXPECT_EQ(ordenados(lista(*cad.FDQuery)), (Codigos{7, 12, 112, 120, 212}));
}

TEST_F(TiposDoc, TitleClicksAlternateTheOrderingsWhichOutliveTheWindows) {
    // stored in an order that neither ordering gives
    tipo(30, QStringLiteral("Bravo"));
    tipo(10, QStringLiteral("Charlie"));
    tipo(20, QStringLiteral("Alfa"));
    tipo(40, QStringLiteral("Alfa"));
    const Codigos natural{30, 10, 20, 40}, porDescricao{20, 40, 30, 10}, porCodigo{10, 20, 30, 40};
    TFCadTipDocum::ordem = pesquisa::Ordem::Nenhuma;  // as when the program starts
    TFConsTipDocum::ordem = pesquisa::Ordem::Segunda;
    {
        TFCadTipDocum f(db.conn());
        f.FormShow();
        EXPECT_EQ(lista(*f.FDQuery), natural);
        clicaTitulo(f.DBGrid1);
        EXPECT_EQ(lista(*f.FDQuery), porDescricao);
        f.GDes->setText(QStringLiteral("a"));  // the search keeps the ordering
        EXPECT_EQ(lista(*f.FDQuery), (Codigos{20, 40, 30, 10}));
    }
    {
        TFCadTipDocum f(db.conn());
        f.FormShow();
        EXPECT_EQ(lista(*f.FDQuery), porDescricao);
        clicaTitulo(f.DBGrid1);
        EXPECT_EQ(lista(*f.FDQuery), porCodigo);
    }
    {
        TFCadTipDocum f(db.conn());
        f.FormShow();
        EXPECT_EQ(lista(*f.FDQuery), porCodigo);
        clicaTitulo(f.DBGrid1);
        EXPECT_EQ(lista(*f.FDQuery), porDescricao);
    }
    // the dialog opens by description every time, whatever was clicked before
    for (int vez = 0; vez < 2; ++vez) {
        TFConsTipDocum d(db.conn());
        d.FormShow();
        EXPECT_EQ(d.FDQuery->field(QStringLiteral("COD_TPDOCUM")).valueAt(2).toInt(), 30);
        EXPECT_EQ(d.FDQuery->field(QStringLiteral("COD_TPDOCUM")).valueAt(3).toInt(), 10);
        clicaTitulo(d.DBGrid1);
        EXPECT_EQ(lista(*d.FDQuery), porCodigo);
    }
    EXPECT_EQ(TFCadTipDocum::ordem, pesquisa::Ordem::Primeira);  // each window keeps its own
}

TEST_F(TiposDoc, NewTypeDefaultsAndTheCodeAndSideRules) {
    TFCadTipDocum f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    q.append();
    data::Field& cod = q[QStringLiteral("COD_TPDOCUM")];
    data::Field& dc = q[QStringLiteral("TIPO_DC")];
    EXPECT_EQ(cod.value(), QVariant(0));
    EXPECT_EQ(q[QStringLiteral("DESCRICAO")].asString(), QString());
    EXPECT_EQ(dc.asString(), QStringLiteral("D"));
    EXPECT_EQ(q[QStringLiteral("DC")].asString(), QString::fromUtf8("Débito"));
    struct CasoCod {
        QVariant valor;
        int fica;
    };
    for (const CasoCod& c : {CasoCod{15, 15}, CasoCod{QVariant(), 15}, CasoCod{-1, 15}, CasoCod{0, 0},
                             CasoCod{QStringLiteral("-3"), 0}, CasoCod{27, 27}}) {
        cod.setValue(c.valor);
        EXPECT_EQ(cod.asInt(), c.fica) << c.valor.toString().toStdString();
        EXPECT_FALSE(cod.isNull());
    }
    cod.setText(QString());  // an emptied cell
    EXPECT_EQ(cod.asInt(), 27);
    struct CasoDC {
        QVariant valor;
        const char* fica;
    };
    for (const CasoDC& c : {CasoDC{QStringLiteral("C"), "C"}, CasoDC{QStringLiteral("X"), "A"},
                            CasoDC{QStringLiteral("D"), "D"}, CasoDC{QVariant(), "A"}, CasoDC{QStringLiteral("d"), "A"},
                            CasoDC{QStringLiteral("A"), "A"}}) {
        dc.setValue(c.valor);
        EXPECT_EQ(dc.asString(), QLatin1String(c.fica)) << c.valor.toString().toStdString();
    }
    q[QStringLiteral("DC")].setText(QString::fromUtf8("Crédito"));  // picked in the grid's list
    EXPECT_EQ(dc.asString(), QStringLiteral("C"));
    EXPECT_TRUE(rec.entries.empty());
    // a description of blanks is refused with the required-field message, the row stays
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("   "));
    EXPECT_FALSE(widgets::guard([&] { q.post(); }));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, QString::fromUtf8("O campo Descrição precisa de um valor."));
    EXPECT_EQ(q.state(), data::DsState::Insert);
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Boleto"));
    q.post();
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 27 and DESCRICAO = 'Boleto' and TIPO_DC = 'C'")), 1);
    EXPECT_EQ(lista(q), Codigos{27});
    // a second type under the same code: the database's error, the row stays to be corrected
    rec.clear();
    q.append();
    q[QStringLiteral("COD_TPDOCUM")].setValue(27);
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Outro"));
    EXPECT_FALSE(widgets::guard([&] { q.post(); }));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(q.state(), data::DsState::Insert);
    // a type left under code 0 is stored but never listed
    q[QStringLiteral("COD_TPDOCUM")].setValue(0);
    q.post();
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 0 and DESCRICAO = 'Outro'")), 1);
    EXPECT_EQ(lista(q), Codigos{27});
}

TEST_F(TiposDoc, TypesTheStatementCarriesKeepTheirCodeAndStay) {
    tipo(1, QStringLiteral("Cheque"));
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    lancamento(12);
    // a history under a type does not hold it
    db.conn().execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO) values (0, 1, 'Cheque')"));
    TFCadTipDocum::ordem = pesquisa::Ordem::Segunda;
    TFCadTipDocum f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    ASSERT_EQ(lista(q), (Codigos{1, 12}));
    const auto move = [&](int cod) { ASSERT_TRUE(q.locate(QStringLiteral("COD_TPDOCUM"), cod)); };

    // the code of a type with entries goes back, the row stays in edit
    move(12);
    q.edit();
    q[QStringLiteral("COD_TPDOCUM")].setValue(99);
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Deposito"));
    q.post();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Existe movimentação com este Tipo.")});
    EXPECT_EQ(q.state(), data::DsState::Edit);
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 12);
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 99")), 0);
    // with its own code back the other changes are saved
    rec.clear();
    q.post();
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 12 and DESCRICAO = 'Deposito'")), 1);

    // one without entries takes the new code, its row and no other
    move(1);
    q.edit();
    q[QStringLiteral("COD_TPDOCUM")].setValue(77);
    q.post();
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 77 and DESCRICAO = 'Cheque'")), 1);
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 1")), 0);
    EXPECT_EQ(lista(q), (Codigos{12, 77}));

    // deleting: refused for the type with entries, done for the other
    move(12);
    rec.answers.push_back(true);  // the navigator asks first
    f.DBNavigator1->click(widgets::DBNavigator::Delete);
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Existe movimentação com este Tipo.")));
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 12")), 1);
    EXPECT_EQ(lista(q), (Codigos{12, 77}));
    rec.clear();
    move(77);
    q.remove();
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 77")), 0);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select count(*) from HISTORICOS")).toInt(), 1);
}

TEST_F(TiposDoc, WindowsAsTheUserSeesThem) {
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    db.conn().execute(QStringLiteral("update TP_DOCUM set COD_CONTACONTAB = 1234.5"));
    TFCadTipDocum f(db.conn());
    f.FormShow();
    TFConsTipDocum d(db.conn());
    d.FormShow();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Manutenção de Tipos de Documento "));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta de Tipos de Documento "));
    const auto cabecalhos = [](widgets::DBGrid* g) {
        QStringList r;
        for (int c = 0; c < g->gridModel()->columnCount(); ++c) r << g->gridModel()->headerData(c, Qt::Horizontal).toString();
        return r;
    };
    EXPECT_EQ(cabecalhos(f.DBGrid1), (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Descrição"),
                                                  QStringLiteral("Deb/Cred"), QString::fromUtf8("Cod.Conta Contábil")}));
    EXPECT_EQ(cabecalhos(d.DBGrid1),
              (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QStringLiteral("Deb/Cred")}));
    auto* m = f.DBGrid1->gridModel();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("0012"));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QString::fromUtf8("Crédito"));
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("1234,5"));
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    auto* md = d.DBGrid1->gridModel();
    EXPECT_FALSE(md->flags(md->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(d.DBGrid1->isReadOnly());
    EXPECT_EQ(d.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(widgets::guard([&] { d.FDQuery->append(); }));  // a search list takes no new rows
    using N = widgets::DBNavigator;
    for (int b = 0; b < N::ButtonCount; ++b) {
        const bool naConsulta = b <= N::Last || b == N::Refresh;
        EXPECT_FALSE(f.DBNavigator1->button(N::Button(b))->isHidden()) << b;
        EXPECT_EQ(!d.DBNavigator1->button(N::Button(b))->isHidden(), naConsulta) << b;
    }
    EXPECT_EQ(f.BBusca->text(), QStringLiteral("Busca"));
    EXPECT_TRUE(f.BBusca->font().bold());
}

TEST_F(TiposDoc, DoubleClickReturnsTheRowAnyOtherCloseReturnsNothing) {
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    tipo(5, QStringLiteral("TED"), QStringLiteral("C"));
    tipo(1, QStringLiteral("Cheque"));
    struct Caso {
        bool duploClique;
        std::optional<int> escolhido;
    };
    for (const Caso& c : {Caso{true, 12}, Caso{false, std::nullopt}}) {
        TFConsTipDocum d(db.conn());
        bool focoNaPesquisa = false;
        widgets::setModalHandler([&](QDialog& dlg) {
            dlg.show();  // opens: searches, by description, focus in the search text
            QApplication::processEvents();
            focoNaPesquisa = dlg.focusWidget() == d.GDes;
            d.GDes->setText(QStringLiteral("d"));  // Depósito, TED
            if (c.duploClique) {
                widgets::DBGrid* g = d.DBGrid1;
                const QRect r = g->visualRect(g->gridModel()->index(0, 1));  // Depósito comes first
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
            } else {
                d.FDQuery->last();  // a row is current, but the dialog is closed by its box
                dlg.close();
            }
            QApplication::processEvents();
            return dlg.result();
        });
        const int resultado = widgets::showModal(d);
        widgets::setModalHandler({});
        EXPECT_TRUE(focoNaPesquisa);
        EXPECT_EQ(d.OK, c.duploClique);
        EXPECT_EQ(resultado == QDialog::Accepted, c.duploClique);
        EXPECT_EQ(d.codigoEscolhido(), c.escolhido);
        if (c.duploClique) {
            EXPECT_EQ(d.FDQuery->field(QStringLiteral("COD_TPDOCUM")).asInt(), 12);
        }
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(TiposDoc, ARowInEditIsSavedBeforeTheListIsSearchedAgain) {
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    lancamento(12);
    TFCadTipDocum f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    q.edit();
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Deposito"));
    f.GDes->setText(QStringLiteral("dep"));
    EXPECT_EQ(conta(QStringLiteral("DESCRICAO = 'Deposito'")), 1);
    EXPECT_EQ(lista(q), Codigos{12});
    // a save that is refused keeps the row, its changes and the list as they were
    q.edit();
    q[QStringLiteral("COD_TPDOCUM")].setValue(13);
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Deposito 2"));
    f.GDes->setText(QStringLiteral("xyz"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Existe movimentação com este Tipo.")});
    EXPECT_EQ(q.state(), data::DsState::Edit);
    EXPECT_EQ(q[QStringLiteral("DESCRICAO")].asString(), QStringLiteral("Deposito 2"));
    EXPECT_EQ(lista(q), Codigos{12});
    q.cancel();
    // a type stored without a side is held just the same
    db.conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (14, 'Antigo', null)"));
    lancamento(14);
    rec.clear();
    f.GDes->setText(QStringLiteral("antigo"));
    q.edit();
    q[QStringLiteral("COD_TPDOCUM")].setValue(15);
    q.post();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Existe movimentação com este Tipo.")});
    EXPECT_EQ(conta(QStringLiteral("COD_TPDOCUM = 14")), 1);
}

// The window opens in the search box: the first letters typed search, they do not edit
// the first row.
TEST_F(TiposDoc, TypingStartsInTheSearchBox) {
    tipo(12, QString::fromUtf8("Depósito"), QStringLiteral("C"));
    TFCadTipDocum f(db.conn());
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.GDes);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("De"));
    EXPECT_EQ(f.GDes->text(), QStringLiteral("De"));
    EXPECT_EQ(f.FDQuery->state(), data::DsState::Browse);
    f.hide();
}

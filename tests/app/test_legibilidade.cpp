// Every text reads in each of the five styles: the accounts grid's rule colours and the
// instalment previews, measured as the contrast of what is drawn.
#include "app/Estilos.h"
#include "batch/UAtuLancPadr.h"
#include "batch/UAtuLancParcelas.h"
#include "masterdata/UCadAgencias.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Contraste.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "support/TestDb.h"
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Turns a QString into std::string for the gtest failure messages.
std::string s(const QString& t) { return t.toStdString(); }

} // namespace

TEST(Legibilidade, ContrastOfKnownPairs) {
    // Known ratios: black on white gives 21, pure blue on #1e1e1e about 1.94 and pure red on white
    // about 4.
    EXPECT_NEAR(widgets::contraste(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(widgets::contraste(Qt::blue, QColor("#1e1e1e")), 1.94, 0.01);  // blue on a dark grid: gone
    EXPECT_NEAR(widgets::contraste(Qt::red, Qt::white), 4.0, 0.01);
    // a legible colour is left alone; a faded one keeps its hue and reaches the minimum
    EXPECT_EQ(widgets::legivel(Qt::blue, Qt::white), QColor(Qt::blue));
    // For each text and background pair, legivel must reach kContrasteMinimo while keeping the hue
    // within 0.02. Pure blue on white is already legible and is returned unchanged.
    for (const QColor fundo : {QColor("#1e1e1e"), QColor("#2a241a"), QColor(Qt::white), QColor("#ffffe1")})
        for (const QColor texto : {QColor(Qt::blue), QColor(Qt::red), QColor(0, 128, 0), QColor(Qt::darkGray)}) {
            const QColor l = widgets::legivel(texto, fundo);
            EXPECT_GE(widgets::contraste(l, fundo), widgets::kContrasteMinimo) << s(texto.name()) << " " << s(fundo.name());
            EXPECT_NEAR(l.hueF(), texto.hueF(), 0.02) << s(texto.name()) << " " << s(fundo.name());
        }
    // textoSobre picks the text colour for a filled background: black on pure red, white on pure
    // blue.
    EXPECT_EQ(widgets::textoSobre(Qt::red), QColor(Qt::black));
    EXPECT_EQ(widgets::textoSobre(Qt::blue), QColor(Qt::white));
}

TEST(Legibilidade, AccountsGridAndPreviewsReadInEveryStyle) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (1, 'ALFA')"));
    // Agency 10 is active (CC_ATIVA 'S') and agency 20 inactive ('N'). The same :a value fills
    // both COD_AGENCIA and COD_CTREDUZ.
    for (const auto& [age, ativa] : {std::pair{10, "S"}, {20, "N"}})
        c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, CC_ATIVA) "
                                 "values (1, :a, :a, 'Conta', 'ALFA-Conta', :s)"),
                  {{"a", age}, {"s", QString::fromLatin1(ativa)}});
    // Under each style, every cell of both grid rows must read at or above the minimum contrast,
    // measured on the colours the grid actually draws.
    for (const QString& estilo : app::nomesDosEstilos()) {
        ASSERT_TRUE(app::aplicaEstilo(estilo));
        TFCadAgencias f(c);
        f.FormShow();
        auto* m = f.DBGrid1->gridModel();
        ASSERT_EQ(m->rowCount(), 2);
        // The row order of the grid is not assumed. The active account is found by COD_CTREDUZ 10
        // and the inactive one is the other of the two rows, 1 - linhaAtiva.
        ASSERT_TRUE(f.FDQuery->locate(QStringLiteral("COD_CTREDUZ"), 10));
        const int linhaAtiva = f.FDQuery->recNo();
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < m->columnCount(); ++col) {
                const widgets::DBGrid::Colors cor = f.DBGrid1->shownColors(m->index(row, col));
                EXPECT_GE(widgets::contraste(cor.text, cor.background), widgets::kContrasteMinimo)
                    << s(estilo) << " row " << row << " col " << col << " " << s(cor.text.name()) << " on "
                    << s(cor.background.name());
            }
        // active accounts stay blue, inactive ones red, in a shade that reads
        const QColor ativa = f.DBGrid1->shownColors(m->index(linhaAtiva, 0)).text;
        const QColor inativa = f.DBGrid1->shownColors(m->index(1 - linhaAtiva, 0)).text;
        // The hue rule holds after any adjustment: blue is the largest channel for the active row
        // and red for the inactive one.
        EXPECT_TRUE(ativa.blue() > ativa.red() && ativa.blue() > ativa.green()) << s(estilo) << " " << s(ativa.name());
        EXPECT_TRUE(inativa.red() > inativa.blue() && inativa.red() > inativa.green()) << s(estilo) << " " << s(inativa.name());

        TFAtuLancPadr padr(c);
        TFAtuLancParcelas parcelas(c);
        for (QPlainTextEdit* previa : {padr.M1, parcelas.M1}) {
            // ensurePolished applies the current style before the palette is read. The previews
            // must keep their #ffffe1 base in every style, with text that reads on it.
            previa->ensurePolished();
            const QPalette p = previa->palette();
            EXPECT_EQ(p.color(QPalette::Base), QColor("#ffffe1")) << s(estilo);  // its own light background
            EXPECT_GE(widgets::contraste(p.color(QPalette::Text), p.color(QPalette::Base)), widgets::kContrasteMinimo)
                << s(estilo) << " " << s(p.color(QPalette::Text).name()) << " on " << s(p.color(QPalette::Base).name());
        }
    }
    // The last style in the list would otherwise stay active for later tests, so Windows is put
    // back.
    app::aplicaEstilo(QStringLiteral("Windows"));
}

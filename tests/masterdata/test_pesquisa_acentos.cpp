// The search boxes of the lists: letter case and accents do not count, on the real
// database, and the text is still bound (quotes, % and _ searched as typed).
#include "masterdata/Pesquisa.h"
#include "masterdata/UCadHistor.h"
#include "masterdata/UCadTipDocum.h"
#include "masterdata/UConsHistor.h"
#include "masterdata/UConsTipDocum.h"
#include "platform/data/Dataset.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

namespace {

// Collects the given column from every row, in dataset order, so the comparison checks order as
// well as content.
QStringList achados(data::Dataset& ds, const QString& coluna) {
    QStringList r;
    for (int i = 0; i < ds.recordCount(); ++i) r << ds[coluna].valueAt(i).toString();
    return r;
}

} // namespace

TEST(PesquisaAcentos, LowerCaseAndUnaccentedTextFindsUpperCaseAccentedText) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    int cod = 50;
    // The codes run from 50 upward: TRANSFERÊNCIA 50, AÇÃO JUDICIAL 51, Depósito 52, 100% CERTO 53
    // and D'ÁVILA 54. The "52" case depends on this numbering.
    for (const char* d : {"TRANSFERÊNCIA", "AÇÃO JUDICIAL", "Depósito", "100% CERTO", "D'ÁVILA"}) {
        c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, 'D')"),
                  {{"c", cod}, {"d", QString::fromUtf8(d)}});
        // The history takes the same code and text as its type, so both kinds of list see the same
        // rows. cod advances only here, after both inserts.
        c.execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO, ATIVO) values (0, :c, :d, 'S')"),
                  {{"c", cod++}, {"d", QString::fromUtf8(d)}});
    }
    // "_" expects no match because no description holds an underscore, so it must be searched
    // literally. "%" likewise matches only the text with a percent sign.
    const struct {
        const char* texto;
        QStringList achados;
    } casos[] = {
        {"ência", {"TRANSFERÊNCIA"}},
        {"transferencia", {"TRANSFERÊNCIA"}},
        {"TRANSFERÊNCIA", {"TRANSFERÊNCIA"}},
        {"acao", {"AÇÃO JUDICIAL"}},
        {"ação jud", {"AÇÃO JUDICIAL"}},
        {"DEPOSITO", {"Depósito"}},
        {"d'a", {"D'ÁVILA"}},
        {"%", {"100% CERTO"}},
        {"_", {}},
        {"52", {"Depósito"}},  // the code is searched too
    };
    const struct {
        const char* nome;
        const pesquisa::Esquema& esquema;
        const char* coluna;
    } listas[] = {
        {"Tipos de Documento", TFCadTipDocum::esquema, "DESCRICAO"},
        {"Consulta de Tipos", TFConsTipDocum::esquema, "DESCRICAO"},
        {"Históricos", TFCadHistor::esquema, "HISTORICO"},
        {"Consulta de Históricos", TFConsHistor::esquema, "HISTORICO"},
    };
    for (const auto& l : listas) {
        // One dataset serves each list for every case, so each search must replace the previous
        // result rather than add to it.
        data::Dataset ds(&c);
        for (const auto& k : casos) {
            pesquisa::executa(ds, l.esquema, QString::fromUtf8(k.texto), pesquisa::Ordem::Primeira);
            const QStringList got = achados(ds, QString::fromLatin1(l.coluna));
            QStringList want;
            for (const QString& w : k.achados) want << w;
            EXPECT_EQ(got, want) << l.nome << ": " << k.texto;
        }
    }
}

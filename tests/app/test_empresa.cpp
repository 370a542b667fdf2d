// The company check of the main window: completeness rules, the once-a-day mark, the
// first access on a new installation, and the menus and icons that run it.
#include "admin/DemoData.h"
#include "app/UPrincipal.h"
#include "ledger/UCadExtrato.h"
#include "masterdata/EmpresaModelo.h"
#include "masterdata/UCadParam.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Wraps a UTF-8 literal so expected texts with accents compare as QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// Every dialog the main window w opens modally goes through the handler installed in SetUp.
// abertas counts the company windows opened, extratos the statement windows, and naJanela, when
// set, acts as the operator inside the company window.
class Empresa : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    std::unique_ptr<TFPrincipal> w;
    int abertas = 0;                              // company windows opened
    int extratos = 0;                             // statement windows opened
    std::function<void(TFCadParam&)> naJanela;    // what the operator does there

    void SetUp() override {
        // Stands in for running each dialog. A statement window is counted and rejected, and any
        // dialog other than TFCadParam fails the test. A company window is counted and, with no
        // naJanela, rejected untouched; otherwise it is shown, the operator action runs, and the
        // dialog's own result is returned.
        widgets::setModalHandler([this](QDialog& d) -> int {
            if (dynamic_cast<TFCadExtrato*>(&d)) {
                ++extratos;
                return QDialog::Rejected;
            }
            auto* p = dynamic_cast<TFCadParam*>(&d);
            if (!p) {
                ADD_FAILURE() << d.metaObject()->className();
                return QDialog::Rejected;
            }
            ++abertas;
            if (!naJanela) return QDialog::Rejected;
            p->FormShow();
            naJanela(*p);
            return p->result();
        });
        w = std::make_unique<TFPrincipal>(c);
        w->VNomeDoOperador = QStringLiteral("Ana");
        w->Dt_TrabSy = QDate::currentDate();
        // The check mark is set one day behind the working date, so the first VerCadEmpresa reads
        // the record instead of treating it as already checked today.
        w->Dt_Chk_Empr = w->Dt_TrabSy.addDays(-1);
    }
    void TearDown() override {
        // The window is destroyed first, while the test handler is still installed, and the
        // handler is cleared last, the reverse of SetUp.
        w.reset();
        widgets::setModalHandler({});
    }
    // Inserts row NUMERO1 = 1 that passes every rule. CPF is left empty while CNPJ is filled, the
    // case the rules accept as complete.
    void completa() {
        c.execute(u("insert into PARAMETROS (NUMERO1, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, CEP, CPF, CNPJ, "
                    "FONE1, CELULAR, E_MAIL) values (1, 'PADARIA ESTRELA LTDA', 'ESTRELA DO MAR', "
                    "'RUA DAS FLORES, 10', 'CENTRO', 'SANTOS', 'SP', '11010000', '', '12345678000195', "
                    "'1332345678', '13991234567', 'contato@estrela.com')"));
    }
    // Reads one column of row 1 straight from the table, so what the check or the window wrote is
    // seen as stored.
    QVariant noBanco(const char* coluna) {
        return c.scalar(QStringLiteral("select ") + QLatin1String(coluna) +
                        QStringLiteral(" from PARAMETROS where NUMERO1 = 1"));
    }
    // Popping the menu up is what runs the check tied to it; hiding it at once keeps the test from
    // waiting on an open menu.
    void abreMenu(QAction* entrada) {
        entrada->menu()->popup(QPoint(0, 0));
        entrada->menu()->hide();
    }
};

} // namespace

TEST_F(Empresa, CompletenessRulesInOrder) {
    // Each case overwrites one column, or two, of a complete row. A null mensagem means
    // VerCadEmpresa must pass with no message at all.
    struct Caso {
        const char* coluna;
        QVariant valor;
        const char* mensagem;  // nullptr: complete
        const char* coluna2 = nullptr;
        QVariant valor2 = {};
    };
    // The values tried bracket each rule. RAZAOSOC "ACME SA" passes but "ACME" fails, FANTASIA
    // "ABC" fails but "ESTRELA" passes, UF "S" fails, a 7-digit CEP and a 10-digit CELULAR fail.
    // The last case breaks RAZAOSOC and CEP together and only the Razão Social message appears, so
    // one check reports one rule, the first in order.
    const Caso casos[] = {
        {"RAZAOSOC", QStringLiteral("ACME SA"), nullptr},
        {"RAZAOSOC", QStringLiteral("ACME"), "Razão Social não informada !!!"},
        {"RAZAOSOC", QVariant(), "Razão Social não informada !!!"},
        {"FANTASIA", QStringLiteral("ABC"), "Nome Fantasia não informada !!!"},  // the window accepts it
        {"FANTASIA", QStringLiteral("ESTRELA"), nullptr},
        {"ENDERECO", QStringLiteral("RUA 10"), "Endereço não informado !!!"},
        {"BAIRRO", QStringLiteral("B"), "Bairro não informado !!!"},
        {"CIDADE", QStringLiteral("RS"), "Cidade não informada !!!"},
        {"UF", QStringLiteral("S"), "UF não informada !!!"},
        {"UF", QVariant(), "UF não informada !!!"},
        {"CNPJ", QStringLiteral(""), "CPF ou CNPJ não informado !!!", "CPF", QStringLiteral("")},
        {"CNPJ", QStringLiteral(""), nullptr, "CPF", QStringLiteral("12345678909")},
        {"E_MAIL", QStringLiteral("a@b.com.br"), "E_MAIL não informado !!!"},
        {"CELULAR", QStringLiteral("1398765432"), "CELULAR não informado !!!"},
        {"CEP", QStringLiteral("1101000"), "CEP não informado !!!"},
        {"RAZAOSOC", QStringLiteral("ACME"), "Razão Social não informada !!!", "CEP", QStringLiteral("1")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.valor.toString().toStdString());
        // Each case starts from a fresh complete row, so only the columns it sets differ.
        c.execute(QStringLiteral("delete from PARAMETROS"));
        completa();
        // The column name comes from the case table, while the value is bound as :v, so an empty
        // QVariant stores SQL null.
        c.execute(QStringLiteral("update PARAMETROS set ") + QLatin1String(k.coluna) + QStringLiteral(" = :v"),
                  {{QStringLiteral("v"), k.valor}});
        if (k.coluna2)
            c.execute(QStringLiteral("update PARAMETROS set ") + QLatin1String(k.coluna2) + QStringLiteral(" = :v"),
                      {{QStringLiteral("v"), k.valor2}});
        rec.clear();
        // The mark is put back to yesterday before each check. A passing case sets it to today,
        // and without this reset later cases would be skipped unread.
        w->Dt_Chk_Empr = w->Dt_TrabSy.addDays(-1);
        EXPECT_EQ(w->VerCadEmpresa(), k.mensagem == nullptr);
        if (k.mensagem) {
            ASSERT_EQ(rec.entries.size(), 1u);
            EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
            EXPECT_EQ(rec.entries[0].text, QString::fromUtf8(k.mensagem));
            // A failed check leaves the mark behind so the record is read again next time; a pass
            // stamps it with the working date.
            EXPECT_NE(w->Dt_Chk_Empr, w->Dt_TrabSy);
        } else {
            EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(w->Dt_Chk_Empr, w->Dt_TrabSy);
        }
    }
}

TEST_F(Empresa, NoRowOrANullCnpj) {
    // With no PARAMETROS row at all, the check fails without any message.
    EXPECT_FALSE(w->VerCadEmpresa());
    EXPECT_TRUE(rec.entries.empty());
    // a null CNPJ (and CPF) become empty texts, and the rule for both empty follows next time
    completa();
    c.execute(QStringLiteral("update PARAMETROS set CNPJ = null, CPF = null"));
    // Null CNPJ and CPF are reported once as "CNPJ não informado" and written back as empty texts.
    // The second call then meets the rule for both being empty.
    EXPECT_FALSE(w->VerCadEmpresa());
    EXPECT_EQ(rec.texts(), QStringList{u("CNPJ não informado !!!")});
    EXPECT_FALSE(noBanco("CNPJ").isNull());
    EXPECT_FALSE(noBanco("CPF").isNull());
    rec.clear();
    EXPECT_FALSE(w->VerCadEmpresa());
    EXPECT_EQ(rec.texts(), QStringList{u("CPF ou CNPJ não informado !!!")});
}

TEST_F(Empresa, PassedOnceThenNotReadAgainThatDay) {
    completa();
    ASSERT_TRUE(w->VerCadEmpresa());
    EXPECT_EQ(w->Dt_Chk_Empr, w->Dt_TrabSy);
    // the record emptied behind the check's back: the same working date does not look at it
    c.execute(QStringLiteral("update PARAMETROS set RAZAOSOC = null"));
    // After a pass on the same working date, opening Movimentação and Relatórios neither reads the
    // now-null RAZAOSOC nor opens the company window.
    abreMenu(w->Movimentao1);
    abreMenu(w->Relatrios1);
    EXPECT_TRUE(w->VerCadEmpresa());
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(abertas, 0);
    // the next working date reads it again
    w->Dt_TrabSy = w->Dt_TrabSy.addDays(1);
    EXPECT_FALSE(w->VerCadEmpresa());
    EXPECT_EQ(rec.texts(), QStringList{u("Razão Social não informada !!!")});
}

TEST_F(Empresa, FirstAccessOnANewInstallation) {
    const QString pergunta = u("É seu primeiro acesso, seja bem vindo!!!\nFaça o seu cadastro da empresa inicialmente.");
    // the demo company a new installation carries
    admin::fillDemo(c, QDate::currentDate());
    // fillDemo leaves the template CNPJ empresa::cnpjModelo in row 1, the state the check treats
    // as a first access.
    ASSERT_EQ(noBanco("CNPJ").toString(), QLatin1String(empresa::cnpjModelo));

    // the support user is not asked; "No" keeps the template company
    struct Caso {
        const char* operador;
        bool perguntado;
    };
    // Both operators answer No (rec.answers = {false}). "Tornive" is never asked, "Ana" gets one
    // question titled ATENÇÃO. Either way the check passes and the template CNPJ stays.
    for (const Caso& k : {Caso{"Tornive", false}, Caso{"Ana", true}}) {
        SCOPED_TRACE(k.operador);
        rec.clear();
        w->VNomeDoOperador = QString::fromUtf8(k.operador);
        w->Dt_Chk_Empr = w->Dt_TrabSy.addDays(-1);
        rec.answers = {false};
        EXPECT_TRUE(w->VerCadEmpresa());
        if (k.perguntado) {
            ASSERT_EQ(rec.entries.size(), 1u);
            EXPECT_EQ(rec.entries[0].kind, QStringLiteral("question"));
            EXPECT_EQ(rec.entries[0].title, u("ATENÇÃO"));
            EXPECT_EQ(rec.entries[0].text, pergunta);
        } else {
            EXPECT_TRUE(rec.entries.empty());
        }
        EXPECT_EQ(noBanco("CNPJ").toString(), QLatin1String(empresa::cnpjModelo));
    }

    // "Yes": the default row takes its place, and the record is incomplete
    rec.clear();
    w->Dt_Chk_Empr = w->Dt_TrabSy.addDays(-1);
    // On Yes, the template row is replaced by a default one: a single row NUMERO1 1 with empty
    // CNPJ and names, UF SP, port 587 and COD_CTREDUZ 0. The same call then fails on the empty
    // Razão Social.
    rec.answers = {true};
    EXPECT_FALSE(w->VerCadEmpresa());
    EXPECT_EQ(rec.texts(), QStringList({pergunta, u("Razão Social não informada !!!")}));
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from PARAMETROS")).toInt(), 1);
    EXPECT_EQ(noBanco("NUMERO1").toInt(), 1);
    EXPECT_EQ(noBanco("CNPJ").toString(), QString());
    EXPECT_EQ(noBanco("RAZAOSOC").toString(), QString());
    EXPECT_EQ(noBanco("UF").toString(), QStringLiteral("SP"));
    EXPECT_EQ(noBanco("SERVEMAIL_PORTA").toInt(), 587);
    EXPECT_EQ(noBanco("COD_CTREDUZ").toInt(), 0);
    EXPECT_EQ(noBanco("EMAIL_TEXTO").toString(), QString());
}

TEST_F(Empresa, MenusAndTheStatementIconRunTheCheck) {
    // an incomplete record: each opening reports it and opens the company window
    c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, RAZAOSOC) values (1, 'ACME')"));
    abreMenu(w->Movimentao1);
    abreMenu(w->Relatrios1);
    w->MovimentaoBancria1->trigger();
    w->BMovBanc->click();
    EXPECT_EQ(abertas, 4);
    EXPECT_EQ(extratos, 2);   // the statement window opens after the check, whatever its answer
    EXPECT_EQ(rec.texts(), QStringList(4, u("Razão Social não informada !!!")));
    // other menus do not check; "Parâmetros" opens the window without a check
    rec.clear();
    // Cadastros does not check; Parâmetros opens the company window directly, making five openings
    // and no message.
    abreMenu(w->Cadastros1);
    w->Parmetros1->trigger();
    EXPECT_EQ(abertas, 5);
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(Empresa, AShortTradeNameIsSavedButTheCheckAsksForMore) {
    // the operator fills the record in the window with a trade name of 3 and saves
    naJanela = [](TFCadParam& f) {
        // The operator writes through the window's own dataset fields by name and saves with
        // BSalvaClick. The 3-letter FANTASIA and a CNPJ with letters are both stored as typed.
        data::Dataset& q = *f.FDQuery;
        const std::pair<const char*, const char*> valores[] = {
            {"RAZAOSOC", "PADARIA ESTRELA LTDA"}, {"FANTASIA", "PEL"},        {"ENDERECO", "RUA DAS FLORES, 10"},
            {"BAIRRO", "CENTRO"},                 {"CIDADE", "SANTOS"},       {"CNPJ", "12ABC34501DE35"},
            {"E_MAIL", "contato@estrela.com"},    {"CELULAR", "13991234567"}, {"CEP", "11010000"}};
        for (const auto& [coluna, valor] : valores) q[QLatin1String(coluna)].setValue(QString::fromUtf8(valor));
        f.BSalvaClick();
    };
    w->Parmetros1->trigger();
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(noBanco("FANTASIA").toString(), QStringLiteral("PEL"));
    EXPECT_EQ(noBanco("CNPJ").toString(), QStringLiteral("12ABC34501DE35"));
    // the next opening of "Movimentação" reports it and opens the window again
    naJanela = [](TFCadParam& f) {
        (*f.FDQuery)[QStringLiteral("FANTASIA")].setValue(QStringLiteral("PADARIA ESTRELA"));
        f.BSalvaClick();
    };
    // The check behind Movimentação rejects the 3-letter name and opens the window, where naJanela
    // saves "PADARIA ESTRELA". That makes the second opening.
    abreMenu(w->Movimentao1);
    EXPECT_EQ(abertas, 2);
    EXPECT_EQ(rec.texts(), QStringList{u("Nome Fantasia não informada !!!")});
    // completed there: the next opening passes
    rec.clear();
    // The record now passes, so no window opens, the count stays at 2, and the mark reaches the
    // working date.
    abreMenu(w->Movimentao1);
    EXPECT_EQ(abertas, 2);
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(w->Dt_Chk_Empr, w->Dt_TrabSy);
}

// Company record window: the row made on an empty table, masks, the checks on leaving a
// field, the save rules, the keys, closing without saving.
#include "masterdata/UCadParam.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals for expected texts with accents, such as "Manutenção de Parâmetros".
QString u(const char* s) { return QString::fromUtf8(s); }

// Fixture with a test database, a shorthand for its connection and a recorder that captures every
// message box the window would show.
class Param : public ::testing::Test {
protected:
    testsupport::TestDb db;
    // This member is initialised after db because it is declared after it. Moving it above db
    // would bind it to an object not yet constructed.
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;

    // a record every rule accepts
    void completa() {
        // CPF is empty and CNPJ is filled, since the save rules want one of the two. TROCA_CHQ 'S'
        // and port 465 differ from the defaults of an empty table.
        c.execute(u("insert into PARAMETROS (NUMERO1, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, CEP, CPF, CNPJ, "
                    "FONE1, CELULAR, E_MAIL, TROCA_CHQ, SERVEMAIL_PORTA) values (1, 'PADARIA ESTRELA LTDA', "
                    "'ESTRELA', 'RUA DAS FLORES, 10', 'CENTRO', 'SANTOS', 'SP', '11010000', '', '12345678000195', "
                    "'1332345678', '13991234567', 'contato@estrela.com', 'S', 465)"));
    }
    // Reads one column of row NUMERO1 = 1 straight from the database, so tests see what was
    // committed. The column name is concatenated into the SQL.
    QVariant noBanco(const QString& coluna) {
        return c.scalar(QStringLiteral("select ") + coluna + QStringLiteral(" from PARAMETROS where NUMERO1 = 1"));
    }
    // Clears the edit and types key by key with QTest, so the mask and the upper-casing act as
    // they would for a user. The cursor goes to position 0 so masked typing starts at the first
    // placeholder.
    static void digita(widgets::DBEdit* e, const QString& texto) {
        e->selectAll();
        e->del();
        e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    }
    // Runs pending events, such as the showing of the window and focus changes, so their handlers
    // finish before assertions.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

// On an empty table, opening writes a default row at once and leaves it in Edit: UF SP, port 587,
// LANCA_CHQ_EXTRATO S, TROCA_CHQ N, percent 0 and zero codes.
TEST_F(Param, EmptyTableGetsTheDefaultRowInEdit) {
    TFCadParam f(c);
    EXPECT_EQ(f.windowTitle(), u("Manutenção de Parâmetros"));
    f.FormShow();
    settle();
    EXPECT_EQ(f.FDQuery->state(), data::DsState::Edit);
    ASSERT_EQ(c.scalar(QStringLiteral("select count(*) from PARAMETROS")).toInt(), 1);
    EXPECT_EQ(noBanco("UF").toString(), QStringLiteral("SP"));
    EXPECT_EQ(noBanco("SERVEMAIL_PORTA").toInt(), 587);
    EXPECT_EQ(noBanco("LANCA_CHQ_EXTRATO").toString(), QStringLiteral("S"));
    EXPECT_EQ(noBanco("TROCA_CHQ").toString(), QStringLiteral("N"));
    // Compares in SQL so the result does not depend on how the decimal is turned into text.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from PARAMETROS where TROCA_PERC = 0")).toInt(), 1);
    for (const char* z : {"COD_BANCO", "COD_AGENCIA", "COD_CTREDUZ", "TROCA_DIAS"}) EXPECT_EQ(noBanco(z).toInt(), 0) << z;
    // empty texts, not nulls: the save rules tell an empty CNPJ from a missing one
    for (const char* v : {"RAZAOSOC", "FANTASIA", "CEP", "CNPJ", "CPF", "FONE1", "E_MAIL", "EMAIL_TEXTO", "RODAPE_EXTR"}) {
        EXPECT_FALSE(noBanco(v).isNull()) << v;
        EXPECT_EQ(noBanco(v).toString(), QString()) << v;
    }
    // The controls show the stored defaults: "Não" for N, and the percent with a comma as "0,00".
    EXPECT_EQ(f.GUF->text(), QStringLiteral("SP"));
    EXPECT_EQ(f.GEMailPorta->text(), QStringLiteral("587"));
    EXPECT_EQ(f.GTroca->currentText(), u("Não"));
    EXPECT_EQ(f.GTrocaPerc->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.GNome->text(), QString());
    // storedText is the CEP without its mask characters, so an empty row gives an empty text.
    EXPECT_EQ(f.GCEP->storedText(), QString());
}

// A stored row is opened in Edit. Contact columns left null in the table read as empty texts in
// the dataset.
TEST_F(Param, ExistingRowIsEditedWithNullContactsAsEmptyTexts) {
    c.execute(u("insert into PARAMETROS (NUMERO1, RAZAOSOC, UF, TROCA_CHQ, TROCA_PERC, CEP, FONE1, CNPJ) "
                "values (1, 'LOJA D''ÁGUA', 'RJ', 'S', 1234.5, '01310100', '1133334444', '12ABC34501DE35')"));
    TFCadParam f(c);
    f.FormShow();
    settle();
    data::Dataset& q = *f.FDQuery;
    EXPECT_EQ(q.state(), data::DsState::Edit);
    for (const char* v : {"FONE2", "CELULAR", "CPF", "E_MAIL", "RODAPE_EXTR"}) {
        EXPECT_FALSE(q[QLatin1String(v)].isNull()) << v;
        EXPECT_EQ(q[QLatin1String(v)].asString(), QString()) << v;
    }
    // A CNPJ with letters is kept exactly as stored.
    EXPECT_TRUE(q[QStringLiteral("CNPJ")].asString() == QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(f.GNome->text(), u("LOJA D'ÁGUA"));
    EXPECT_EQ(f.GTroca->currentText(), QStringLiteral("Sim"));
    // 1234.5 is shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(f.GTrocaPerc->text(), QStringLiteral("1.234,50"));
    // the masks show the stored characters in their places
    EXPECT_EQ(f.GCEP->displayText(), QStringLiteral("01.310-100"));
    EXPECT_EQ(f.GFone1->displayText(), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(f.GCNPJ->displayText(), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(noBanco("RAZAOSOC").toString(), u("LOJA D'ÁGUA"));  // nothing written by opening
}

// Each masked edit is typed with its characters only. The display adds the mask, and saving stores
// only the typed characters, with CNPJ letters upper-cased.
TEST_F(Param, MasksStoreTheTypedCharactersOnly) {
    completa();
    TFCadParam f(c);
    f.FormShow();
    settle();
    struct Caso {
        widgets::DBEdit* e;
        const char* coluna;
        const char* digitado;
        const char* mostrado;
        const char* gravado;
    };
    const Caso casos[] = {
        {f.GCEP, "CEP", "01310100", "01.310-100", "01310100"},
        {f.GFone1, "FONE1", "1133334444", "(11)3333-4444", "1133334444"},
        {f.GFone2, "FONE2", "1144445555", "(11)4444-5555", "1144445555"},
        {f.GCelular, "CELULAR", "11987654321", "(11)98765-4321", "11987654321"},
        {f.GCNPJ, "CNPJ", "12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35"},  // letters upper-cased
    };
    for (const Caso& k : casos) {
        digita(k.e, QLatin1String(k.digitado));
        EXPECT_EQ(k.e->displayText(), QLatin1String(k.mostrado)) << k.coluna;
    }
    // Saving with every rule passed shows no message and accepts the dialog.
    f.BSalvaClick();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    for (const Caso& k : casos) EXPECT_EQ(noBanco(QLatin1String(k.coluna)).toString(), QLatin1String(k.gravado));
}

TEST_F(Param, LeavingAFieldChecksIt) {
    struct Caso {
        // Pointers to members, so one loop can drive any edit and its exit handler on a new
        // window.
        widgets::DBEdit* TFCadParam::*campo;
        void (TFCadParam::*saida)();
        const char* digitado;
        QStringList mensagens;  // "kind:text"
    };
    const QString razao = u("error:Razão Social e ou Nome não informada !!!");
    // Rules on leaving a field, as these cases show: a 4-character name or a 1-character trade
    // name is refused, a CEP needs 8 digits, Fone1 9, a mobile 11. E-mail needs "@", "." and more
    // than 10 characters. A wrong CPF or CNPJ gives an error and then a message, and an empty one
    // passes.
    const Caso casos[] = {
        {&TFCadParam::GNome, &TFCadParam::GNomeExit, "ACME", {razao}},
        {&TFCadParam::GNome, &TFCadParam::GNomeExit, "ACME SA", {}},
        {&TFCadParam::GFan, &TFCadParam::GFanExit, "A", {u("error:Nome Fantasia ou Apelido não informado !!!")}},
        {&TFCadParam::GFan, &TFCadParam::GFanExit, "AB", {}},
        {&TFCadParam::GEnd, &TFCadParam::GEndExit, "R", {u("error:Endereço não informado !!!")}},
        {&TFCadParam::GBai, &TFCadParam::GBaiExit, "B", {u("error:BAIRRO não informado !!!")}},
        {&TFCadParam::GCid, &TFCadParam::GCidExit, "C", {u("error:CIDADE não informada !!!")}},
        {&TFCadParam::GUF, &TFCadParam::GUFExit, "S", {u("error:UF não informado !!!")}},
        {&TFCadParam::GUF, &TFCadParam::GUFExit, "", {u("error:UF não informado !!!")}},
        {&TFCadParam::GCEP, &TFCadParam::GCEPExit, "0131010", {u("error:CEP não informado !!!")}},
        {&TFCadParam::GCEP, &TFCadParam::GCEPExit, "01310100", {}},
        {&TFCadParam::GFone1, &TFCadParam::GFone1Exit, "11333344", {u("error:Fone1 não informado !!!")}},
        {&TFCadParam::GFone1, &TFCadParam::GFone1Exit, "113333444", {}},
        {&TFCadParam::GFone2, &TFCadParam::GFone2Exit, "", {u("error:Fone2 não informado !!!")}},
        {&TFCadParam::GCelular, &TFCadParam::GCelularExit, "1198765432", {u("error:CELULAR não informado !!!")}},
        {&TFCadParam::GCelular, &TFCadParam::GCelularExit, "11987654321", {}},
        {&TFCadParam::GEMail, &TFCadParam::GEMailExit, "a@b.com.br", {u("error:E_MAIL inválido !!!")}},   // 10
        {&TFCadParam::GEMail, &TFCadParam::GEMailExit, "abcdefghijk", {u("error:E_MAIL inválido !!!")}},  // no @
        {&TFCadParam::GEMail, &TFCadParam::GEMailExit, "abc@defghij", {u("error:E_MAIL inválido !!!")}},  // no .
        {&TFCadParam::GEMail, &TFCadParam::GEMailExit, "ab@c.com.br", {}},
        {&TFCadParam::GCPF, &TFCadParam::GCPFExit, "123.456.789-08",
         {u("error:C.P.F. Inválido !"), u("message:CPF inválido!!!")}},
        {&TFCadParam::GCPF, &TFCadParam::GCPFExit, "123.456.789-09", {}},
        {&TFCadParam::GCPF, &TFCadParam::GCPFExit, "", {}},
        {&TFCadParam::GCNPJ, &TFCadParam::GCNPJExit, "12ABC34501DE35", {}},
        {&TFCadParam::GCNPJ, &TFCadParam::GCNPJExit, "12345678000195", {}},
        {&TFCadParam::GCNPJ, &TFCadParam::GCNPJExit, "12ABC34501DE36",
         {u("error:C.N.P.J. Inválido !"), u("message:C.N.P.J. inválido!!!")}},
        {&TFCadParam::GCNPJ, &TFCadParam::GCNPJExit, "", {}},
    };
    completa();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.digitado);
        // A new window for each case, so a refused value never carries into the next case. All
        // open on the row from completa.
        TFCadParam f(c);
        f.FormShow();
        settle();
        widgets::DBEdit* e = f.*k.campo;
        digita(e, QString::fromUtf8(k.digitado));
        // Cleared after typing, so only the exit handler's messages are compared.
        rec.clear();
        (f.*k.saida)();
        QStringList vistas;
        // Each message becomes "kind:text", so kind, text and order are all checked against the
        // table.
        for (const auto& m : rec.entries) vistas << m.kind + QLatin1Char(':') + m.text;
        EXPECT_EQ(vistas, k.mensagens) << e->objectName().toStdString();
        // Exit checks neither post nor cancel. The window stays in Edit whatever the outcome.
        EXPECT_EQ(f.FDQuery->state(), data::DsState::Edit);
    }
}

// An accepted name fills an empty trade name with its first 20 characters. A filled trade name is
// kept, and a refused name fills nothing.
TEST_F(Param, AGoodNameFillsAnEmptyTradeName) {
    struct Caso {
        const char* nome;
        const char* fantasiaAntes;
        const char* fantasiaDepois;
    };
    const Caso casos[] = {
        {"ACME COMERCIO LTDA", "", "ACME COMERCIO LTDA"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "", "ABCDEFGHIJKLMNOPQRST"},  // 30 characters: the first 20
        {"ACME COMERCIO LTDA", "ACME", "ACME"},                          // a trade name is kept
        {"ACME", "", ""},                                                // a name refused fills nothing
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The row is rebuilt for each case with only FANTASIA set.
        c.execute(QStringLiteral("delete from PARAMETROS"));
        c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, FANTASIA) values (1, :f)"),
                  {{QStringLiteral("f"), QString::fromUtf8(k.fantasiaAntes)}});
        TFCadParam f(c);
        f.FormShow();
        settle();
        digita(f.GNome, QString::fromUtf8(k.nome));
        f.GNomeExit();
        settle();
        EXPECT_EQ((*f.FDQuery)[QStringLiteral("FANTASIA")].asString(), QString::fromUtf8(k.fantasiaDepois));
        // The dataset field and the edit both show the filled trade name.
        EXPECT_EQ(f.GFan->text(), QString::fromUtf8(k.fantasiaDepois));
    }
}

// Each case starts from the row made by completa, changes one or two columns on the dataset and
// saves. The row is stored whether or not a rule fails. Only the first failing rule is reported,
// and then the window stays open.
TEST_F(Param, SaveRulesInOrderStoreTheRowAndCloseOnlyWhenAllPass) {
    struct Caso {
        const char* coluna;
        QVariant valor;
        const char* mensagem;  // nullptr: the window closes
        // An optional second column, for rules that look at two fields or to show which rule comes
        // first.
        const char* coluna2 = nullptr;
        QVariant valor2 = {};
    };
    const QVariant nulo;
    // Save rules are looser than the exit checks: a 3-character trade name, an e-mail without "@"
    // and wrong check digits pass. The message texts differ from the exit checks' texts, and the
    // last case shows the name rule is reported before the CEP rule.
    const Caso casos[] = {
        {"RAZAOSOC", QStringLiteral("ACME"), "Razão Social e ou Nome não informada !!!"},
        {"FANTASIA", QStringLiteral("A"), "Nome Fantasia ou Apelido não informado !!!"},
        {"FANTASIA", QStringLiteral("ABC"), nullptr},  // the window takes a short trade name
        {"ENDERECO", QStringLiteral("RUA 10"), "Endereço não informado !!!"},
        {"BAIRRO", QStringLiteral("B"), "Bairro não informado !!!"},
        {"CIDADE", QStringLiteral("RS"), "Cidade não informada !!!"},
        {"UF", QStringLiteral("S"), "UF não informada !!!"},
        {"CNPJ", QStringLiteral(""), "CPF ou CNPJ não informado !!!", "CPF", QStringLiteral("")},
        {"CNPJ", QStringLiteral(""), nullptr, "CPF", QStringLiteral("123.456.789-09")},  // a CPF is enough
        {"E_MAIL", QStringLiteral("a@b.com.br"), "E_MAIL não informado !!!"},
        {"E_MAIL", QStringLiteral("abcdefghijk"), nullptr},  // only the field check wants the "@"
        {"CELULAR", QStringLiteral("1198765432"), "CELULAR não informado !!!"},
        {"CEP", QStringLiteral("0131010"), "CEP não informado !!!"},
        {"CNPJ", QStringLiteral("12345678000196"), nullptr},  // check digits are not a save rule
        {"RAZAOSOC", QStringLiteral("ACME"), "Razão Social e ou Nome não informada !!!", "CEP", QStringLiteral("1")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.valor.toString().toStdString());
        c.execute(QStringLiteral("delete from PARAMETROS"));
        completa();
        TFCadParam f(c);
        f.FormShow();
        data::Dataset& q = *f.FDQuery;
        // Set on the dataset, bypassing the edits' masks and exit checks, so only the save rules
        // judge the value.
        q[QLatin1String(k.coluna)].setValue(k.valor);
        if (k.coluna2) q[QLatin1String(k.coluna2)].setValue(k.valor2);
        rec.clear();
        f.BSalvaClick();
        if (k.mensagem) {
            ASSERT_EQ(rec.entries.size(), 1u);
            EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
            EXPECT_EQ(rec.entries[0].text, QString::fromUtf8(k.mensagem));
            EXPECT_NE(f.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        }
        // stored in every case; a window left open is back in edit on the row read again
        EXPECT_EQ(noBanco(QLatin1String(k.coluna)).toString(), k.valor.toString());
        if (k.coluna2) {
            EXPECT_EQ(noBanco(QLatin1String(k.coluna2)).toString(), k.valor2.toString());
        }
        // After a failed save the window re-reads the row and is back in Edit. After a successful
        // one it closes in Browse.
        EXPECT_EQ(q.state(), k.mensagem ? data::DsState::Edit : data::DsState::Browse);
    }
}

TEST_F(Param, ANullCnpjBecomesEmptyAndIsReportedOnce) {
    c.execute(u("insert into PARAMETROS (NUMERO1, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, CEP, E_MAIL, "
                "CELULAR) values (1, 'PADARIA ESTRELA', 'ESTRELA', 'RUA DAS FLORES', 'CENTRO', 'SANTOS', 'SP', "
                "'11010000', 'contato@estrela.com', '13991234567')"));
    TFCadParam f(c);
    f.FormShow();
    (*f.FDQuery)[QStringLiteral("CPF")].setValue(QVariant());  // FormShow made it empty; a null one too
    // CNPJ was never inserted and CPF is set null again after opening made it empty. The save
    // stores both as empty texts, reports the missing CNPJ once and does not accept the dialog.
    f.BSalvaClick();
    EXPECT_EQ(rec.texts(), QStringList{u("CNPJ não informado !!!")});
    EXPECT_FALSE(noBanco("CNPJ").isNull());
    EXPECT_FALSE(noBanco("CPF").isNull());
    EXPECT_EQ(noBanco("CNPJ").toString(), QString());
    EXPECT_NE(f.result(), QDialog::Accepted);
    // the next "Grava" goes on to the rule for both empty
    rec.clear();
    f.BSalvaClick();
    // With both now stored empty, the next save reaches the rule for CPF and CNPJ both empty.
    EXPECT_EQ(rec.texts(), QStringList{u("CPF ou CNPJ não informado !!!")});
}

TEST_F(Param, ClosingWithoutSavingLeavesWhatWasStored) {
    completa();
    TFCadParam f(c);
    f.show();  // FormShow on showing
    settle();
    ASSERT_EQ(f.FDQuery->state(), data::DsState::Edit);
    // Changes made in the edit and on the dataset, then discarded by closing.
    digita(f.GNome, QStringLiteral("NOME NOVO QUE NAO FICA"));
    (*f.FDQuery)[QStringLiteral("BAIRRO")].setValue(QStringLiteral("OUTRO"));
    f.reject();  // the close box
    settle();
    EXPECT_FALSE(f.isVisible());
    // Closing through reject posts nothing, so the stored name and district are unchanged.
    EXPECT_EQ(noBanco("RAZAOSOC").toString(), QStringLiteral("PADARIA ESTRELA LTDA"));
    EXPECT_EQ(noBanco("BAIRRO").toString(), QStringLiteral("CENTRO"));
    // what a failed "Grava" stored stays stored
    TFCadParam g(c);
    g.FormShow();
    (*g.FDQuery)[QStringLiteral("RAZAOSOC")].setValue(QStringLiteral("ACME"));
    (*g.FDQuery)[QStringLiteral("BAIRRO")].setValue(QStringLiteral("OUTRO"));
    g.BSalvaClick();
    (*g.FDQuery)[QStringLiteral("BAIRRO")].setValue(QStringLiteral("TERCEIRO"));
    g.reject();
    EXPECT_EQ(noBanco("RAZAOSOC").toString(), QStringLiteral("ACME"));
    EXPECT_EQ(noBanco("BAIRRO").toString(), QStringLiteral("OUTRO"));
}

TEST_F(Param, ControlsInOrderWithBoldCaptions) {
    TFCadParam f(c);
    const QList<QWidget*> ordem = {f.GNome,      f.GFan,        f.GEnd,        f.GBai,      f.GCid,
                                   f.GUF,        f.GCEP,        f.GFone1,      f.GFone2,    f.GCelular,
                                   f.GCPF,       f.GCNPJ,       f.GInscr,      f.GEMail,    f.GPasta,
                                   f.GTroca,     f.GTrocaPerc,  f.GDias,       f.GEMailRemet, f.GEMailEnder,
                                   f.GEMailUsu,  f.GEMailSenha, f.GEMailSMTP,  f.GEMailPorta, f.GEMailCorpo,
                                   f.BSalva};
    QList<QWidget*> cadeia;
    // Walks the focus chain from GNome and keeps only the listed widgets until all are found, so
    // other widgets in between do not break the order check.
    for (QWidget* w = f.GNome; cadeia.size() < ordem.size(); w = w->nextInFocusChain())
        if (ordem.contains(w)) cadeia << w;
    EXPECT_EQ(cadeia, ordem);
    const QStringList legendas = {"Razão Social ou Nome", "FANTASIA", "Endereço", "Bairro", "Cidade", "UF", "CEP",
                                  "FONE1", "FONE2", "CELULAR", "CPF", "CNPJ", "Inscrição Estadual",
                                  "E_Mail de Contato", "Pasta do arquivo Conecta", "Troca Cheques", "% de Troca",
                                  "Dias de Troca", "Nome do Remetente do E-Mail", "Endereço do E-Mail",
                                  "Usuário da conta de E-Mail", "Senha do E-Mail", "SMTP do Servidor de E-Mail",
                                  "Porta de envio de E-Mail", "Corpo do E-Mail"};
    for (int i = 0; i < legendas.size(); ++i) {
        // Each field's caption is a QLabel named "L" plus the field's objectName. The loop runs
        // over the 25 captions only, because BSalva has none.
        auto* l = f.findChild<QLabel*>(QStringLiteral("L") + ordem[i]->objectName());
        ASSERT_TRUE(l) << ordem[i]->objectName().toStdString();
        EXPECT_EQ(l->text(), legendas[i]);
        EXPECT_TRUE(l->font().bold());
    }
    EXPECT_EQ(f.BSalva->text(), QStringLiteral("Grava"));
    // The password field shows its text in normal echo mode.
    EXPECT_EQ(f.GEMailSenha->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(f.GEMailCorpo->font().bold());
    // The e-mail body uses a bold font and a text color of RGB (0, 0, 128).
    EXPECT_EQ(f.GEMailCorpo->palette().color(QPalette::Text), QColor(0, 0, 128));
}

TEST_F(Param, KeysMoveBetweenFieldsAndTheFocusComesBackToAFieldRefused) {
    completa();
    TFCadParam f(c);
    f.show();
    // The window must be active for key clicks to move the focus, so it is shown and activated
    // first.
    QApplication::setActiveWindow(&f);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), f.GNome);
    // Down and Return move to the next field and Up to the previous one, with no messages on valid
    // fields.
    QTest::keyClick(f.GNome, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.GFan);
    QTest::keyClick(f.GFan, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f.GNome);
    QTest::keyClick(f.GNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.GFan);
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();

    // 7 digits in the CEP: the message, and the focus back on the CEP
    f.GCEP->setFocus(Qt::OtherFocusReason);
    digita(f.GCEP, QStringLiteral("0131010"));
    // Leaving the CEP by Return with 7 digits shows the message and puts the focus back on the
    // CEP.
    QTest::keyClick(f.GCEP, Qt::Key_Return);
    settle();
    EXPECT_EQ(rec.texts(), QStringList{u("CEP não informado !!!")});
    EXPECT_EQ(QApplication::focusWidget(), f.GCEP);

    // the e-mail body keeps Enter and the arrows for its text
    digita(f.GCEP, QStringLiteral("01310100"));
    // The CEP was corrected above so the save at the end passes. Messages are cleared so that save
    // is judged alone.
    rec.clear();
    f.GEMailCorpo->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(f.GEMailCorpo, QStringLiteral("linha 1"));
    QTest::keyClick(f.GEMailCorpo, Qt::Key_Return);
    QTest::keyClicks(f.GEMailCorpo, QStringLiteral("linha 2"));
    QTest::keyClick(f.GEMailCorpo, Qt::Key_Up);
    // In the e-mail body, Enter starts a new line and the arrows move inside the text, so the
    // focus stays there.
    QTest::keyClick(f.GEMailCorpo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.GEMailCorpo);
    EXPECT_EQ(f.GEMailCorpo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    f.BSalvaClick();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    // The line break typed in the body is stored as "\n".
    EXPECT_EQ(noBanco("EMAIL_TEXTO").toString(), QStringLiteral("linha 1\nlinha 2"));
}

// The bank statement import window, driven headless from the statement window: the fate
// of each line, the operator's choices, the balances, the write and the refresh.
#include "Fixture.h"
#include "ledger/UCadExtrato_Dif.h"
#include "ledger/UImportaOfx.h"
#include "ofx/Amostras.h"
#include "platform/data/Query.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace ledgertest;
using amostras::Stmt;

QString S(const char* s) { return QString::fromUtf8(s); }
// The sample file's dates are in 2025, so the expected dates are built in that year.
QDate D(int mes, int dia) { return QDate(2025, mes, dia); }

// Account 2 gets the number '555' so that bank, branch and number in the sample file find it.
class ImportaOfx : public Extrato {
protected:
    void SetUp() override {
        Extrato::SetUp();
        conn().execute(QStringLiteral("update AGENCIAS set NUMCONTACORR = '555' where COD_CTREDUZ = 2"));
    }
    // Clears the handler even when a test stops halfway, so no handler outlives its test.
    void TearDown() override { widgets::setModalHandler({}); }
    // Writes the sample into the test database's folder and returns the path it was written to.
    QString arquivo(const char* nome, const QByteArray& conteudo) {
        return amostras::grava(QDir(db.dir()).filePath(QString::fromLatin1(nome)), conteudo);
    }
    // The destination cell holds a combo when the line has choices, and plain text otherwise.
    static QString destino(TFImportaOfx& j, int r) {
        if (auto* c = qobject_cast<QComboBox*>(j.GLinhas->cellWidget(r, TFImportaOfx::ColDestino))) return c->currentText();
        return j.GLinhas->item(r, TFImportaOfx::ColDestino)->text();
    }
    static QComboBox* combo(TFImportaOfx& j, int r, int col) { return qobject_cast<QComboBox*>(j.GLinhas->cellWidget(r, col)); }
};

// Bank "001", branch "20", account "555": four lines, the first a cheque numbered 123, then the
// ledger balance the file states.
const Stmt kExtrato{"001", "20", "555",
                    {{"20250703230000[-3:BRT]", "-70,00", "A1", "", "CHEQUE", "123"},
                     {"20250704", "500.00", "A2", "PIX RECEBIDO"},
                     {"20250705", "-0.10", "A3", "TARIFA"},
                     {"20250705", "-9.99", "A4", "IOF"}},
                    "419.81"};

TEST_F(ImportaOfx, TheOperatorsChoicesAreWrittenAndTheStatementRefreshed) {
    // An earlier TARIFA of type 3; the new TARIFA line takes its type from it.
    lanca(2, D(7, 1), 1, "D", 10, true, 3, S("TARIFA"));
    // Two open cheques of 70,00. The cheque in the file carries number 123 but is dated nearer the
    // second cheque, which it is matched to first.
    const int cheque = lanca(2, D(7, 2), 123, "D", 7000, false, 1, S("CHEQUE 123"));
    const int outro = lanca(2, D(7, 3), 9, "D", 7000, false, 1, S("CHEQUE 9"));
    const QString caminho = arquivo("extrato.ofx", amostras::sgml({kExtrato}));
    auto w = abre();
    QStringList abertas;
    // Queued answers to the questions the window asks. The yes leads to the difference window,
    // hence its place second in the list checked after the import.
    rec.answers = {true};   // the balance difference: yes
    widgets::setModalHandler([&](QDialog& d) -> int {
        abertas << QString::fromLatin1(d.metaObject()->className());
        if (auto* dif = dynamic_cast<TFCadExtrato_Dif*>(&d)) {
            dif->FormShow();
            EXPECT_EQ(dif->GCC->currentText(), w->GCC->currentText());
            return QDialog::Rejected;
        }
        auto* j = dynamic_cast<TFImportaOfx*>(&d);
        if (!j) return QDialog::Rejected;
        j->FormShow();
        EXPECT_TRUE(j->abreArquivo(caminho));
        EXPECT_EQ(j->windowTitle(), S("Importar Extrato (OFX)"));
        EXPECT_EQ(j->GCC->currentText(), w->GCC->currentText());   // found by bank, branch and number
        EXPECT_EQ(j->GLinhas->rowCount(), 4);
        // nearest date first: the cheque of the 3rd, though the 2nd carries the cheque's number
        EXPECT_EQ(destino(*j, 0), S("Conciliar com 03/07/2025, doc. 9, CHEQUE 9"));
        EXPECT_EQ(destino(*j, 1), S("Incluir"));
        EXPECT_EQ(combo(*j, 1, TFImportaOfx::ColTipo)->currentText(), S("(escolha)"));
        EXPECT_EQ(combo(*j, 2, TFImportaOfx::ColTipo)->currentData().toInt(), 3);   // as the earlier TARIFA
        EXPECT_EQ(j->GLinhas->item(3, TFImportaOfx::ColTexto)->text(), S("IOF"));
        EXPECT_EQ(j->LSaldoBanco->text(), S("Saldo do banco em 10/07/2025: 419,81"));
        // the operator settles the other cheque, leaves the IOF out and sets the default type
        QComboBox* d0 = combo(*j, 0, TFImportaOfx::ColDestino);
        d0->setCurrentIndex(d0->findData(cheque));
        // setCurrentIndex does not emit activated, which is only sent on user choice, so the
        // signal is emitted by hand for the window to react.
        emit d0->activated(d0->currentIndex());
        j->GLinhas->item(3, TFImportaOfx::ColMarca)->setCheckState(Qt::Unchecked);
        // This first confirm is refused, because the PIX line still has no document type.
        j->BConfClick();
        EXPECT_EQ(rec.texts().last(), S("Escolha o tipo de documento do lançamento 04/07/2025 500,00 PIX RECEBIDO."));
        j->GTipo->setCurrentIndex(j->GTipo->findData(2));
        // The default type fills only lines without a type; the TARIFA keeps its 3.
        j->GTipoChange();
        EXPECT_EQ(combo(*j, 1, TFImportaOfx::ColTipo)->currentData().toInt(), 2);
        EXPECT_EQ(combo(*j, 2, TFImportaOfx::ColTipo)->currentData().toInt(), 3);
        // With the IOF line left out, the bank's 419,81 minus the system's 429,80 gives -9,99, the
        // IOF amount.
        EXPECT_EQ(j->LSaldoSistema->text(),
                  S("Saldo real no sistema em 10/07/2025, após a importação: 429,80 (diferença de -9,99)"));
        // When the environment variable is set, a picture of the window is saved to the path it
        // names.
        if (!qEnvironmentVariableIsEmpty("QUELTO_SCREENSHOT")) {
            j->show();
            QApplication::processEvents();
            j->grab().save(qEnvironmentVariable("QUELTO_SCREENSHOT"));
        }
        // The second confirm passes every check and writes.
        j->BConfClick();
        return j->result();
    });
    w->BImportaOfxClick();
    EXPECT_EQ(abertas, QStringList({"TFImportaOfx", "TFCadExtrato_Dif"}));
    // One line reconciled (the cheque) and two included (PIX and TARIFA); the unchecked IOF is
    // counted nowhere.
    EXPECT_TRUE(rec.texts().contains(S("Conciliados: 1. Incluídos: 2. Já importados: 0.")));
    EXPECT_TRUE(rec.texts().last().startsWith(S("Conta ALFA-Norte: o saldo do banco em 10/07/2025 é 419,81 e o saldo "
                                                "real no sistema é 429,80."))) << rec.texts().last().toStdString();

    const std::vector<Linha> l = linhas(2);
    // The earlier TARIFA, the two cheques, and the two new lines.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[1].sequencia, cheque);
    EXPECT_EQ(l[1].baixado, S("S"));
    // The settlement date is the bank line's date, not the date of the system entry.
    EXPECT_EQ(l[1].dtBaixa, D(7, 3));
    EXPECT_EQ(l[2].sequencia, outro);
    EXPECT_EQ(l[2].baixado, S("N"));
    EXPECT_EQ(l[3].historico, S("PIX RECEBIDO"));
    EXPECT_EQ(l[3].tpdocum, 2);
    EXPECT_EQ(l[4].historico, S("TARIFA"));
    EXPECT_EQ(l[4].tpdocum, 3);
    confereSaldos(2);
    // After the import the statement's query holds all five lines, not the three there were
    // before.
    EXPECT_EQ(w->FDQuery->recordCount(), 5);   // the statement shows what was written

    // again, by its key: what was written is already imported, the line left out can come in now
    bool aberta = false;
    widgets::setModalHandler([&](QDialog& d) -> int {
        auto* j = dynamic_cast<TFImportaOfx*>(&d);
        if (!j) return QDialog::Rejected;
        aberta = true;
        j->FormShow();
        EXPECT_TRUE(j->abreArquivo(caminho));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(destino(*j, r), S("Já importado")) << r;
        EXPECT_EQ(destino(*j, 3), S("Incluir"));
        return QDialog::Rejected;
    });
    w->show();
    QApplication::processEvents();
    // F9 on the statement grid opens the import window again, this time with no button.
    QTest::keyClick(w->GrExt, Qt::Key_F9);
    w->hide();
    EXPECT_TRUE(aberta);
}

// One entry of the system settles one line of the bank: chosen for two, nothing is written.
TEST_F(ImportaOfx, OneEntryForOneLine) {
    const int boleto = lanca(2, D(7, 2), 1, "D", 5000, false, 1, S("BOLETO"));
    const Stmt s{"1", "20", "555", {{"20250702", "-50.00", "B1", "BOLETO"}, {"20250703", "-50.00", "B2", "BOLETO"}}, "-50.00"};
    auto w = abre();
    // Built directly rather than through the statement window, so the account list is copied in by
    // hand.
    TFImportaOfx j(conn(), w.get());
    j.contas = w->itensContas();
    j.FormShow();
    ASSERT_TRUE(j.abreArquivo(arquivo("boletos.ofx", amostras::sgml({s}))));
    // Both bank lines could match the one boleto; the first takes it and the second is left to be
    // included.
    EXPECT_EQ(destino(j, 0), S("Conciliar com 02/07/2025, doc. 1, BOLETO"));
    EXPECT_EQ(destino(j, 1), S("Incluir"));
    QComboBox* d1 = combo(j, 1, TFImportaOfx::ColDestino);
    d1->setCurrentIndex(d1->findData(boleto));
    // The operator points the second line at the same entry, so confirming must refuse and write
    // nothing.
    emit d1->activated(d1->currentIndex());
    const int antes = conta(2);
    j.BConfClick();
    EXPECT_EQ(rec.texts().last(),
              S("O mesmo lançamento do sistema foi escolhido para duas linhas do banco (03/07/2025 -50,00 BOLETO)."));
    EXPECT_EQ(conta(2), antes);
    // Unchecking the first line leaves the second alone with the boleto: one reconciliation,
    // settled on the second line's date.
    j.GLinhas->item(0, TFImportaOfx::ColMarca)->setCheckState(Qt::Unchecked);
    j.BConfClick();
    EXPECT_EQ(rec.texts().last(), S("Conciliados: 1. Incluídos: 0. Já importados: 0."));
    const std::vector<Linha> l = linhas(2);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].dtBaixa, D(7, 3));
    confereSaldos(2);
}

TEST_F(ImportaOfx, AnAccountNotFoundIsAskedForAndADamagedFileRefused) {
    const Stmt alheio{"1", "20", "999", {{"20250704", "12.00", "Z1", "PIX"}}, "12.00"};
    const QString caminho = arquivo("alheio.ofx", amostras::xml({alheio}));
    const QByteArray inteiro = amostras::sgml({kExtrato});
    // Cut just before the third line's identifier, so the file ends in the middle of the
    // statement.
    const QString cortado = arquivo("cortado.ofx", inteiro.left(inteiro.indexOf("A3")));
    auto w = abre();
    TFImportaOfx j(conn(), w.get());
    j.contas = w->itensContas();
    j.FormShow();
    ASSERT_TRUE(j.abreArquivo(caminho));
    // Account 999 matches no account, so none is chosen and no line gets a destination.
    EXPECT_EQ(j.GCC->currentText(), S("(escolha a conta)"));
    EXPECT_EQ(destino(j, 0), S("—"));
    j.BConfClick();
    EXPECT_EQ(rec.texts().last(), S("Escolha a conta do sistema que recebe a conta 999 (banco 1, agência 20) do arquivo."));
    j.GCC->setCurrentIndex(j.GCC->findText(j.contas.at(2)));
    j.GCCChange();
    EXPECT_EQ(destino(j, 0), S("Incluir"));
    // Once an account is chosen, the bank's 12,00 against the system's 62,00 after the import
    // gives a difference of -50,00.
    EXPECT_EQ(j.LSaldoSistema->text(), S("Saldo real no sistema em 10/07/2025, após a importação: 62,00 (diferença de -50,00)"));

    const int antes = conta(2);
    // A damaged file returns false, empties the grid and disables confirming, so nothing can be
    // written.
    EXPECT_FALSE(j.abreArquivo(cortado));
    EXPECT_TRUE(rec.texts().last().startsWith(S("cortado.ofx está incompleto ou danificado"))) << rec.texts().last().toStdString();
    EXPECT_EQ(j.GLinhas->rowCount(), 0);
    EXPECT_FALSE(j.BConf->isEnabled());
    EXPECT_EQ(conta(2), antes);
}

} // namespace

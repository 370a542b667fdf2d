// The cheque register: the opening list, every filter and ordering, a new cheque and
// a double-clicked one through the capture window with the list refreshed, and the
// two printed lists with their footer.
#include "cheques/UCadCheques.h"
#include "cheques/UCadCheques1.h"
#include "platform/data/Dataset.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using data::Money;

namespace {

// Every fixture date is an offset from this day, so the expected lists and orderings hold on
// whatever day the suite runs.
const QDate kHoje = QDate::currentDate();

// One fixture row; SetUp turns each field into a parameter of the CHEQUES insert.
struct Cheque {
    int numero;  // also tells the cheques apart in the lists
    int banco, agencia;
    int diasReceb;  // received today minus this
    int diasPre;    // good for today plus this
    const char* nome;
    // Cents, so 3050 is printed as 30,50.
    qint64 centavos;
    const char* situacao;
    const char* devolvido;
    const char* repasse;
    int diasBaixa;  // -1: no write-off date
    // Only cheque 400 has one (341); the printed row of cheque 200 shows the 0 of the others.
    int depBanco;
};

// numbers 100..: the seven cheques of the fixture
const Cheque kCheques[] = {
    {100, 341, 10, 1, 20, "SILVA", 1000, "N", "N", "", -1, 0},
    {150, 237, 20, 2, 5, "Maria da Silva", 2000, "N", "N", "", -1, 0},
    {200, 1, 30, 3, 5, "D'Ávila Comércio", 3050, "N", "N", "", -1, 0},
    {201, 341, 30, 4, 1, "JOSÉ 50% À VISTA", 4000, "N", "N", "", -1, 0},
    {300, 341, 10, 5, 2, "PEDRO", 5000, "S", "N", "Fornecedor Alfa", 3, 0},
    {400, 237, 10, 6, 3, "ANA", 6000, "S", "S", "", 2, 341},
    {500, 341, 10, 45, 0, "ANTIGO", 7000, "N", "N", "", -1, 0},  // received 45 days ago
};

// Each test gets its own database with the seven cheques and a register window built on it after
// the rows exist.
class Consulta : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    // Shared with the window: the capture test sees the window set these before each capture opens
    // and clear them afterwards.
    bool novo = false;
    int seq = 0;
    std::unique_ptr<TFCadCheques> w;

    void SetUp() override {
        for (const Cheque& c : kCheques) {
            // A negative diasBaixa stores a typed null date. For example, cheque 150 is stored as
            // received two days ago and good for five days ahead.
            db.conn().execute(
                QStringLiteral("insert into CHEQUES (SEQUENCIA, COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE, DT_RECEB, DT_PRE,"
                               " NOME, VALOR, SITUACAO, DEVOLVIDO, REPASSE, DT_BAIXA, DEP_BANCO, DEP_AGENCIA, TIPO_DEP_REP,"
                               " TRANFMOVIM, REAPRESENTADO1, REAPRESENTADO2, DEV_SITUACAO)"
                               " values (0, :b, :a, 1000, :n, :r, :p, :nome, :v, :s, :d, :rep, :bx, :db, 0, 'D', 'N', 'N', 'N', 'N')"),
                {{"b", c.banco}, {"a", c.agencia}, {"n", c.numero}, {"r", kHoje.addDays(-c.diasReceb)},
                 {"p", kHoje.addDays(c.diasPre)}, {"nome", QString::fromUtf8(c.nome)},
                 {"v", QVariant::fromValue(Money::fromCents(c.centavos))}, {"s", QLatin1String(c.situacao)},
                 {"d", QLatin1String(c.devolvido)}, {"rep", QString::fromUtf8(c.repasse)},
                 {"bx", c.diasBaixa < 0 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(kHoje.addDays(-c.diasBaixa))},
                 {"db", c.depBanco}});
        }
        // The owner name given here is what the report value "Dono" returns in the printing test.
        w = std::make_unique<TFCadCheques>(db.conn(), cheques::ValoresPrincipal{novo, seq, QStringLiteral("EMPRESA"), db.dir()});
        // Runs the opening search, so the list is already filled when a test starts.
        w->FormShow();
    }
    // Cheque numbers in the dataset's current order, which is the order each expected list is
    // written in.
    QList<int> numeros() {
        QList<int> r;
        data::Dataset& q = *w->FDQuery;
        for (int i = 0; i < q.recordCount(); ++i) r << q.valueAt(i, q.field(QStringLiteral("NUMCHEQUE")).column).toInt();
        return r;
    }
    // Only sets the two combos; a caller still has to run BBuscaClick for the list to change.
    void todos() {  // every situation
        w->GAbe->setCurrentIndex(0);
        w->GDev->setCurrentIndex(0);
    }
};

} // namespace

// Only 30 days back, so 500 (45 days) is left out; held and not returned drops 300 and 400.
// Good-for order gives 201 (+1), then 200 and 150 (both +5, bank 1 before 237), then 100 (+20).
TEST_F(Consulta, OpensOnHeldNotReturnedChequesOfTheLast30DaysByGoodForDate) {
    EXPECT_EQ(w->GDti->date(), kHoje.addDays(-30));
    EXPECT_EQ(w->GDtf->date(), kHoje);
    EXPECT_EQ(w->GOrd->currentText(), QStringLiteral("Pré/Ban/Age/CC/Cheque"));
    EXPECT_EQ(numeros(), (QList<int>{201, 200, 150, 100}));  // same day: bank 1 before 237
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta Cheques"));
    auto* m = w->DBGrid1->gridModel();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Seq."));
    EXPECT_EQ(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), QStringLiteral("Pago"));
    // Down and Up between the filters, out of a date edit too
    w->show();
    // The window has to be active and its events processed before the focus checks can hold.
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    // typing starts in "Cheque", its text selected
    EXPECT_EQ(QApplication::focusWidget(), w->GCodi);
    EXPECT_EQ(w->GCodi->selectedText(), w->GCodi->text());
    w->GDtf->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // A date edit hands focus to its inner line edit, so that is what gets compared.
    EXPECT_EQ(QApplication::focusWidget(), w->GDti->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->GDtf->lineEdit());
    w->hide();
}

// The date fields are never touched, so the 30-day window from the opening stays in force and 500
// never appears in any case.
TEST_F(Consulta, FiltersAndOrderings) {
    // From the cases, ordem is the GOrd index: 0 sequence, 1 bank/branch/account/cheque, 2 and 3
    // write-off, 4 name, 5 good-for. abe is GAbe: 1 written off, 2 held. dev is GDev: 1 not
    // returned, 2 returned. A valor of 0 means no value filter.
    const struct {
        const char* caso;
        int ordem, abe, dev;
        const char* codi;
        const char* codf;
        const char* ban;
        const char* age;
        const char* nome;
        const char* rep;
        qint64 valor;
        QList<int> esperado;
    } casos[] = {
        {"every cheque by sequence", 0, 0, 0, "0", "99999999", "0", "0", "", "", 0, {100, 150, 200, 201, 300, 400}},
        {"a bank does not filter by sequence", 0, 0, 0, "0", "99999999", "341", "0", "", "", 0, {100, 150, 200, 201, 300, 400}},
        {"it does with another ordering", 1, 0, 0, "0", "99999999", "341", "0", "", "", 0, {100, 300, 201}},
        {"a branch always filters", 0, 0, 0, "0", "99999999", "0", "30", "", "", 0, {200, 201}},
        {"cheque 100 to 200", 0, 0, 0, "100", "200", "0", "0", "", "", 0, {100, 150, 200}},
        {"silva in any case", 0, 0, 0, "0", "99999999", "0", "0", "silva", "", 0, {100, 150}},
        {"a quote", 0, 0, 0, "0", "99999999", "0", "0", "d'ávila", "", 0, {200}},
        {"a percent sign as typed", 0, 0, 0, "0", "99999999", "0", "0", "50%", "", 0, {201}},
        {"passed on to", 0, 0, 0, "0", "99999999", "0", "0", "", "alfa", 0, {300}},
        {"a value", 0, 0, 0, "0", "99999999", "0", "0", "", "", 3050, {200}},
        {"written off only", 0, 1, 0, "0", "99999999", "0", "0", "", "", 0, {300, 400}},
        {"returned only", 0, 0, 2, "0", "99999999", "0", "0", "", "", 0, {400}},
        {"not returned, held", 0, 2, 1, "0", "99999999", "0", "0", "", "", 0, {100, 150, 200, 201}},
        {"bank, branch, account, cheque", 1, 0, 0, "0", "99999999", "0", "0", "", "", 0, {200, 400, 150, 100, 300, 201}},
        {"write-off date first", 2, 0, 0, "0", "99999999", "0", "0", "", "", 0, {300, 400}},
        {"write-off bank first", 3, 0, 0, "0", "99999999", "0", "0", "", "", 0, {300, 400}},
        {"name", 4, 0, 0, "0", "99999999", "0", "0", "", "", 0, {400, 200, 201, 150, 300, 100}},
        {"good-for date", 5, 0, 0, "0", "99999999", "0", "0", "", "", 0, {201, 300, 400, 200, 150, 100}},
    };
    // Every field is set in every case, so nothing is carried over from the one before. In the
    // bank 341 case with ordem 1, the matches are 100 (branch 10), 300 (branch 10) and 201 (branch
    // 30), giving 100, 300, 201.
    for (const auto& c : casos) {
        w->GOrd->setCurrentIndex(c.ordem);
        w->GAbe->setCurrentIndex(c.abe);
        w->GDev->setCurrentIndex(c.dev);
        w->GCodi->setText(QLatin1String(c.codi));
        w->GCodf->setText(QLatin1String(c.codf));
        w->GBan->setText(QLatin1String(c.ban));
        w->GAge->setText(QLatin1String(c.age));
        w->GNom->setText(QString::fromUtf8(c.nome));
        w->GRNo->setText(QString::fromUtf8(c.rep));
        w->GVal->setValue(Money::fromCents(c.valor));
        w->BBuscaClick();
        QList<int> r = numeros();
        // written-off orderings: the ones with a write-off date, held ones have none
        if (c.ordem == 2 || c.ordem == 3) r.removeIf([](int n) { return n < 300; });
        EXPECT_EQ(r, c.esperado) << c.caso;
    }
    // Covers every case, the quote and the percent sign included: no message was raised.
    EXPECT_TRUE(rec.entries.empty());
    // by sequence the list stands on the most recent cheque
    w->GOrd->setCurrentIndex(0);
    // The cheque range is still 0 to 99999999 from the last case; only situation, value and
    // passed-on-to need resetting.
    todos();
    w->GVal->setValue(Money());
    w->GRNo->clear();
    w->BBuscaClick();
    EXPECT_EQ(w->FDQuery->recNo(), w->FDQuery->recordCount() - 1);
    // a long text is no error
    w->GNom->setText(QString(1000, QLatin1Char('x')));
    w->BBuscaClick();
    EXPECT_TRUE(w->FDQuery->isActive());
    EXPECT_TRUE(w->FDQuery->isEmpty());
    EXPECT_TRUE(rec.entries.empty());
}

// The capture window is reached through the modal handler, which stands in for the dialog's run
// and returns its result.
TEST_F(Consulta, NewAndDoubleClickedChequesOpenTheCaptureAndRefreshTheList) {
    std::vector<std::pair<bool, int>> aberturas;
    widgets::setModalHandler([&](QDialog& d) -> int {
        auto* c = dynamic_cast<TFCadCheques1*>(&d);
        EXPECT_TRUE(c);
        if (!c) return QDialog::Rejected;
        // Records what the register set in novo and seq before opening the capture.
        aberturas.emplace_back(novo, seq);
        c->FormShow();
        data::Dataset& q = *c->FDQuery;
        if (novo) {
            // Number 150 is used on purpose: it repeats an existing cheque, and the refreshed list
            // shows both.
            for (auto [campo, v] : {std::pair{"COD_BANCO", 104}, {"COD_AGENCIA", 2890}, {"CONTACORR", 13004578}, {"NUMCHEQUE", 150}})
                q[QLatin1String(campo)].setValue(v);
            q[QStringLiteral("NOME")].setValue(QStringLiteral("NOVO EMITENTE"));
        }
        // The edited cheque gets the same value as the new one, so the check after the
        // double-click can see it.
        q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(Money::fromCents(99)));
        c->BConfClick();
        return QDialog::Accepted;
    });
    w->BNovoClick();
    // Four cheques from the opening plus the new one.
    EXPECT_EQ(numeros(), (QList<int>{150, 201, 200, 150, 100}));  // good for today: first
    // The double-click works on the current record, so SILVA is made current and its sequence read
    // first.
    w->FDQuery->locate(QStringLiteral("NOME"), QStringLiteral("SILVA"));
    const int silva = (*w->FDQuery)[QStringLiteral("SEQUENCIA")].asInt();
    w->DBGrid1DblClick();
    // The handler captures locals by reference, so it is removed before they go out of scope.
    widgets::setModalHandler({});
    ASSERT_EQ(aberturas.size(), 2u);
    EXPECT_EQ(aberturas[0], (std::pair{true, 0}));
    EXPECT_EQ(aberturas[1], (std::pair{false, silva}));
    EXPECT_FALSE(novo);
    EXPECT_EQ(seq, 0);
    // the list read again with the same filters shows the new value
    ASSERT_TRUE(w->FDQuery->locate(QStringLiteral("NUMCHEQUE"), 100));
    EXPECT_EQ((*w->FDQuery)[QStringLiteral("VALOR")].asMoney(), Money::fromCents(99));
    EXPECT_EQ(w->FDQuery->recordCount(), 5);
}

TEST_F(Consulta, PrintedListsFooterAndTitles) {
    // three cheques of 10,00, 20,00 and 30,50
    w->GCodf->setText(QStringLiteral("200"));
    w->BBuscaClick();
    ASSERT_EQ(w->FDQuery->recordCount(), 3);
    // Takes a date here; the later calls leave it out.
    const report::Prepared p = w->preparaImpressao(QDate(2024, 8, 1));
    EXPECT_NEAR(p.pageSizeMm.width(), 297, 0.5);  // A4 landscape
    EXPECT_NEAR(p.pageSizeMm.height(), 210, 0.5);
    QStringList linhas;
    // Each row of page 0 becomes one string with its cells joined by ';'.
    for (const QStringList& l : p.lines(0)) linhas << l.join(QLatin1Char(';'));
    EXPECT_TRUE(linhas.contains(QStringLiteral("CHEQUES RECEBIDOS"))) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(
        "Banco;Agência;C.Corr;Cheque;Nome no Cheque;Dt.Rec;Bom p/;Baixa;Valor;Bx;Tp;Banco;Agência;Nome - Repasse")));
    // The footer row holds the count and the total.
    EXPECT_EQ(linhas.last(), QStringLiteral("3;60,50"));
    const QString receb = kHoje.addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    const QString pre = kHoje.addDays(5).toString(QStringLiteral("dd/MM/yyyy"));
    // Bank 1, branch 30 and the dates come from the fixture; account 1000, type D and the zero
    // deposit branch come from the constants in SetUp.
    EXPECT_TRUE(linhas.contains(QStringLiteral("1;30;1000;200;D'Ávila Comércio;%1;%2;30,50;N;D;0;0").arg(receb, pre)))
        << linhas.join('\n').toStdString();

    // the returned cheques' list has its own title
    w->GDev->setCurrentIndex(2);
    w->GAbe->setCurrentIndex(0);
    w->GCodf->setText(QStringLiteral("99999999"));
    w->BBuscaClick();
    EXPECT_EQ(w->listaEscolhida(), cheques::ListaCheques::Devolvidos);
    const report::Prepared d = w->preparaImpressao();
    // The title is expected on the second row of the first page.
    EXPECT_TRUE(d.lines(0).size() > 2 && d.lines(0)[1].contains(QStringLiteral("CHEQUES RECEBIDOS - DEVOLVIDOS")))
        << d.lines(0)[1].join(';').toStdString();
    // The chosen list follows GDev alone, without a new search.
    for (int i : {0, 1}) {
        w->GDev->setCurrentIndex(i);
        EXPECT_EQ(w->listaEscolhida(), cheques::ListaCheques::Geral);
    }
    EXPECT_EQ(w->frxReport1GetValue(QStringLiteral("Dono")).toString(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(w->frxReport1GetValue(QStringLiteral("Cab1")).toString(), QString());
}

// The name is changed in the database after the window opened; the next search reads it again.
TEST_F(Consulta, ALongNameStretchesItsLine) {
    db.conn().execute(QStringLiteral("update CHEQUES set NOME = :n where NUMCHEQUE = 100"),
                      {{"n", QStringLiteral("COMÉRCIO DE MATERIAIS DE CONSTRUÇÃO IRMÃOS PEREIRA")}});
    w->BBuscaClick();
    const report::Prepared p = w->preparaImpressao();
    const report::Placed* nome = nullptr;
    // Keeps the last placed item whose text starts with the long name.
    for (const report::Placed& it : p.pages.at(0).items)
        if (it.text.startsWith(QStringLiteral("COMÉRCIO"))) nome = &it;
    ASSERT_TRUE(nome);
    EXPECT_GT(nome->h, 4.5);
}

TEST_F(Consulta, PrintingShowsThePreviewOnlyForAList) {
    int previews = 0;
    // Counts only previews, and checks the print button stays disabled for as long as a dialog is
    // open.
    widgets::setModalHandler([&](QDialog& d) -> int {
        previews += dynamic_cast<report::Preview*>(&d) != nullptr;
        EXPECT_FALSE(w->BImpr->isEnabled());
        return QDialog::Accepted;
    });
    w->BImprClick();
    EXPECT_EQ(previews, 1);
    // The button is enabled again once the preview closes.
    EXPECT_TRUE(w->BImpr->isEnabled());
    // No fixture cheque is numbered 99999 or above, so the search comes back empty.
    w->GCodi->setText(QStringLiteral("99999"));
    w->BBuscaClick();
    ASSERT_TRUE(w->FDQuery->isEmpty());
    w->BImprClick();  // an empty list prints nothing
    EXPECT_EQ(previews, 1);
    widgets::setModalHandler({});
}

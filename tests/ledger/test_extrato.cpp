// The statement window and the rules of its query, through the real window on a real database.
#include "Fixture.h"
#include "ledger/ExtratoRegras.h"
#include "platform/data/Query.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Edits.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <functional>

using namespace ledgertest;

namespace {
// Builds QStrings from UTF-8 literals, needed for the accented texts compared throughout.
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(ExtratoRegras, PureRules) {
    // An item is the code padded to four digits, the bank-agency name, then bank/agency in
    // parentheses. codigoDoItem reads the leading number back and gives 0 when there is none.
    EXPECT_EQ(ledger::itemConta(3, S("ALFA-Centro"), 1, 25), S("0003-ALFA-Centro (1/25)"));
    EXPECT_EQ(ledger::codigoDoItem(S("0003-ALFA-Centro (1/25)")), 3);
    EXPECT_EQ(ledger::codigoDoItem(S("ALFA")), 0);
    // The description is padded or cut to 17 characters before the four-digit code. "CHEQUE" gains
    // 11 spaces, while the 18-character "DESCRICAO COMPRIDA" loses its last letter.
    EXPECT_EQ(ledger::itemTipoDocumento(S("CHEQUE"), 7), S("CHEQUE           0007"));
    EXPECT_EQ(ledger::itemTipoDocumento(S("DESCRICAO COMPRIDA"), 12), S("DESCRICAO COMPRID0012"));
    // A null highest number (an empty day) gives document 1; otherwise the result is one above it.
    EXPECT_EQ(ledger::documentoSeguinte(QVariant()), 1);
    EXPECT_EQ(ledger::documentoSeguinte(3), 4);
    // Thousands dots are removed and the decimal comma kept.
    EXPECT_EQ(ledger::valorDigitado(S("1.234.567,89")), S("1234567,89"));
    const QDate mar5(2026, 3, 5), mar20(2026, 3, 20);
    // Whichever way a date moves, recalculation starts the day before the earlier of the old and
    // new dates. A new entry, with no old date, starts the day before its own.
    EXPECT_EQ(ledger::recalculaDesde(QDate(), mar5), QDate(2026, 3, 4));
    EXPECT_EQ(ledger::recalculaDesde(mar5, mar20), QDate(2026, 3, 4));   // moved later: from the old date
    EXPECT_EQ(ledger::recalculaDesde(mar20, mar5), QDate(2026, 3, 4));
    // Lancamento's five values are the account, the document type, whether a value was given, the
    // history and the side. faltas lists the missing parts in that order, as the last case, with
    // both account and value missing, shows.
    struct F { ledger::Lancamento l; QStringList faltas; };
    const F casos[] = {
        {{1, 1, true, S("X"), S("D")}, {}},
        {{1, 0, true, S("X"), S("D")}, {S("o tipo de documento")}},
        {{1, 1, true, QString(), S("C")}, {S("o histórico")}},
        {{1, 1, true, S("X"), S("X")}, {S("o tipo (Débito ou Crédito)")}},
        {{0, 1, false, S("X"), S("D")}, {S("a conta"), S("o valor")}},
    };
    for (const F& c : casos) EXPECT_EQ(ledger::faltas(c.l), c.faltas);
    // An open entry dated before today is yellow, dated today aqua, and dated in the future white.
    // A settled entry is white whatever its date.
    const QDate hoje(2026, 6, 10);
    EXPECT_EQ(ledger::fundoLancamento(S("N"), hoje.addDays(-1), hoje), ledger::Fundo::Amarelo);
    EXPECT_EQ(ledger::fundoLancamento(S("N"), hoje, hoje), ledger::Fundo::Agua);
    EXPECT_EQ(ledger::fundoLancamento(S("N"), hoje.addDays(1), hoje), ledger::Fundo::Branco);
    EXPECT_EQ(ledger::fundoLancamento(S("S"), hoje.addDays(-1), hoje), ledger::Fundo::Branco);
}

TEST_F(Extrato, OpensOnTheCompanysAccountWithCaptionsListAndOpeningRow) {
    QMainWindow principal;
    TFCadExtrato w(conn(), &principal);
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), S("Manutenção da Movimentação Bancária (Padaria)"));
    EXPECT_EQ(principal.windowTitle(), S("Velorin (Padaria)"));
    // Of the active accounts the list keeps code order, and the window opens on PARAMETROS's
    // account 2, the second item.
    ASSERT_EQ(w.GCC->count(), 3);   // the inactive account is not offered
    EXPECT_EQ(w.GCC->itemText(0), S("0001-ALFA-Centro (1/10)"));
    EXPECT_EQ(w.GCC->itemText(2), S("0003-BETA-Sul (2/30)"));
    EXPECT_EQ(w.GCC->currentIndex(), 1);
    EXPECT_EQ(w.mov->CCC, 2);
    EXPECT_EQ(w.mov->CBan, 1);
    EXPECT_EQ(w.mov->CAge, 20);
    EXPECT_EQ(w.mov->CDta, hoje);
    // an account without entries gets its opening row, carrying the opening balance
    const auto l = linhas(2);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].historico, S("SALDO INICIAL"));
    // The opening row is dated and settled on 1 January of the working year, as a settled credit
    // of 0 with document 1.
    EXPECT_EQ(l[0].data, QDate(hoje.year(), 1, 1));
    EXPECT_EQ(l[0].dtBaixa, QDate(hoje.year(), 1, 1));
    EXPECT_EQ(l[0].tipoDc, S("C"));
    EXPECT_EQ(l[0].baixado, S("S"));
    EXPECT_EQ(l[0].documento, 1);
    EXPECT_EQ(l[0].valor, R(0));
    EXPECT_EQ(l[0].tpdocum, 2);   // DEPOSITO: the first type named like a deposit or balance
    EXPECT_EQ(w.FDQuery->recordCount(), 1);
    // the account with entries keeps them, the grid shows them with the lookups
    lanca(1, hoje, 1, "D", 1000);
    w.BAntClick();
    EXPECT_EQ(w.mov->CCC, 1);
    EXPECT_EQ(conta(1), 1);
    EXPECT_EQ(w.FDQuery->field(QStringLiteral("DebCred")).displayText(), S("Débito"));
    EXPECT_EQ(w.FDQuery->field(QStringLiteral("TDocum")).displayText(), S("CHEQUE"));
}

TEST_F(Extrato, PositionsOnTheWorkingDate) {
    // account 1: rows 3 and 5 days ago; account 3 has the latest date before today (2 days ago)
    lanca(1, hoje.addDays(-5), 1, "D", 100);
    lanca(1, hoje.addDays(-3), 1, "D", 200);
    lanca(1, hoje.addDays(-3), 2, "D", 300);
    // linhaEsperada is a record index in date-then-document order: 0 is five days back, 1 and 2
    // are documents 1 and 2 three days back, and 3 is today's row when present.
    struct Caso { const char* nome; QDate outraConta; QDate linhaHoje; int linhaEsperada; };
    const Caso casos[] = {
        {"a row today", QDate(), hoje, 3},
        {"latest date before today is in this statement", QDate(), QDate(), 1},
        {"latest date before today is in another account only: the cursor stays on the last", hoje.addDays(-2), QDate(), 2},
    };
    // With a row today, the cursor lands on it. Otherwise it lands on the first row of the latest
    // earlier day (document 1, index 1). If that latest day, two days back, exists only in account
    // 3, the cursor stays on the last row instead.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.outraConta.isValid()) lanca(3, c.outraConta, 1, "D", 1);
        if (c.linhaHoje.isValid()) lanca(1, c.linhaHoje, 1, "C", 1);
        auto w = abre();
        w->GCC->setCurrentIndex(0);
        w->MudaCC();
        EXPECT_EQ(w->FDQuery->recNo(), c.linhaEsperada);
        // Removes rows from two days back on for every account, so today's row and account 3's row
        // do not carry into the next case.
        conn().execute(QStringLiteral("delete from EXTRATO where DATA >= :d"), {{"d", hoje.addDays(-2)}});
    }
    // no entry before the working date anywhere: the last row
    conn().execute(QStringLiteral("delete from EXTRATO"));
    lanca(1, hoje.addDays(3), 1, "D", 1);
    lanca(1, hoje.addDays(4), 1, "D", 1);
    auto w = abre();
    w->GCC->setCurrentIndex(0);
    w->MudaCC();
    // Both rows lie after the working date, so the cursor stays on the last one, index 1.
    EXPECT_EQ(w->FDQuery->recNo(), 1);
}

TEST_F(Extrato, SearchIsBoundAndAnEmptyResultWritesNoOpeningRow) {
    lanca(1, hoje, 1, "D", 123456, false, 1, S("PAGTO D'ÁVILA 50% À VISTA"));
    lanca(1, hoje, 2, "C", 500, false, 2, S("DEPOSITO"));
    auto w = abre();
    w->GCC->setCurrentIndex(0);
    w->MudaCC();
    struct Caso { QString texto; qint64 valor; int linhas; };
    // Quotes, percent signs and accents match as plain text, regardless of case. "_" matches
    // nothing, so neither "%" nor "_" acts as a wildcard, and a 1000-character text simply finds
    // nothing. A value narrows the text search further, so "deposito" with 1234,56 finds nothing,
    // while an empty text with value 0 lists both rows.
    const Caso casos[] = {
        {S("d'ávila"), 0, 1}, {S("50%"), 0, 1}, {S("%"), 0, 1}, {S("_"), 0, 0}, {QString(1000, QLatin1Char('x')), 0, 0},
        {QString(), 123456, 1}, {S("deposito"), 123456, 0}, {S("nada disso"), 0, 0}, {QString(), 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.left(20).toStdString());
        w->GDes->setText(c.texto);   // reruns the search
        w->GVal->setValue(R(c.valor));
        // Pesquisa runs again after the value is set, since only the text change triggered the
        // earlier run.
        w->Pesquisa();
        EXPECT_EQ(w->FDQuery->recordCount(), c.linhas);
        EXPECT_EQ(conta(1), 2);   // a search that finds nothing writes nothing
    }
    w->GDes->setText(S("nada"));
    w->BProxClick();   // an account without entries still gets its opening row
    EXPECT_EQ(w->mov->CCC, 2);
    EXPECT_EQ(conta(2), 1);
    // SpeedButton1Click clears the search text, and the full list, the single opening row, comes
    // back without any message.
    w->SpeedButton1Click();
    EXPECT_TRUE(w->GDes->text().isEmpty());
    EXPECT_EQ(w->FDQuery->recordCount(), 1);
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(Extrato, NewRowsTakeTheirDefaultsAndDocumentNumbers) {
    lanca(1, hoje, 1, "C", 100, false, 2, S("DEPOSITO XYZ"));
    auto w = abre();
    w->GCC->setCurrentIndex(0);
    w->MudaCC();
    data::Dataset& q = *w->FDQuery;
    q.append();   // inherits date, account, type, history and side of the current row
    EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), hoje);
    EXPECT_EQ(q[QStringLiteral("COD_CTREDUZ")].asInt(), 1);
    EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 1);
    EXPECT_EQ(q[QStringLiteral("COD_AGENCIA")].asInt(), 10);
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 2);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("DEPOSITO XYZ"));
    EXPECT_EQ(q[QStringLiteral("TIPO_DC")].asString(), S("C"));
    // Document 2 is one above the highest of today, document 1 of the stored row.
    EXPECT_EQ(q[QStringLiteral("DOCUMENTO")].asInt(), 2);
    EXPECT_EQ(q[QStringLiteral("BAIXADO")].asString(), S("N"));
    EXPECT_TRUE(q[QStringLiteral("SEQUENCIA")].readOnly);   // protected again after the defaults
    // another date: the number of that day (1), unless typed
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-10));
    EXPECT_EQ(q[QStringLiteral("DOCUMENTO")].asInt(), 1);
    // a new type while inserting: history and side follow the type
    q[QStringLiteral("HISTORICO")].setValue(S("TYPED"));
    q[QStringLiteral("COD_TPDOCUM")].setValue(1);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("CHEQUE"));
    EXPECT_EQ(q[QStringLiteral("TIPO_DC")].asString(), S("D"));
    // Without a comma the dots are thousands separators: "12.500" is 12500,00, that is R(1250000)
    // in cents.
    q[QStringLiteral("VALOR")].setText(S("12.500"));
    EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(1250000));
    q[QStringLiteral("VALOR")].setText(S("1.234,56"));
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    // After posting, the working date and the cursor follow the stored row's day, ten days back,
    // and Inserindo is cleared.
    EXPECT_EQ(w->mov->CDta, hoje.addDays(-10));
    EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), hoje.addDays(-10));   // positioned on the stored row's day
    EXPECT_FALSE(w->mov->Inserindo);
    auto l = linhas(1);
    ASSERT_EQ(l.size(), 2u);
    // The new row sorts first because its date is earlier than that of today's row.
    EXPECT_EQ(l[0].valor, R(123456));
    EXPECT_EQ(l[0].documento, 1);
    EXPECT_GT(l[0].sequencia, 0);
    confereSaldos(1);
    // on a stored row a new type changes nothing else
    q.locate(QStringLiteral("DOCUMENTO;DATA"), {1, hoje});
    q.edit();
    q[QStringLiteral("COD_TPDOCUM")].setValue(3);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("DEPOSITO XYZ"));
    q.cancel();
    // a typed document number is kept, even when it repeats one
    q.append();
    q[QStringLiteral("DOCUMENTO")].setValue(1);
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-10));
    // The typed 1 survives setting DATA, which otherwise gives the new day's own number.
    EXPECT_EQ(q[QStringLiteral("DOCUMENTO")].asInt(), 1);
    q.post();
    EXPECT_EQ(conta(1), 3);
    // Repeating a document number brings no warning.
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(Extrato, IncompleteRowsAreRefusedSilentlyAndTheWorkingValuesRemembered) {
    auto w = abre();   // account 2 with its opening row
    data::Dataset& q = *w->FDQuery;
    struct Caso { const char* nome; int tipo; const char* historico; const char* dc; };
    // In the second case type 5 has no description, so choosing it leaves the history empty and
    // the row incomplete.
    const Caso casos[] = {{"type 0", 0, "X", "D"}, {"empty history, type without description", 5, "", "C"},
                          {"side X", 1, "X", "X"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        q.append();
        q[QStringLiteral("COD_TPDOCUM")].setValue(c.tipo);
        q[QStringLiteral("HISTORICO")].setValue(QString::fromUtf8(c.historico));
        q[QStringLiteral("TIPO_DC")].setValue(QString::fromLatin1(c.dc));
        q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(777)));
        // A refused post stores nothing, shows no message and keeps the row in Insert. It still
        // copies type, side and value into mov as the working values.
        q.post();
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_EQ(conta(2), 1);
        EXPECT_EQ(w->mov->CTDc, c.tipo);
        EXPECT_EQ(w->mov->CDC, QString::fromLatin1(c.dc));
        EXPECT_EQ(w->mov->CVal, R(777));
        q.cancel();
    }
    EXPECT_TRUE(rec.entries.empty());
    // F8 repeats the values remembered by the last refusal into the row being typed
    q.append();
    q[QStringLiteral("COD_TPDOCUM")].setValue(3);
    q[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("X"));
    q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(555)));
    q.post();   // refused: type 3, side X, 5,55 remembered
    q[QStringLiteral("COD_TPDOCUM")].setValue(1);
    q[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("D"));
    q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(1)));
    // RepeteLancam writes back the values remembered at the refusal over what was typed
    // afterwards, and type 3 brings its name TARIFA as the history.
    w->RepeteLancam();
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 3);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("TARIFA"));
    EXPECT_EQ(q[QStringLiteral("TIPO_DC")].asString(), S("X"));
    EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(555));
    q.cancel();
    w->RepeteLancam();   // browsing: nothing happens
    EXPECT_EQ(q.state(), data::DsState::Browse);
}

TEST_F(Extrato, SettleToggleRecalculatesTheRealBalance) {
    lanca(1, hoje.addDays(-2), 1, "C", 10000);
    lanca(1, hoje.addDays(-1), 1, "D", 2500);
    auto w = abre();
    w->BAntClick();
    data::Dataset& q = *w->FDQuery;
    q.first();
    // BBaixaClick settles the current row, the credit two days back, dating the settlement today.
    w->BBaixaClick();
    auto l = linhas(1);
    EXPECT_EQ(l[0].baixado, S("S"));
    EXPECT_EQ(l[0].dtBaixa, hoje);
    // The real balance counts settled rows: the opening 1000,00 plus the settled 100,00, leaving
    // out yesterday's open debit.
    EXPECT_EQ(l[1].saldoReal, R(100000 + 10000));
    confereSaldos(1);
    EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), hoje.addDays(-2));   // stays on the settled row's day
    EXPECT_EQ(q[QStringLiteral("SALDO_REAL")].asMoney(), R(110000));   // the grid shows the new balance
    EXPECT_TRUE(q[QStringLiteral("BAIXADO")].readOnly);
    w->BBaixaClick();   // again: open, date cleared
    l = linhas(1);
    EXPECT_EQ(l[0].baixado, S("N"));
    EXPECT_FALSE(l[0].dtBaixa.isValid());
    confereSaldos(1);
}

TEST_F(Extrato, EveryDeletionRecalculatesAndTheLastOneBringsTheOpeningRow) {
    lanca(1, hoje.addDays(-10), 1, "C", 10000);
    lanca(1, hoje.addDays(-5), 1, "D", 3000);
    lanca(1, hoje.addDays(-1), 1, "D", 1000);
    auto w = abre();
    w->BAntClick();
    data::Dataset& q = *w->FDQuery;
    q.first();
    // F3: asks first (No is the default)
    w->BExcluiClick();
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, S("Exclui este registro?"));
    EXPECT_EQ(rec.entries[0].title, S("ATENÇÃO:"));
    EXPECT_EQ(conta(1), 3);
    rec.answers.push_back(true);
    w->BExcluiClick();
    EXPECT_EQ(conta(1), 2);
    confereSaldos(1);
    // Deleting the first row leaves the cursor on the next one, whose forecast no longer includes
    // the deleted credit: 1000,00 − 30,00.
    EXPECT_EQ(q[QStringLiteral("SALDO_PREV")].asMoney(), R(100000 - 3000));   // the grid re-read
    // the navigator's delete and the grid's Ctrl+Delete go through the same rules
    rec.answers.push_back(true);
    w->DBNavigator1->click(widgets::DBNavigator::Delete);
    EXPECT_EQ(conta(1), 1);
    confereSaldos(1);
    rec.answers.push_back(true);
    w->GrExt->setFocus();
    QTest::keyClick(w->GrExt, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(conta(1), 1);   // the opening row replaced the last entry
    EXPECT_EQ(linhas(1)[0].historico, S("SALDO INICIAL"));
    // The replacement opening row carries account 1's opening balance of 1000,00.
    EXPECT_EQ(linhas(1)[0].saldoPrev, R(100000));
}

TEST_F(Extrato, MovingAnEntryLaterRecalculatesFromItsOldDate) {
    lanca(1, hoje.addDays(-10), 1, "C", 10000);
    lanca(1, hoje.addDays(-5), 1, "D", 3000);
    lanca(1, hoje.addDays(-2), 1, "D", 1000);
    auto w = abre();
    w->BAntClick();
    data::Dataset& q = *w->FDQuery;
    q.first();
    q.edit();
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-1));
    // Moving the credit from ten days back to yesterday must recalculate from its old date, or the
    // rows between would keep counting it.
    q.post();
    const auto l = linhas(1);
    EXPECT_EQ(l[0].data, hoje.addDays(-5));
    EXPECT_EQ(l[0].saldoPrev, R(100000 - 3000));   // no longer counts the moved credit
    confereSaldos(1);
}

TEST_F(Extrato, RecalculateAllAndAccountsWrapAround) {
    lanca(1, hoje.addDays(-1), 1, "C", 10000, true);
    // Every stored balance is overwritten with wrong values, so only BRecalcClick can produce the
    // right ones.
    conn().execute(QStringLiteral("update EXTRATO set SALDO_PREV = 1, SALDO_REAL = 2"));
    auto w = abre();
    w->GCC->setCurrentIndex(0);
    w->MudaCC();
    w->BRecalcClick();
    confereSaldos(1);
    // 1000,00 plus the settled credit of 100,00.
    EXPECT_EQ(w->FDQuery->field(QStringLiteral("SALDO_PREV")).asMoney(), R(110000));
    w->BAntClick();   // first -> last
    EXPECT_EQ(w->mov->CCC, 3);
    EXPECT_EQ(w->mov->CBan, 2);
    EXPECT_EQ(w->mov->CAge, 30);
    w->BProxClick();  // last -> first
    EXPECT_EQ(w->mov->CCC, 1);
}

TEST_F(Extrato, ClosingSavesTheAccountAndAnIncompleteRowSaysWhy) {
    {
        auto w = abre();
        w->BProxClick();   // account 3
        data::Dataset& q = *w->FDQuery;
        q.append();
        q[QStringLiteral("COD_TPDOCUM")].setValue(0);
        q[QStringLiteral("HISTORICO")].setValue(QString());
        // Closing with an incomplete row names both missing parts in one message, joined by "e",
        // and keeps the window and the row.
        w->reject();
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_TRUE(rec.entries[0].text.contains(S("falta o tipo de documento e o histórico")))
            << rec.entries[0].text.toStdString();
        EXPECT_EQ(q.state(), data::DsState::Insert);   // the window stays, the row too
        // The refused close saves nothing: PARAMETROS still holds account 2.
        EXPECT_EQ(conn().scalar(QStringLiteral("select COD_CTREDUZ from PARAMETROS")).toInt(), 2);
        q.cancel();
        // After cancelling the row, closing saves account 3 with its bank 2 and agency 30, and the
        // next window opens on it.
        w->reject();
        EXPECT_EQ(conn().scalar(QStringLiteral("select COD_CTREDUZ from PARAMETROS")).toInt(), 3);
        EXPECT_EQ(conn().scalar(QStringLiteral("select COD_BANCO from PARAMETROS")).toInt(), 2);
        EXPECT_EQ(conn().scalar(QStringLiteral("select COD_AGENCIA from PARAMETROS")).toInt(), 30);
    }
    auto w = abre();
    EXPECT_EQ(w->mov->CCC, 3);
    EXPECT_EQ(w->GCC->currentIndex(), 2);
}

// A row being typed that cannot be stored stops whatever would read the list again, says
// why, and stays as typed: changing account or database, searching, recalculating.
TEST_F(Extrato, AnIncompleteRowStopsEveryReReadAndSaysWhy) {
    auto w = abre();
    data::Dataset& q = *w->FDQuery;
    struct Caso { const char* nome; std::function<void()> faz; };
    const Caso casos[] = {
        {"next account", [&] { w->BProx->click(); }},
        {"previous account", [&] { w->BAnt->click(); }},
        {"text search", [&] { w->GDes->setText(S("X")); }},
        {"recalculate", [&] { w->BRecalc->click(); }},
        {"balance difference", [&] { w->BLancSaldo->click(); }},
        {"database switch", [&] { w->BConecta->click(); }},
    };
    int trocas = 0;
    // trocaBanco counts its calls and reports a switch, so a nonzero count would show the other
    // database was opened while the row was pending.
    w->trocaBanco = [&] { return ++trocas > 0; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        rec.entries.clear();
        const int ccc = w->mov->CCC, linhas = q.recordCount();
        q.append();
        q[QStringLiteral("COD_TPDOCUM")].setValue(0);
        q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(321)));
        // Each action must show one message naming the missing type, and leave the row, its value
        // and the selected account as they were.
        c.faz();
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_TRUE(rec.entries[0].text.contains(S("falta o tipo de documento"))) << rec.entries[0].text.toStdString();
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(321));
        EXPECT_EQ(q.recordCount(), linhas + 1);
        EXPECT_EQ(w->mov->CCC, ccc);
        EXPECT_EQ(ledger::codigoDoItem(w->GCC->currentText()), ccc);
        q.cancel();
        // Blocks GDes's signals, so clearing the text does not run another search between cases.
        const QSignalBlocker b(w->GDes);
        w->GDes->clear();
    }
    // No action stored the typed 3,21.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from EXTRATO where VALOR = 3.21")).toInt(), 0);
    EXPECT_EQ(trocas, 0);   // the other database was never opened with the row pending
}

TEST_F(Extrato, GridColours) {
    const QColor vermelho(255, 0, 0), azul(0, 0, 255), verde(0, 128, 0), marrom(128, 0, 0), marinho(0, 0, 128),
        amarelo(255, 255, 0), agua(0, 255, 255), branco(255, 255, 255);
    // Row 0 is yesterday's open credit of 0, row 1 yesterday's settled debit of 1000,01, and row 2
    // today's open debit of 0,01.
    lanca(1, hoje.addDays(-1), 1, "C", 0, false);
    lanca(1, hoje.addDays(-1), 2, "D", 100001, true);   // forecast -0,01
    lanca(1, hoje, 1, "D", 1, false);
    auto w = abre();
    w->BAntClick();
    auto* m = w->GrExt->gridModel();
    auto cor = [&](int row, const char* campo, int role) {
        return m->data(m->index(row, m->columnOf(QString::fromLatin1(campo))), role).value<QColor>();
    };
    // DATA and HISTORICO take the row's background while VALOR has none. Row 1 is settled, so
    // white, and row 2 is open today, so aqua.
    EXPECT_EQ(cor(0, "DATA", Qt::BackgroundRole), amarelo);
    EXPECT_EQ(cor(0, "HISTORICO", Qt::BackgroundRole), amarelo);
    EXPECT_EQ(cor(0, "VALOR", Qt::BackgroundRole), QColor());
    EXPECT_EQ(cor(1, "DOCUMENTO", Qt::BackgroundRole), branco);
    EXPECT_EQ(cor(2, "TDocum", Qt::BackgroundRole), agua);
    // Credits are blue and debits red. SALDO_PREV is green and SALDO_REAL navy when not negative,
    // and both are maroon below zero, as in row 1.
    EXPECT_EQ(cor(0, "VALOR", Qt::ForegroundRole), azul);
    EXPECT_EQ(cor(0, "DebCred", Qt::ForegroundRole), azul);
    EXPECT_EQ(cor(1, "VALOR", Qt::ForegroundRole), vermelho);
    EXPECT_EQ(cor(0, "SALDO_PREV", Qt::ForegroundRole), verde);
    EXPECT_EQ(cor(1, "SALDO_PREV", Qt::ForegroundRole), marrom);
    EXPECT_EQ(cor(1, "SALDO_REAL", Qt::ForegroundRole), marrom);   // 1000,00 - 1000,01
    EXPECT_EQ(cor(0, "SALDO_REAL", Qt::ForegroundRole), marinho);
    // Dates on Saturday or Sunday (dayOfWeek 6 or 7) are red and others black, so the expected
    // colour depends on the day the test runs.
    const QColor fimDeSemana = hoje.addDays(-1).dayOfWeek() >= 6 ? vermelho : QColor(0, 0, 0);
    EXPECT_EQ(cor(0, "DATA", Qt::ForegroundRole), fimDeSemana);
}

TEST_F(Extrato, FunctionKeysWorkWhereverTheFocusIs) {
    lanca(1, hoje.addDays(-1), 1, "D", 100);
    auto w = std::make_unique<TFCadExtrato>(conn());
    w->show();   // runs FormShow
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->BAntClick();
    w->GDes->setFocus();
    // The key goes to the window while the search box has the focus, and it still toggles the
    // settle flag.
    QTest::keyClick(w->windowHandle(), Qt::Key_F2);   // typed while the search text has the focus
    EXPECT_EQ(linhas(1)[0].baixado, S("S"));
    w->GrExt->setFocus();
    QTest::keyClick(w->GrExt, Qt::Key_F2);
    EXPECT_EQ(linhas(1)[0].baixado, S("N"));
    rec.answers.push_back(true);
    // F3 pressed on the account combo still asks the delete question.
    QTest::keyClick(w->GCC, Qt::Key_F3);
    EXPECT_EQ(rec.entries.size(), 1u);
    w->FDQuery->cancel();
    w->hide();
}

// F2 on a row the entry rules refuse (an opening row without a document type) says why and
// leaves the row as it was, stored and shown; a complete row still settles and reopens; a
// row being typed keeps its typing.
TEST_F(Extrato, SettleByF2ThatIsRefusedSaysWhyAndLeavesTheRow) {
    const QDate inicio(hoje.year(), 1, 1);
    // The opening row is stored with type 0, so the entry rules refuse it.
    lanca(2, inicio, 1, "C", 0, true, 0, S("SALDO INICIAL"));
    lanca(2, hoje.addDays(-1), 1, "D", 2500);
    auto w = std::make_unique<TFCadExtrato>(conn());
    w->show();   // runs FormShow
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    data::Dataset& q = *w->FDQuery;
    ASSERT_EQ(q.recordCount(), 2);
    struct Caso { const char* nome; int linha; bool digitando; const char* baixado; bool recusada; };
    const Caso casos[] = {{"opening row without a type", 0, false, "S", true},
                          {"complete row: settled", 1, false, "S", false},
                          {"complete row: open again", 1, false, "N", false},
                          {"row being typed without a type", 1, true, "N", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        const Linha antes = linhas(2)[size_t(c.linha)];
        q.setRecNo(c.linha);
        if (c.digitando) {
            q.edit();
            q[QStringLiteral("COD_TPDOCUM")].setValue(0);
            q[QStringLiteral("HISTORICO")].setValue(QString());
        }
        w->GrExt->setFocus();
        QTest::keyClick(w->GrExt, Qt::Key_F2);
        const Linha depois = linhas(2)[size_t(c.linha)];
        EXPECT_EQ(depois.baixado, S(c.baixado));
        EXPECT_EQ(q[QStringLiteral("BAIXADO")].asString(), S(c.baixado));
        // A refused settle on a row being edited leaves the row in Edit with its typing; in every
        // other case the dataset is back in Browse.
        EXPECT_EQ(q.state(), c.digitando ? data::DsState::Edit : data::DsState::Browse);
        if (c.recusada) {
            // The settle date stays as it was, both in the table and in the grid.
            EXPECT_EQ(depois.dtBaixa, antes.dtBaixa);
            EXPECT_EQ(q[QStringLiteral("DT_BAIXA")].asDate(), antes.dtBaixa);
            ASSERT_EQ(rec.entries.size(), 1u);
            EXPECT_TRUE(rec.entries[0].text.startsWith(S("Baixa não efetuada.\nO lançamento de ")));
            EXPECT_TRUE(rec.entries[0].text.contains(S("falta o tipo de documento"))) << rec.entries[0].text.toStdString();
        } else {
            // Settling dates the row today; reopening clears the date.
            EXPECT_EQ(depois.dtBaixa, c.baixado[0] == 'S' ? hoje : QDate());
            EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
        }
        if (c.digitando) {
            EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 0);
            EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), QString());
            q.cancel();
        }
        confereSaldos(2);
    }
    w->hide();
}

// After every change only the rows from the changed day on are read again: the grid must
// still hold exactly what a full read of the statement gives.
TEST_F(Extrato, TheGridMatchesTheStoredStatementAfterEveryChange) {
    // Six days, three days apart from 17 to 2 days back, each with three documents, the second a
    // credit. Values of 1000×day+document keep every row distinct.
    for (int dia = 1; dia <= 6; ++dia)
        for (int doc = 1; doc <= 3; ++doc) lanca(1, hoje.addDays(-20 + 3 * dia), doc, doc == 2 ? "C" : "D", 1000 * dia + doc);
    auto w = abre();
    w->BAntClick();
    data::Dataset& q = *w->FDQuery;
    // Compares the grid row by row with the rows read from the table, so a partial re-read that
    // lost, duplicated or misordered a row fails here.
    auto confere = [&](const char* passo) {
        SCOPED_TRACE(passo);
        EXPECT_EQ(q.state(), data::DsState::Browse);
        const auto l = linhas(1);
        ASSERT_EQ(q.recordCount(), int(l.size()));
        for (int r = 0; r < q.recordCount(); ++r) {
            EXPECT_EQ(q[QStringLiteral("SEQUENCIA")].valueAt(r).toInt(), l[size_t(r)].sequencia) << "row " << r;
            EXPECT_EQ(q[QStringLiteral("DATA")].valueAt(r).toDate(), l[size_t(r)].data) << "row " << r;
            EXPECT_EQ(data::toMoney(q[QStringLiteral("SALDO_PREV")].valueAt(r)), l[size_t(r)].saldoPrev) << "row " << r;
            EXPECT_EQ(data::toMoney(q[QStringLiteral("SALDO_REAL")].valueAt(r)), l[size_t(r)].saldoReal) << "row " << r;
            EXPECT_EQ(q[QStringLiteral("BAIXADO")].valueAt(r).toString(), l[size_t(r)].baixado) << "row " << r;
        }
        confereSaldos(1);
    };
    auto novo = [&](const QDate& d, qint64 cents) {
        q.append();
        q[QStringLiteral("DATA")].setValue(d);
        q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(cents)));
        q.post();
    };
    novo(hoje.addDays(-2), 111);
    confere("a new entry on the last day");
    novo(hoje.addDays(-11), 222);
    confere("a new entry in the middle");
    q.setRecNo(4);
    q.insert();   // the grid's Insert key: a row in the middle of the list
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-5));
    q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(333)));
    q.post();
    confere("a row inserted in the middle, dated later");
    q.setRecNo(2);
    q.edit();
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-3));
    q.post();
    confere("moved later");
    // Takes the second-to-last row and moves it almost to the start of the list.
    q.setRecNo(q.recordCount() - 2);
    q.edit();
    q[QStringLiteral("DATA")].setValue(hoje.addDays(-19));
    q.post();
    confere("moved earlier");
    q.setRecNo(7);
    w->BBaixaClick();
    confere("settled");
    q.setRecNo(9);
    const int seq = q[QStringLiteral("SEQUENCIA")].asInt();
    q.remove();
    confere("deleted in the middle");
    // After the delete, the cursor rests on a different row.
    EXPECT_NE(q[QStringLiteral("SEQUENCIA")].asInt(), seq);
    q.first();
    q.remove();
    confere("deleted the first");
    // another workstation's entry on the last day shows after the next change of that day
    lanca(1, hoje.addDays(-2), 9, "D", 5);
    q.last();
    // Settling the last row re-reads from its day, two days back, which brings in the row stored
    // directly on that day.
    w->BBaixaClick();
    confere("a later row of another workstation");
}

TEST_F(Extrato, DatabaseSwitchRereadsTheCompanyAndTheAccounts) {
    auto w = abre();
    EXPECT_EQ(w->mov->CCC, 2);
    int chamadas = 0;
    w->trocaBanco = [&] {   // no connections file: nothing happens
        ++chamadas;
        return false;
    };
    w->BProxClick();
    w->BConectaClick();
    // A chooser that reports no switch leaves the account chosen before, 3.
    EXPECT_EQ(w->mov->CCC, 3);
    // the chooser ran (here: the other database's company works on account 1, a new account exists)
    w->trocaBanco = [&] {
        ++chamadas;
        conn().execute(QStringLiteral("update PARAMETROS set COD_CTREDUZ = 1, FANTASIA = 'Outra'"));
        conn().execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, CC_ATIVA) "
                                      "values (2, 50, 5, 'NOVA', 'BETA-Nova', 'S')"));
        return true;
    };
    // After a switch, PARAMETROS is read again. The window moves to account 1, also offers the new
    // active account, and its title takes the new company name.
    w->BConectaClick();
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(w->mov->CCC, 1);
    EXPECT_EQ(w->GCC->count(), 4);
    EXPECT_EQ(w->GCC->currentText(), S("0001-ALFA-Centro (1/10)"));
    EXPECT_EQ(w->windowTitle(), S("Manutenção da Movimentação Bancária (Outra)"));
}

TEST_F(Extrato, QuickPrintShowsTheLast30AndNext10Days) {
    // 29 days back and 10 days ahead fall inside the printed period; 45 days back falls outside
    // it.
    lanca(1, hoje.addDays(-29), 1, "C", 100, false, 2, S("DENTRO DO PERIODO"));
    lanca(1, hoje.addDays(-45), 1, "C", 100, false, 2, S("ANTES DO PERIODO"));
    lanca(1, hoje.addDays(10), 1, "D", 100, false, 1, S("DEPOIS DE HOJE"));
    auto w = abre();
    w->BAntClick();
    int previas = 0;
    widgets::setModalHandler([&](QDialog& d) {
        auto* p = dynamic_cast<report::Preview*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        ++previas;
        EXPECT_TRUE(p->findNext(S("DENTRO DO PERIODO")));
        EXPECT_TRUE(p->findNext(S("DEPOIS DE HOJE")));
        EXPECT_FALSE(p->findNext(S("ANTES DO PERIODO")));
        return int(QDialog::Rejected);
    });
    w->BImprime->click();
    widgets::setModalHandler({});
    EXPECT_EQ(previas, 1);
    // The failed search in the preview shows a message, which the recorder keeps as the only one.
    EXPECT_EQ(rec.texts(), QStringList{S("Texto não encontrado: ANTES DO PERIODO")});   // the preview's search
}

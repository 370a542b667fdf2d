#pragma once
// A small company: three active accounts and an inactive one, four document types,
// the company record pointing at account 2.
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <memory>

namespace ledgertest {

inline data::Money R(qint64 cents) { return data::Money::fromCents(cents); }

struct Linha {
    QDate data;
    int documento = 0;
    QString tipoDc;
    data::Money valor;
    QString baixado;
    QDate dtBaixa;
    QString historico;
    int tpdocum = 0;
    data::Money saldoPrev, saldoReal;
    int sequencia = 0;
};

class Extrato : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    const QDate hoje = QDate::currentDate();

    void SetUp() override;
    data::Connection& conn() { return db.conn(); }
    // a stored entry of account `ctreduz` (1: 1/10, 2: 1/20, 3: 2/30)
    int lanca(int ctreduz, const QDate& d, int doc, const char* dc, qint64 cents, bool baixado = false, int tp = 1,
              const QString& hist = QStringLiteral("LANCAMENTO"));
    std::vector<Linha> linhas(int ctreduz);
    int conta(int ctreduz);
    // every stored balance of the account equals the running sum from its opening balance
    void confereSaldos(int ctreduz);
    // the window, opened as the program opens it
    std::unique_ptr<TFCadExtrato> abre();
};

} // namespace ledgertest

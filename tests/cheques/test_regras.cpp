// The code-line rules (check digits, positions per bank, short and garbled lines),
// the bank list and the good-for date.
#include "Linhas.h"
#include "cheques/CodigoCMC7.h"
#include "cheques/RegrasCheque.h"
#include "support/QtPrint.h"
#include <gtest/gtest.h>

using namespace cheques;

namespace {
const QString kExemplo = QStringLiteral("237049480180017935377506100112");
}

TEST(CMC7, CheckDigitsOfValidAndTamperedLines) {
    EXPECT_EQ(confereCMC7(kExemplo), FalhaCMC7::Nenhuma);
    EXPECT_EQ(chqteste::linha("237", "0494", "001793", "7750610011"), kExemplo);
    // one digit changed anywhere is caught by the check digit of its group
    const struct {
        int posicao;
        FalhaCMC7 falha;
    } casos[] = {
        {1, FalhaCMC7::BancoAgencia}, {3, FalhaCMC7::BancoAgencia}, {7, FalhaCMC7::BancoAgencia},
        {19, FalhaCMC7::BancoAgencia}, {8, FalhaCMC7::Compensacao}, {9, FalhaCMC7::Compensacao},
        {12, FalhaCMC7::Compensacao}, {17, FalhaCMC7::Compensacao}, {18, FalhaCMC7::Compensacao},
        {20, FalhaCMC7::Conta},       {25, FalhaCMC7::Conta},       {29, FalhaCMC7::Conta},
        {30, FalhaCMC7::Conta},
    };
    for (const auto& c : casos) {
        const QString l = chqteste::troca(kExemplo, c.posicao);
        EXPECT_EQ(confereCMC7(l), c.falha) << "posição " << c.posicao << " " << l.toStdString();
        EXPECT_FALSE(descreve(c.falha).isEmpty());
    }
    // two neighbours swapped in the account are caught as well
    QString trocada = kExemplo;
    std::swap(trocada[21], trocada[22]);
    EXPECT_EQ(confereCMC7(trocada), FalhaCMC7::Conta);
    // products of two digits add their digits: 9 * 2 = 18 counts 9
    EXPECT_EQ(digitoCMC7(u"9"), 1);
    EXPECT_EQ(digitoCMC7(u"0000000"), 0);
    // only full 30-digit lines carry check digits
    EXPECT_EQ(confereCMC7(kExemplo.left(29)), FalhaCMC7::Nenhuma);
    EXPECT_EQ(confereCMC7(QStringLiteral("23704948018001793537750610011X")), FalhaCMC7::Nenhuma);
}

TEST(CMC7, SeparatorsAndBlanksOfAReaderAreStripped) {
    EXPECT_EQ(limpaCMC7(QStringLiteral("  <23704948<0180017935>377506100112:  ")), kExemplo);
    EXPECT_EQ(leCMC7(limpaCMC7(QStringLiteral("<23704948<0180017935>377506100112:"))),
              (LeituraCMC7{237, 494, 610011, 1793}));
}

TEST(CMC7, NumbersByPositionForEachBank) {
    const struct {
        const char* banco;
        int conta;  // from the account group 9876543210 (positions 20-29)
    } casos[] = {{"341", 543210}, {"104", 876543210}, {"237", 6543210}, {"001", 543210}};
    for (const auto& c : casos) {
        const QString l = chqteste::linha(c.banco, "0123", "000456", "9876543210");
        EXPECT_EQ(confereCMC7(l), FalhaCMC7::Nenhuma);
        EXPECT_EQ(leCMC7(l), (LeituraCMC7{QString::fromLatin1(c.banco).toInt(), 123, c.conta, 456})) << c.banco;
    }
    // bank 341 keeps the last six digits of the account group: bank 341, branch 0123,
    // cheque 000456, account 012345
    EXPECT_EQ(leCMC7(chqteste::linha("341", "0123", "000456", "0000012345")), (LeituraCMC7{341, 123, 12345, 456}));
}

TEST(CMC7, ShortAndGarbledLines) {
    const QString l = chqteste::linha("341", "0123", "000456", "9876543210");
    // 22 characters: nothing at positions 24-29
    EXPECT_FALSE(leCMC7(l.left(22)));
    // 26 characters: the account is made of characters 24-26
    EXPECT_EQ(leCMC7(l.left(26)), (LeituraCMC7{341, 123, 543, 456}));
    // a letter or a symbol inside a piece that is read: nothing
    for (int p : {2, 5, 13, 26, 29}) {
        QString g = l;
        g[p - 1] = p % 2 ? QLatin1Char('?') : QLatin1Char('-');
        EXPECT_FALSE(leCMC7(g)) << p;
    }
    // pieces that are not read may hold anything
    EXPECT_EQ(leCMC7(QStringLiteral("3410123XXXX000456XXXXXX012345")), (LeituraCMC7{341, 123, 12345, 456}));
}

TEST(Bancos, FixedListAndNames) {
    const QStringList& l = listaBancos();
    ASSERT_EQ(l.size(), 117);
    EXPECT_EQ(l.first(), QStringLiteral("001-Banco do Brasil S.A."));
    EXPECT_EQ(l.last(), QStringLiteral("757-Banco KEB do Brasil S.A."));
    EXPECT_TRUE(l.contains(QStringLiteral("237-Banco Bradesco S.A.")));
    for (const QString& i : l) EXPECT_TRUE(i.size() > 4 && i[3] == QLatin1Char('-') && i.left(3).toInt() > 0) << i.toStdString();
    const struct {
        int codigo;
        const char* nome;
    } casos[] = {
        {237, "Banco Bradesco S.A."},
        {1, "Banco do Brasil S.A."},
        {104, "Caixa Econômica Fede"},   // at most 20 characters
        {641, "Banco Bilbao Vizcaya"},   // two items with 641: the last one
        {62, "Banco1.Net S.A"},
        {999, ""},
        {0, ""},
        {2370, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(nomeBanco(c.codigo), QString::fromUtf8(c.nome)) << c.codigo;
}

TEST(BomPara, WeekendMovesToMonday) {
    const struct {
        QDate de, para;
    } casos[] = {
        {QDate(2024, 7, 6), QDate(2024, 7, 8)},  // Saturday
        {QDate(2024, 7, 7), QDate(2024, 7, 8)},  // Sunday
        {QDate(2024, 7, 5), QDate(2024, 7, 5)},  // Friday
        {QDate(2024, 7, 8), QDate(2024, 7, 8)},  // Monday
        {QDate(2024, 12, 28), QDate(2024, 12, 30)},  // over the end of the month: only weekends move
        {QDate(), QDate()},
    };
    for (const auto& c : casos) EXPECT_EQ(bomPara(c.de), c.para) << c.de.toString(Qt::ISODate).toStdString();
}

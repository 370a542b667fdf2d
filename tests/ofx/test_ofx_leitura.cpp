// Reading bank statement files and the pure rules of the import: dates in the bank's
// zone, amounts in cents, identities, completeness judged by content, matching.
#include "Amostras.h"
#include "ofx/Conciliacao.h"
#include "ofx/Ofx.h"
#include "support/TestDb.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

using amostras::Stmt;
using amostras::Trn;

// Decodes UTF-8 literals so accented expectations match the reader's QString output.
QString S(const char* s) { return QString::fromUtf8(s); }

// Every file goes in the shared scratch directory; reusing a name overwrites the earlier content.
QString arquivo(const char* nome, const QByteArray& conteudo) {
    return amostras::grava(QDir(testsupport::scratchDir()).filePath(QString::fromLatin1(nome)), conteudo);
}

// The NAME field carries accents that must survive single-byte decoding. One transaction has only
// a MEMO. One text has a double inner space and a trailing space. The third date uses the zone
// label "-03:EST".
const Stmt kSgml{"0237", "1234", "12345-6",
                     {{"20250703230000[-3:BRT]", "-70,00", "A1", "JOSÉ DA CONCEIÇÃO", "", "123"},
                      {"20250704", "1234.56", "A2", "", "PIX RECEBIDO"},
                      {"20250705100000[-03:EST]", "-0.10", "A3", "TARIFA  AVULSA ", ""}},
                     "1164.46"};

TEST(LeituraOfx, SgmlInWindows1252AndLatin1) {
    // The same bytes with only the CHARSET header line changed; both charsets must decode É, Ç and
    // Ã identically.
    for (const char* charset : {"CHARSET:1252", "CHARSET:ISO-8859-1"}) {
        SCOPED_TRACE(charset);
        const ofx::Arquivo a =
            ofx::le(arquivo("sgml.ofx", amostras::sgml({kSgml}).replace("CHARSET:1252", QByteArray(charset))));
        ASSERT_TRUE(a.completo()) << a.erro.toStdString();
        ASSERT_EQ(a.contas.size(), 1u);
        const ofx::Conta& c = a.contas[0];
        EXPECT_EQ(c.banco, S("0237"));
        EXPECT_EQ(c.agencia, S("1234"));
        EXPECT_EQ(c.numero, S("12345-6"));
        // "1164.46" becomes 116446 cents.
        EXPECT_EQ(c.saldo, 116446);
        EXPECT_EQ(c.dataSaldo, QDate(2025, 7, 10));
        ASSERT_EQ(c.transacoes.size(), 3u);
        struct Esperado { QDate data; qint64 centavos; const char* fitid; const char* texto; const char* numero; };
        const Esperado esperados[] = {
            {QDate(2025, 7, 3), -7000, "A1", "JOSÉ DA CONCEIÇÃO", "123"},  // 23:00 at -3 is still the 3rd
            {QDate(2025, 7, 4), 123456, "A2", "PIX RECEBIDO", ""},
            {QDate(2025, 7, 5), -10, "A3", "TARIFA  AVULSA", ""},
        };
        for (size_t i = 0; i < 3; ++i) {
            const ofx::Transacao& t = c.transacoes[i];
            EXPECT_EQ(t.data, esperados[i].data) << i;
            EXPECT_EQ(t.centavos, esperados[i].centavos) << i;
            EXPECT_EQ(t.fitid, S(esperados[i].fitid)) << i;
            EXPECT_EQ(t.identidade, S(esperados[i].fitid)) << i;
            // texto() yields the NAME text in the first and third transactions and the MEMO in the
            // second. The trailing space is dropped but the double inner space is kept, as the
            // third row shows.
            EXPECT_EQ(t.texto(), S(esperados[i].texto)) << i;
            EXPECT_EQ(t.numero, S(esperados[i].numero)) << i;
        }
        // historico collapses the inner double space that texto() keeps.
        EXPECT_EQ(ofx::historico(c.transacoes[2]), S("TARIFA AVULSA"));
    }
}

TEST(LeituraOfx, XmlWithTwoAccounts) {
    // Two accounts in one XML file. Y1 has only a MEMO and Y2 has neither text.
    const ofx::Arquivo a = ofx::le(arquivo(
        "duas.ofx", amostras::xml({{"1", "10", "555", {{"20250702", "-10.00", "X1", "Ção"}}, "-10.00"},
                                   {"1", "20", "777", {{"20250703", "5.00", "Y1", "", "Z"}, {"20250703", "5.00", "Y2"}},
                                    "10.00"}})));
    ASSERT_TRUE(a.completo()) << a.erro.toStdString();
    ASSERT_EQ(a.contas.size(), 2u);
    EXPECT_EQ(a.contas[0].numero, S("555"));
    EXPECT_EQ(a.contas[0].transacoes.at(0).texto(), S("Ção"));
    EXPECT_EQ(a.contas[0].saldo, -1000);
    EXPECT_EQ(a.contas[1].agencia, S("20"));
    EXPECT_EQ(a.contas[1].transacoes.size(), 2u);
    // transacoes() counts across all accounts: 1 + 2.
    EXPECT_EQ(a.transacoes(), 3);
}

// A damaged file delivers part of its content before it fails: it is refused whole.
TEST(LeituraOfx, DamagedFilesAreRefused) {
    const QByteArray sgml = amostras::sgml({kSgml});
    const QByteArray duas = amostras::xml({{"1", "10", "555", {{"20250702", "-10.00", "X1"}}, "-10.00"},
                                          {"1", "20", "777", {{"20250703", "5.00", "Y1"}}, "5.00"}});
    const int corte = sgml.indexOf("A2");  // inside the second transaction
    struct Caso { const char* nome; QByteArray conteudo; };
    // Cut inside the first transaction, inside the second, before the balance, and inside the
    // second account; plus text that is not OFX, a word as a date, a four-digit date, and an empty
    // file. Each must be refused with an error message.
    const Caso casos[] = {
        {"cut_first_tx.ofx", sgml.left(sgml.indexOf("<FITID>A1"))},
        {"cut_middle.ofx", sgml.left(corte)},
        {"cut_before_balance.ofx", sgml.left(sgml.indexOf("<LEDGERBAL>"))},
        {"cut_second_account.ofx", duas.left(duas.indexOf("Y1"))},
        {"not_ofx.ofx", QByteArray("isto não é um extrato\n")},
        {"bad_date.ofx", QByteArray(sgml).replace("<DTPOSTED>20250704", "<DTPOSTED>ontem")},
        {"short_date.ofx", QByteArray(sgml).replace("<DTPOSTED>20250704", "<DTPOSTED>2025")},
        {"empty.ofx", QByteArray()},
    };
    for (const Caso& k : casos) {
        const ofx::Arquivo a = ofx::le(arquivo(k.nome, k.conteudo));
        EXPECT_FALSE(a.completo()) << k.nome;
        EXPECT_FALSE(a.erro.isEmpty()) << k.nome;
    }
    // A path that does not exist is refused as well.
    EXPECT_FALSE(ofx::le(QDir(testsupport::scratchDir()).filePath(QStringLiteral("missing.ofx"))).completo());
}

// Older files of a large bank carry no FITID (the reader then reports an error, yet
// delivers everything): they are whole, and get identities of their own.
TEST(LeituraOfx, FilesWithoutFitidAreWholeAndGetStableIdentities) {
    // The first two transactions agree on day, value and text; the third differs only in text and
    // the fourth only in day.
    const Stmt s{"1", "10", "555",
                 {{"20250702", "-10.00", "", "TARIFA"}, {"20250702", "-10.00", "", "TARIFA"},
                  {"20250702", "-10.00", "", "PIX"}, {"20250703", "-10.00", "", "TARIFA"}},
                 "-40.00"};
    const ofx::Arquivo a = ofx::le(arquivo("semfitid.ofx", amostras::sgml({s})));
    ASSERT_TRUE(a.completo()) << a.erro.toStdString();
    const auto& t = a.contas.at(0).transacoes;
    ASSERT_EQ(t.size(), 4u);
    QSet<QString> ids;
    for (const auto& x : t) ids.insert(x.identidade);
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(t[1].identidade, t[0].identidade + S("#2"));  // the second equal one of the day
    // Reading the same content from a different file name yields the same identities, so they come
    // from content and order, not from the path.
    const ofx::Arquivo b = ofx::le(arquivo("semfitid2.ofx", amostras::sgml({s})));
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(b.contas.at(0).transacoes.at(i).identidade, t[i].identidade);
}

TEST(LeituraOfx, RepeatedLongAndAccentedFitids) {
    const std::string longo(250, 'L');
    const ofx::Arquivo a = ofx::le(arquivo(
        "dup.ofx", amostras::sgml({{"1", "10", "555",
                                    {{"20250702", "-10.00", "F1", "TARIFA"}, {"20250702", "-12.00", "F1", "IOF"},
                                     {"20250702", "-1.00", longo.c_str(), "A"}, {"20250702", "-2.00", longo.c_str(), "B"},
                                     {"20250702", "-3.00", "Nº 7", "C"}},
                                    "-28.00"}})));
    ASSERT_TRUE(a.completo()) << a.erro.toStdString();
    const auto& t = a.contas[0].transacoes;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].identidade, S("F1"));
    EXPECT_EQ(t[1].identidade, S("F1#2"));
    // A 250-character FITID becomes a 41-character identity.
    EXPECT_EQ(t[2].identidade.size(), 41);   // "#" and the digest
    EXPECT_EQ(t[3].identidade, t[2].identidade + S("#2"));
    EXPECT_EQ(t[4].fitid, S("Nº 7"));
    // A FITID with a non-ASCII character is kept as read, while its identity starts with '#'.
    EXPECT_TRUE(t[4].identidade.startsWith(QLatin1Char('#')));
    // No identity exceeds 110 characters, whatever the FITID length.
    for (const auto& x : t) EXPECT_LE(x.identidade.size(), 110);
}

TEST(LeituraOfx, DayInTheBanksZoneAndCents) {
    const auto utc = [](const char* iso) { return std::time_t(QDateTime::fromString(S(iso), Qt::ISODate).toSecsSinceEpoch()); };
    struct Caso { const char* instante; QDate dia; };
    const Caso casos[] = {
        {"2025-07-04T02:00:00Z", QDate(2025, 7, 3)},   // 23:00 at -3
        {"2025-07-04T03:00:00Z", QDate(2025, 7, 4)},
        {"2025-07-04T10:59:00Z", QDate(2025, 7, 4)},   // a date without time
        {"2025-12-31T23:30:00Z", QDate(2025, 12, 31)},
    };
    // diaDoBanco takes the calendar day at -3: 02:00Z is 23:00 on the 3rd, and 03:00Z is midnight
    // on the 4th.
    for (const Caso& k : casos) EXPECT_EQ(ofx::diaDoBanco(utc(k.instante)), k.dia) << k.instante;
    struct Valor { double d; qint64 c; };
    // centavos rounds to the nearest cent: 0.1 + 0.2 gives 30 despite binary error, -0.005 gives
    // -1, and a value beyond 10^11 still comes out exact.
    for (const Valor& v : {Valor{-70.0, -7000}, Valor{0.1 + 0.2, 30}, Valor{1234.56, 123456}, Valor{-0.005, -1},
                           Valor{19.99, 1999}, Valor{123456789012.34, 12345678901234}})
        EXPECT_EQ(ofx::centavos(v.d), v.c) << v.d;
}

// ------------------------------------------------------------------ matching

ofx::Transacao T(QDate d, qint64 c, const char* id, const char* numero = "") {
    // Only date, cents, identity and CHECKNUM are set, which is all that matching uses here.
    // Negative cents mean a debit.
    ofx::Transacao t;
    t.data = d;
    t.centavos = c;
    t.identidade = S(id);
    t.numero = S(numero);
    return t;
}

TEST(Conciliacao, OneEntryPerTransactionNearestDateThenDocument) {
    const QDate d(2025, 7, 10);
    // Fields: sequencia, date, document, D/C, cents, text. The document field is what a
    // transaction's CHECKNUM is compared with.
    const std::vector<ofx::Aberto> abertos{
        {1, d.addDays(-2), 7, S("D"), 5000, S("A")},   // 50,00 debit two days before
        {2, d.addDays(1), 8, S("D"), 5000, S("B")},    // 50,00 debit a day after
        {3, d, 9, S("C"), 5000, S("C")},               // a credit of the same value
        {4, d.addDays(-6), 10, S("D"), 7000, S("D")},  // 70,00 six days before: too far
        {5, d.addDays(2), 11, S("D"), 3000, S("E")},   // 30,00: same distance as 6, CHECKNUM decides
        {6, d.addDays(-2), 12, S("D"), 3000, S("F")},
    };
    struct Caso {
        const char* nome;
        std::vector<ofx::Transacao> trns;
        std::vector<std::pair<ofx::Destino, int>> esperado;
    };
    using ofx::Destino;
    // Entry 4 is six days away and never matched, which bounds the window at five days. A third
    // equal transaction finds both entries taken and is included with sequencia 0. CHECKNUM 11
    // picks entry 5 over the equally distant entry 6.
    const Caso casos[] = {
        {"nearest date wins", {T(d, -5000, "t1")}, {{Destino::Conciliar, 2}}},
        {"two transactions, two entries", {T(d, -5000, "t1"), T(d.addDays(-2), -5000, "t2")},
         {{Destino::Conciliar, 2}, {Destino::Conciliar, 1}}},
        {"three transactions, two entries", {T(d, -5000, "t1"), T(d, -5000, "t2"), T(d, -5000, "t3")},
         {{Destino::Conciliar, 2}, {Destino::Conciliar, 1}, {Destino::Incluir, 0}}},
        {"credit meets credit only", {T(d, 5000, "t1")}, {{Destino::Conciliar, 3}}},
        {"beyond five days", {T(d, -7000, "t1")}, {{Destino::Incluir, 0}}},
        {"same distance: CHECKNUM", {T(d, -3000, "t1", "11")}, {{Destino::Conciliar, 5}}},
        {"same distance, no CHECKNUM: earlier entry", {T(d, -3000, "t1")}, {{Destino::Conciliar, 6}}},
        {"another value", {T(d, -5001, "t1")}, {{Destino::Incluir, 0}}},
        {"imported before", {T(d, -5000, "velho")}, {{Destino::JaImportado, 99}}},
    };
    // Maps identity to sequencia. A known identity comes back as JaImportado carrying that number
    // (99) and takes no open entry.
    const QHash<QString, int> importados{{S("velho"), 99}};
    for (const Caso& k : casos) {
        const auto r = ofx::concilia(k.trns, abertos, importados);
        ASSERT_EQ(r.size(), k.esperado.size()) << k.nome;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].destino, k.esperado[i].first) << k.nome << " #" << i;
            EXPECT_EQ(r[i].sequencia, k.esperado[i].second) << k.nome << " #" << i;
        }
    }
    // Returns indexes into abertos, nearest first: entry 2 (one day) then entry 1 (two days). The
    // credit of equal value and the 70,00 entry are excluded.
    const auto c = ofx::candidatos(T(d, -5000, "t"), abertos);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(abertos[size_t(c[0])].sequencia, 2);
    EXPECT_EQ(abertos[size_t(c[1])].sequencia, 1);
}

} // namespace

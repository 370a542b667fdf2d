// Bank statement import: reading a file of 10,000 transactions, and importing 1,000
// transactions (300 settling open entries, 700 new) into an account of 100,000 entries,
// against inserting 1,000 rows bare (one prepared insert per row, one transaction).
#include "common.h"
#include "ofx/ImportaOfx.h"
#include "platform/data/Query.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// One file transaction: centavos is signed, negative for a debit and positive for a credit; memo
// becomes MEMO in the file and HISTORICO in the bare insert.
struct Trn {
    QDate data;
    qint64 centavos;
    QString memo;
};

// Builds an SGML OFX file for BANKID 0341, BRANCHID 0010, ACCTID 12345-6, one STMTTRN per
// transaction in the given order; FITID is the prefix plus a running number, so M1 to M1000 and G1
// to G10000 never collide.
QByteArray sgml(const std::vector<Trn>& trns, const QString& fitid) {
    QByteArray t = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
                   "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS>"
                   "<CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20250710100000[-3:BRT]<LANGUAGE>POR</SONRS></SIGNONMSGSRSV1>\r\n"
                   "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>BRL\r\n"
                   "<BANKACCTFROM><BANKID>0341<BRANCHID>0010<ACCTID>12345-6<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
                   "<BANKTRANLIST><DTSTART>19000101<DTEND>19000101\r\n";
    int n = 0;
    for (const Trn& x : trns) {
        // The magnitude is written apart from the sign: -1011 cents gives TRNTYPE DEBIT and TRNAMT
        // -10.11, from a / 100 = 10 and a % 100 = 11 padded to two digits.
        const qint64 a = x.centavos < 0 ? -x.centavos : x.centavos;
        t += QStringLiteral("<STMTTRN>\r\n<TRNTYPE>%1\r\n<DTPOSTED>%2[-3:BRT]\r\n<TRNAMT>%3%4.%5\r\n<FITID>%6%7\r\n"
                            "<MEMO>%8\r\n</STMTTRN>\r\n")
                 .arg(x.centavos < 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT"),
                      x.data.toString(QStringLiteral("yyyyMMdd100000")), x.centavos < 0 ? QStringLiteral("-") : QString())
                 .arg(a / 100)
                 .arg(a % 100, 2, 10, QLatin1Char('0'))
                 .arg(fitid)
                 .arg(++n)
                 .arg(x.memo)
                 .toLatin1();
    }
    t += "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>19000101</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
    return t;
}

QString grava(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return caminho;
}

// Every bare row goes in already settled, BAIXADO 'S' with DT_BAIXA equal to its date, under
// document 1 and type 3 with no numbering.
const QString kInsere = QStringLiteral(
    "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
    "IDENTIFICACAO, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA) "
    "values (0, :DATA, 1, 1, 341, 10, 3, 0, :HIS, :DC, :VALOR, 0, 0, 'S', :DATA)");

// Times only the inserts and commit, then removes exactly the rows whose history begins 'BARE ',
// the prefix main gives these memos, and reads the table to sweep them.
double bare(data::Connection& c, const std::vector<Trn>& trns) {
    bench::Timer t;
    {
        data::Transaction tr(c);
        for (const Trn& x : trns)
            c.execute(kInsere, {{QStringLiteral("DATA"), x.data},
                                {QStringLiteral("HIS"), x.memo},
                                {QStringLiteral("DC"), x.centavos < 0 ? QStringLiteral("D") : QStringLiteral("C")},
                                {QStringLiteral("VALOR"), QVariant::fromValue(data::Money::fromCents(std::abs(x.centavos)))}});
        tr.commit();
    }
    const double s = t.seconds();
    c.execute(QStringLiteral("delete from EXTRATO where HISTORICO starting with 'BARE '"));
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));  // sweeps the deleted versions
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    data::Connection c;
    bench::newDatabase(c, QStringLiteral("ofx"));
    const int linhas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const QDate ultimo = bench::fillAccount(c, linhas, 20);
    // Every account gets the number written as ACCTID in the files.
    c.execute(QStringLiteral("update AGENCIAS set NUMCONTACORR = '12345-6'"));
    c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (3, 'TARIFA', 'D')"));
    // about 300 open entries: those of the last 60 days
    c.execute(QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = DATA where BAIXADO = 'N' and DATA < :d"),
              {{QStringLiteral("d"), ultimo.addDays(-59)}});
    c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));

    // the file: each open entry paid by the bank 0 to 2 days after its date, and 700 new ones
    std::vector<Trn> trns;
    // Each open entry gets a payment of its own signed value, shifted 0, 1 or 2 days by the number
    // of transactions so far mod 3: the third one found moves 2 days.
    data::Query q(c, QStringLiteral("select DATA, TIPO_DC, VALOR from EXTRATO where COD_CTREDUZ = 1 and BAIXADO = 'N'"));
    for (q.open(); !q.eof(); q.next()) {
        const qint64 v = q.asMoney(QStringLiteral("VALOR")).cents();
        trns.push_back({q.asDate(QStringLiteral("DATA")).addDays(qint64(trns.size() % 3)),
                        q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("D") ? -v : v, QStringLiteral("PAGAMENTO")});
    }
    q.close();
    const int abertos = int(trns.size());
    // Fee debits fill the list to exactly 1,000 over the last 30 days: i = 0 is -10.11 on ultimo,
    // i = 49 is -59.11; none are added if the open entries already reach 1,000.
    for (int i = 0; trns.size() < 1000; ++i)
        trns.push_back({ultimo.addDays(-(i % 30)), -(1011 + 100 * (i % 50)), QStringLiteral("TARIFA %1").arg(i % 20)});
    std::sort(trns.begin(), trns.end(), [](const Trn& a, const Trn& b) { return a.data < b.data; });
    const QString mil = grava(pasta.filePath(QStringLiteral("mil.ofx")), sgml(trns, QStringLiteral("M")));

    // reading a file of 10,000 transactions
    std::vector<Trn> dezMil;
    // 10,000 debits of -(100 + i) cents, from -1.00 to -101.99, spread over the last 30 days, each
    // with its own memo.
    for (int i = 0; i < 10000; ++i)
        dezMil.push_back({ultimo.addDays(-(i % 30)), -(100 + i), QStringLiteral("PAGAMENTO DE BOLETO %1").arg(i)});
    const QString grande = grava(pasta.filePath(QStringLiteral("dezmil.ofx")), sgml(dezMil, QStringLiteral("G")));
    double leitura = 1e9, cpu = 1e9;
    // Elapsed and processor time are minimised separately, so the two best figures may come from
    // different runs.
    for (int r = 0; r < 3; ++r) {
        bench::Timer t;
        const std::clock_t c0 = std::clock();
        const ofx::Arquivo a = ofx::le(grande);
        leitura = std::min(leitura, t.seconds());
        cpu = std::min(cpu, double(std::clock() - c0) / CLOCKS_PER_SEC);
        // A run counts as read right only when the file is complete and has 10,000 transactions;
        // otherwise the error is printed and timing goes on.
        if (!a.completo() || a.transacoes() != 10000) std::printf("file of 10,000 read wrong: %s\n", qPrintable(a.erro));
    }
    std::printf("reading a file of 10,000 transactions (%lld KB): %.0f ms elapsed, %.0f ms of processor (goal 500 ms)\n",
                (long long)(QFileInfo(grande).size() / 1024), leitura * 1e3, cpu * 1e3);

    // The same 1,000 transactions with memos prefixed 'BARE ' so bare can delete only its own
    // rows.
    std::vector<Trn> nus = trns;
    for (Trn& x : nus) x.memo = QStringLiteral("BARE ") + x.memo;
    double melhorBare = 1e9;
    for (int r = 0; r < 3; ++r) melhorBare = std::min(melhorBare, bare(c, nus));

    const ofx::Arquivo a = ofx::le(mil);
    const ofx::ContaSistema conta = *ofx::achaConta(c, a.contas.at(0));
    // a first run rolled back warms the caches as the bare inserts had them
    {
        data::Transaction tr(c);
        bench::Timer tq;
        const ofx::Plano p0 = ofx::planeja(c, conta, a.contas[0], 3);
        std::printf("warm-up plan %.1f ms: %d open entries in the file's days, %s\n", tq.seconds() * 1e3,
                    int(p0.abertos.size()), qPrintable(ofx::resume(p0).texto()));
        ofx::grava(c, {p0});
    }
    // After the warm-up's transaction ends, a full read sweeps what it left, as bare does after
    // its delete.
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));
    bench::Timer tp;
    // Matching and writing are timed apart; the import's time is the sum of the two.
    const std::vector<ofx::Plano> planos{ofx::planeja(c, conta, a.contas[0], 3)};
    const double plano = tp.seconds();
    bench::Timer tg;
    const ofx::Resumo r = ofx::grava(c, planos);
    const double escrita = tg.seconds();
    std::printf("open entries %d; %s\n", abertos, qPrintable(r.texto()));
    std::printf("bare insert of 1,000 rows %.1f ms | import: matching %.1f ms + writing with recalculation %.1f ms = "
                "%.1f ms | ratio %.1fx (goal 3x)\n",
                melhorBare * 1e3, plano * 1e3, escrita * 1e3, (plano + escrita) * 1e3, (plano + escrita) / melhorBare);
    bench::Timer t2;
    // The same file is planned and written again after the import, and its summary and time are
    // printed.
    const ofx::Resumo r2 = ofx::grava(c, {ofx::planeja(c, conta, a.contas[0], 3)});
    std::printf("the same file again: %s in %.1f ms\n", qPrintable(r2.texto()), t2.seconds() * 1e3);
    std::printf("peak memory %ld KB\n", bench::peakRssKb());
    return 0;
}

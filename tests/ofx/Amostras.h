/*
 * Builds OFX bank statement files in memory from plain descriptions of accounts and transactions,
 * in two dialects, and writes them to disk so tests can read them back. Trn and Stmt hold each
 * value exactly as it will appear in the file. sgml and xml walk the statements in order, number
 * each TRNUID from 1, derive TRNTYPE from the sign of the amount, and wrap everything in a fixed
 * envelope with fixed server and period dates. grava writes the bytes and returns the path, so its
 * result can go straight to the reader.
 */
#pragma once
// Bank statement files written by the tests: OFX 1.02 SGML (Windows-1252, CRLF,
// unclosed tags) and OFX 2.2 XML (UTF-8).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringConverter>
#include <vector>

namespace amostras {

// Each field is a C string copied verbatim into the file; the optional ones default to empty, and
// the builders test the first character to decide whether to write the element.
struct Trn {
    const char* data;      // DTPOSTED as the bank writes it: "20250703" or "20250703230000[-3:BRT]"
    const char* valor;     // TRNAMT as written: "-70.00", "-70,00", "1234.56"
    const char* fitid = "";  // empty: no FITID element
    const char* memo = "";
    const char* nome = "";
    const char* numero = ""; // CHECKNUM
};

// One account's statement: banco, agencia and conta go to BANKID, BRANCHID and ACCTID, and saldo
// and dataSaldo go to BALAMT and DTASOF. The period DTSTART/DTEND is fixed by the builders, not
// taken from here.
struct Stmt {
    const char* banco;
    const char* agencia;
    const char* conta;
    std::vector<Trn> trns;
    const char* saldo;       // LEDGERBAL/BALAMT
    const char* dataSaldo = "20250710";
};

// Latin-1 covers every character the tests use; Windows-1252 agrees with it there
inline QByteArray cp1252(const QString& s) { return s.toLatin1(); }

// Produces the OFX 1.02 header block, a blank line and the tag body with CRLF line ends. Tags
// other than aggregates are left unclosed. The text is built as a QString and converted to
// single-byte text only at the end. Tests swap the CHARSET:1252 header line for other charsets, so
// that line must stay literally as written.
inline QByteArray sgml(const std::vector<Stmt>& stmts) {
    QString t = QStringLiteral(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
        "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
        "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20250710100000[-3:BRT]\r\n<LANGUAGE>POR\r\n"
        "</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n");
    // n gives TRNUID 1, 2, ... in the order the statements are passed.
    int n = 0;
    for (const Stmt& s : stmts) {
        t += QStringLiteral("<STMTTRNRS>\r\n<TRNUID>%1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n"
                            "<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>%2\r\n<BRANCHID>%3\r\n<ACCTID>%4\r\n"
                            "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20250701\r\n"
                            "<DTEND>20250710\r\n")
                 .arg(++n)
                 .arg(QString::fromUtf8(s.banco), QString::fromUtf8(s.agencia), QString::fromUtf8(s.conta));
        for (const Trn& x : s.trns) {
            // A debit only when the amount text starts with '-'. For example, "-70,00" gives
            // DEBIT, while "1234.56" and "0" give CREDIT.
            const bool credito = QByteArray(x.valor).front() != '-';
            t += QStringLiteral("<STMTTRN>\r\n<TRNTYPE>%1\r\n<DTPOSTED>%2\r\n<TRNAMT>%3\r\n")
                     .arg(credito ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"), QString::fromUtf8(x.data),
                          QString::fromUtf8(x.valor));
            // The optional elements are written only when non-empty, always in the order FITID,
            // CHECKNUM, NAME, MEMO.
            if (*x.fitid) t += QStringLiteral("<FITID>%1\r\n").arg(QString::fromUtf8(x.fitid));
            if (*x.numero) t += QStringLiteral("<CHECKNUM>%1\r\n").arg(QString::fromUtf8(x.numero));
            if (*x.nome) t += QStringLiteral("<NAME>%1\r\n").arg(QString::fromUtf8(x.nome));
            if (*x.memo) t += QStringLiteral("<MEMO>%1\r\n").arg(QString::fromUtf8(x.memo));
            t += QStringLiteral("</STMTTRN>\r\n");
        }
        t += QStringLiteral("</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>%1\r\n<DTASOF>%2\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
                            "</STMTTRNRS>\r\n")
                 .arg(QString::fromUtf8(s.saldo), QString::fromUtf8(s.dataSaldo));
    }
    t += QStringLiteral("</BANKMSGSRSV1>\r\n</OFX>\r\n");
    // Characters such as É and Ç become one byte each here, which is what the CHARSET header
    // announces.
    return cp1252(t);
}

// Carries the same content as sgml, with closed tags, LF line ends and an XML prolog plus OFX
// processing instruction in place of the colon header.
inline QByteArray xml(const std::vector<Stmt>& stmts) {
    QString t = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
        "<DTSERVER>20250710</DTSERVER><LANGUAGE>POR</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n");
    int n = 0;
    for (const Stmt& s : stmts) {
        t += QStringLiteral("<STMTTRNRS><TRNUID>%1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
                            "<STMTRS><CURDEF>BRL</CURDEF><BANKACCTFROM><BANKID>%2</BANKID><BRANCHID>%3</BRANCHID>"
                            "<ACCTID>%4</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n<BANKTRANLIST>"
                            "<DTSTART>20250701</DTSTART><DTEND>20250710</DTEND>\n")
                 .arg(++n)
                 .arg(QString::fromUtf8(s.banco), QString::fromUtf8(s.agencia), QString::fromUtf8(s.conta));
        for (const Trn& x : s.trns) {
            const bool credito = QByteArray(x.valor).front() != '-';
            t += QStringLiteral("<STMTTRN><TRNTYPE>%1</TRNTYPE><DTPOSTED>%2</DTPOSTED><TRNAMT>%3</TRNAMT>")
                     .arg(credito ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"), QString::fromUtf8(x.data),
                          QString::fromUtf8(x.valor));
            // Unlike the SGML builder, this element is written even when fitid is empty, which
            // leaves it with no text.
            t += QStringLiteral("<FITID>%1</FITID>").arg(QString::fromUtf8(x.fitid));
            if (*x.numero) t += QStringLiteral("<CHECKNUM>%1</CHECKNUM>").arg(QString::fromUtf8(x.numero));
            if (*x.nome) t += QStringLiteral("<NAME>%1</NAME>").arg(QString::fromUtf8(x.nome));
            if (*x.memo) t += QStringLiteral("<MEMO>%1</MEMO>").arg(QString::fromUtf8(x.memo));
            t += QStringLiteral("</STMTTRN>\n");
        }
        t += QStringLiteral("</BANKTRANLIST><LEDGERBAL><BALAMT>%1</BALAMT><DTASOF>%2</DTASOF></LEDGERBAL></STMTRS>"
                            "</STMTTRNRS>\n")
                 .arg(QString::fromUtf8(s.saldo), QString::fromUtf8(s.dataSaldo));
    }
    t += QStringLiteral("</BANKMSGSRSV1></OFX>\n");
    // UTF-8, which matches the encoding declared in the prolog.
    return t.toUtf8();
}

// WriteOnly truncates, so reusing a file name replaces the earlier content. If opening fails,
// nothing is written and the path is still returned, so the failure surfaces only when the file is
// read.
inline QString grava(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) f.write(conteudo);
    return caminho;
}

} // namespace amostras

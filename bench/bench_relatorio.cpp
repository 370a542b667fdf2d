// The statement report of one account to PDF at 10,000 and 100,000 entries: time and
// peak memory (VmHWM), against a bare QPdfWriter loop that reads the same rows and
// draws the same texts at the same places (the floor). Each measurement runs in a
// process of its own so that peak memory belongs to that run alone; times are the
// best of three runs.
//
//   bench_relatorio                 both sizes, report and floor, with ratios
//   bench_relatorio N              one size
//   bench_relatorio PATH report|floor   (internal) one measurement on a filled database
#include "common.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/report/Export.h"
#include "reports/Cabecalho.h"
#include "reports/LayoutExtrato.h"
#include <QDate>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Start of the date range both runs ask for; fillAccount's generated rows begin on this same day,
// so the range from here to the last filled date takes in every row.
const QDate kFirst(1900, 1, 1);

// Peak resident memory of this process in kB, taken from the first number after the label. For the
// line "VmHWM:   123456 kB", mid(6) trimmed gives "123456 kB" and the first word gives 123456.
// Returns -1 if the file cannot be read or has no such line.
long vmHwmKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Points the connection at the database file with the same password newDatabase sets, opens it,
// and hands back the same object so callers can chain.
data::Connection& open(data::Connection& c, const QString& path) {
    c.params.password = QStringLiteral("bluefinch");
    c.params.database = path;
    c.open();
    return c;
}

// The report as the window exports it.
int runReport(const QString& db, const QString& pdf, const QDate& last) {
    data::Connection c;
    open(c, db);
    const report::Prepared p = reports::prepararExtrato(c, {341, 10}, kFirst, last);
    report::exportPdf(p, pdf, {}, QStringLiteral("EXTRATO"));
    return p.pageCount();
}

// The floor: the same rows, texts and places, straight onto a QPdfWriter.
int runFloor(const QString& db, const QString& pdf, const QDate& last) {
    data::Connection c;
    open(c, db);
    // The rows come straight from the statement procedure for the same account and range, with no
    // report layer in between.
    data::Query q(c, QStringLiteral("select * from P_RELEXTR01(:Ban,:Age,:Dti,:DtF,:Tp)"));
    q.setParams({{"BAN", 341}, {"AGE", 10}, {"DTI", kFirst}, {"DTF", last}, {"TP", "T"}});
    q.open();
    QPdfWriter w(pdf);
    // At 1200 dpi with zero margins, the only margin is the 10 mm offset that text adds.
    w.setResolution(1200);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&w);
    // Device units per millimetre, about 47.24, so text can take positions in mm.
    const double k = 1200 / 25.4;
    QFont detail(QStringLiteral("Liberation Serif"));
    detail.setPointSizeF(8);
    QFont head(QStringLiteral("Liberation Serif"));
    head.setPointSizeF(10);
    head.setBold(true);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPointSizeF(14);
    // Column x positions in mm. heads and the t array below run parallel to xs, so index i of each
    // lands in the same column; every loop draws all 10.
    const double xs[] = {0, 16.6, 31.1, 39.7, 68.4, 113.8, 118.2, 134.6, 152.5, 171.1};
    const char* heads[] = {"Data", "Docum.", "Tipo", "Tipo.Documento", "Histórico", "B", "Dt.Baixa", "Crédito", "Débito", "Saldo"};
    const QString today = formato::date(QDate::currentDate());
    int page = 0;
    // Starts far below the page, so the first row goes through the page-break branch and draws
    // page 1's header.
    double y = 1e9;
    // Adds the 10 mm margin to both coordinates and scales to device units; the point is the
    // text's baseline.
    auto text = [&](double xmm, double ymm, const QString& s) { p.drawText(QPointF((10 + xmm) * k, (10 + ymm) * k), s); };
    data::Money cred, deb;
    for (; !q.eof(); q.next()) {
        // Each row takes 4 mm and the body ends at 277 mm. Rows start at y = 18, so y runs 18, 22,
        // … 270, and the row at 274 would reach 278. That gives 64 rows a page.
        if (y + 4 > 277) {
            // Post-increment: the writer already holds its first page, so newPage is called only
            // from the second page on.
            if (page++) w.newPage();
            p.setFont(title);
            text(90, 8, QStringLiteral("EXTRATO"));
            text(165, 5, today);
            text(185, 11, QString::number(page));
            p.setFont(head);
            for (int i = 0; i < 10; ++i) text(xs[i], 17, QString::fromUtf8(heads[i]));
            p.setFont(detail);
            // The body starts just under the column heads drawn at 17 mm.
            y = 18;
        }
        const QString t[] = {formato::date(q.asDate(QStringLiteral("DATA"))),
                             formato::zeros(q.asInt(QStringLiteral("DOCUMENTO")), 8),
                             formato::zeros(q.asInt(QStringLiteral("TDOC")), 4),
                             q.asString(QStringLiteral("DESCRICAO")),
                             q.asString(QStringLiteral("HISTORICO")),
                             q.asString(QStringLiteral("BAIXADO")),
                             formato::date(q.asDate(QStringLiteral("DTBAIXA"))),
                             formato::money(q.asMoney(QStringLiteral("CREDITO"))),
                             formato::money(q.asMoney(QStringLiteral("DEBITO"))),
                             formato::money(q.asMoney(QStringLiteral("SALPREV")))};
        // The totals read the same fields that the row shows.
        cred += q.asMoney(QStringLiteral("CREDITO"));
        deb += q.asMoney(QStringLiteral("DEBITO"));
        // Baseline 3 mm into the row's 4 mm band.
        for (int i = 0; i < 10; ++i) text(xs[i], y + 3, t[i]);
        y += 4;
    }
    // The totals go one row below the last entry, under the Crédito and Débito columns.
    text(134.6, y + 4, formato::money(cred));
    text(152.5, y + 4, formato::money(deb));
    p.end();
    // Pages drawn, so it can be compared with the report's pageCount.
    return page;
}

// One child's result, in the order the child prints it: seconds, peak kB, pages, PDF bytes.
struct Measure {
    double seconds = 0;
    long kb = 0;
    int pages = 0;
    long bytes = 0;
};

// Re-runs this executable with a database and a mode, which takes main's three-argument branch,
// and waits with no timeout. A non-zero exit or fewer than four output fields stops the whole
// benchmark with exit code 1.
Measure child(const QString& self, const QString& db, const QString& mode) {
    QProcess p;
    p.start(self, {db, mode});
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || f.size() < 4) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode), p.readAllStandardError().constData());
        std::exit(1);
    }
    return {f[0].toDouble(), f[1].toLong(), f[2].toInt(), f[3].toLong()};
}

} // namespace

int main(int argc, char** argv) {
    // QPainter and fonts need a QGuiApplication; offscreen lets it start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The last date comes through BENCH_LAST, because the command line carries only the path and
    // the mode. QProcess children inherit the parent's environment.
    if (a.size() == 3) {  // one measurement
        const QString db = a[1];
        const QDate last = QDate::fromString(QString::fromLatin1(qgetenv("BENCH_LAST")), Qt::ISODate);
        // The PDF sits next to the database, e.g. relatorio10000.fdb.report.pdf.
        const QString pdf = db + QLatin1Char('.') + a[2] + QStringLiteral(".pdf");
        bench::Timer t;
        // Any mode other than "report" runs the floor.
        const int pages = a[2] == QLatin1String("report") ? runReport(db, pdf, last) : runFloor(db, pdf, last);
        // The time covers opening the connection through writing the PDF, not application
        // start-up.
        std::printf("%.3f %ld %d %lld\n", t.seconds(), vmHwmKb(), pages, QFile(pdf).size());
        return 0;
    }
    QList<int> sizes{10000, 100000};
    // A single argument replaces both sizes; text that is not a number gives 0.
    if (a.size() == 2) sizes = {a[1].toInt()};
    std::printf("statement of one account to PDF (A4, 20 entries a day); each run in its own process\n");
    std::printf("%9s  %-7s %9s %10s %7s %10s\n", "entries", "run", "seconds", "VmHWM MB", "pages", "PDF KB");
    for (int n : sizes) {
        data::Connection c;
        const QString db = bench::newDatabase(c, QStringLiteral("relatorio%1").arg(n));
        // With n = 10000 and 20 rows a day, last is (9999 / 20) = 499 days after the first date.
        const QDate last = bench::fillAccount(c, n, 20);
        // fillAccount writes every balance as 0. The balances are computed here once, so neither
        // measured run pays for that.
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
        // Closed before the children start, so during the runs only their connections use the
        // file.
        c.close();
        qputenv("BENCH_LAST", last.toString(Qt::ISODate).toLatin1());
        // the best of three runs each, alternating, so that a busy machine hurts both alike
        Measure f, r;
        for (int i = 0; i < 3; ++i) {
            const Measure fi = child(a[0], db, QStringLiteral("floor"));
            const Measure ri = child(a[0], db, QStringLiteral("report"));
            // Keeps the fastest of the three runs; its memory, pages and size come from that same
            // run.
            if (i == 0 || fi.seconds < f.seconds) f = fi;
            if (i == 0 || ri.seconds < r.seconds) r = ri;
        }
        for (const auto& [name, m] : {std::pair{"floor", f}, {"report", r}})
            std::printf("%9d  %-7s %9.2f %10.1f %7d %10ld\n", n, name, m.seconds, m.kb / 1024.0, m.pages, m.bytes / 1024);
        // Report over floor; a value above 1 means the report costs more.
        std::printf("%9d  ratio   %9.2f x time   %6.2f x memory\n", n, r.seconds / f.seconds, double(r.kb) / f.kb);
    }
    return 0;
}

// The data grid over 100,000 statement rows: opening it, scrolling to the end, posting
// an edit, and walking the rows with the grid attached, each against the bare
// forward-only read of the same rows. Each measurement runs in a child process.
#include "common.h"
#include "masterdata/UCadAgencias.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBGrid.h"
#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <cstdio>

namespace {
// The bare mode and every dataset mode read this same text with C = 1, so each ratio compares the
// same rows in the same order.
const QString kSql = QStringLiteral("select * from EXTRATO where COD_CTREDUZ = :C order by DATA, DOCUMENTO, SEQUENCIA");

// Grid columns as field, heading and a number, with a format string for the type and document
// columns; every mode but walk-bare attaches the grid with them.
QList<widgets::GridColumn> colunas() {
    return {{QStringLiteral("DATA"), QStringLiteral("Data"), 10},
            {QStringLiteral("COD_TPDOCUM"), QStringLiteral("Tipo"), 4, QStringLiteral("0000")},
            {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 8, QStringLiteral("00000000")},
            {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 30},
            {QStringLiteral("TIPO_DC"), QStringLiteral("D/C"), 3},
            {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12},
            {QStringLiteral("SALDO_PREV"), QStringLiteral("Saldo Previsto"), 14},
            {QStringLiteral("SALDO_REAL"), QStringLiteral("Saldo Real"), 14}};
}

// Events are drained before the forced repaint so pending show, resize and data changes are
// handled first, and again after it so whatever the paint posted also falls inside the timed span.
void settle(QWidget& w) {
    QCoreApplication::processEvents();
    w.repaint();  // the paint a user waits for
    QCoreApplication::processEvents();
}

// Runs one mode against the database at path and prints the line mode, count, seconds on stdout,
// which the parent splits on spaces.
int child(const QString& mode, const QString& path) {
    data::Connection c;
    c.params.database = path;
    c.open();
    // Reading the account once and showing a throwaway grid both happen before any timer starts,
    // so no mode pays for the first touch of the table or for loading the grid's style.
    c.scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = 1"));
    {   // the program's main window has long been shown: fonts and style are loaded
        widgets::DBGrid aquece;
        aquece.show();
        settle(aquece);
    }
    // This timer stands for bare-agencias, agencias and bare; the dataset modes restart it after
    // their own setup.
    bench::Timer t;
    double s = 0;
    qint64 n = 0;
    if (mode == QLatin1String("bare-agencias")) {
        data::Query q(c, QStringLiteral("select * from Agencias Where Cod_Banco>0 Order By Cod_Banco,NOME_BANAGE"));
        for (q.open(); !q.eof(); q.next()) ++n;
        s = t.seconds();
    } else if (mode == QLatin1String("agencias")) {
        TFCadAgencias janela(c);
        const double criada = t.seconds();
        janela.resize(1000, 600);
        janela.show();  // FormShow: the search, the numbering walk, the first paint
        // Both figures printed below are cumulative from the same start; they go to stderr, which
        // the parent forwards, so stdout keeps its three fields.
        const double mostrada = t.seconds();
        settle(janela);
        std::fprintf(stderr, "criada %.1f ms, mostrada %.1f ms\n", criada * 1e3, mostrada * 1e3);
        s = t.seconds();
        n = janela.FDQuery->recordCount();
    } else if (mode == QLatin1String("bare")) {
        data::Query q(c, kSql);
        q.setParam(QStringLiteral("C"), 1);
        for (q.open(); !q.eof(); q.next()) ++n;
        s = t.seconds();
    } else {
        data::Dataset ds(&c);
        ds.setSql(kSql);
        ds.setParam(QStringLiteral("C"), 1);
        widgets::DBGrid grade;
        // In walk-bare the grid is neither attached nor shown, so walk minus walk-bare is what an
        // attached grid adds to the loop.
        const bool comGrade = mode != QLatin1String("walk-bare");
        if (comGrade) {
            grade.setDataset(&ds, colunas());
            grade.resize(1000, 600);
            grade.show();
        }
        if (mode == QLatin1String("open")) {
            t = bench::Timer();
            ds.open();
            settle(grade);
            s = t.seconds();
        } else if (mode == QLatin1String("scroll")) {
            ds.open();
            settle(grade);
            t = bench::Timer();
            ds.last();
            settle(grade);
            // Moving the dataset to its last record is followed by pushing the scroll bar to its
            // maximum and painting again, so the span ends with the grid showing the end.
            grade.verticalScrollBar()->setValue(grade.verticalScrollBar()->maximum());
            settle(grade);
            s = t.seconds();
        } else if (mode == QLatin1String("post")) {
            ds.open();
            // The edit lands mid-table, away from both ends: with 100,000 rows the record number
            // set is 50,000.
            ds.setRecNo(ds.recordCount() / 2);
            settle(grade);
            t = bench::Timer();
            auto* m = grade.gridModel();
            // The value enters through the grid's model at the current record's row and
            // HISTORICO's column, as a typed cell would, and post then writes it.
            m->setData(m->index(ds.recNo(), m->columnOf(QStringLiteral("HISTORICO"))), QStringLiteral("ALTERADO"));
            ds.post();
            settle(grade);
            s = t.seconds();
        } else {  // walk / walk-bare: every row visited by code
            ds.open();
            if (comGrade) settle(grade);
            t = bench::Timer();
            // The count kept here is replaced by recordCount after the branch, so the printed
            // count is the dataset's size in every dataset mode.
            for (ds.first(); !ds.eof(); ds.next()) ++n;
            s = t.seconds();  // the loop itself; the grid's one catch-up paint is measured apart
            if (comGrade) {
                bench::Timer p;
                settle(grade);
                std::fprintf(stderr, "%.6f\n", p.seconds());
            }
        }
        n = ds.recordCount();
    }
    std::printf("%s %lld %.6f\n", qPrintable(mode), n, s);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    // Mode and database path as arguments mark a child: the parent starts this same executable
    // with exactly those two, and children always run offscreen.
    if (argc > 2) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QString path;
    {
        data::Connection c;
        path = bench::newDatabase(c, QStringLiteral("grade"));
        bench::fillAccount(c, rows, 20);
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
        // a company with many accounts for the accounts window
        c.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 2000) do begin "
            "insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANCO, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA) "
            "values (341, 100 + :i, 2 + :i, 'CONTA ' || :i, 'ITAU', 'ITAU-CONTA ' || :i, 0, 'S'); i = i + 1; end end"));
    }
    const QStringList modes = {QStringLiteral("bare-agencias"), QStringLiteral("agencias"), QStringLiteral("bare"), QStringLiteral("open"), QStringLiteral("scroll"),
                               QStringLiteral("post"), QStringLiteral("walk-bare"), QStringLiteral("walk")};
    QMap<QString, double> best;
    // Each round runs every mode once in a fresh process, interleaving the modes; the minimum per
    // mode over three rounds is kept.
    for (int round = 0; round < 3; ++round) {
        for (const QString& mode : modes) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {mode, path});
            p.waitForFinished(-1);
            // A child that printed fewer than three fields has failed, and the whole run stops
            // with exit code 1.
            const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(' ');
            if (f.size() < 3) { std::printf("child %s failed: %s\n", qPrintable(mode), p.readAllStandardError().constData()); return 1; }
            const double s = f[2].toDouble();
            best[mode] = best.contains(mode) ? std::min(best[mode], s) : s;
        }
    }
    // Grid ratios divide by the bare read; the walk with a grid is compared with walk-bare
    // instead.
    const double bare = best[QStringLiteral("bare")];
    std::printf("accounts window, 2,001 accounts: bare read %.1f ms, window open and painted %.1f ms, ratio %.2f\n",
                best["bare-agencias"] * 1e3, best["agencias"] * 1e3, best["agencias"] / best["bare-agencias"]);
    std::printf("rows: %d (best of 3, each in its own process)\n", rows);
    std::printf("bare forward-only read:               %8.1f ms\n", bare * 1e3);
    std::printf("grid: open and first paint:           %8.1f ms  ratio %.3f\n", best["open"] * 1e3, best["open"] / bare);
    std::printf("grid: to the last row and painted:    %8.1f ms  ratio %.3f\n", best["scroll"] * 1e3, best["scroll"] / bare);
    std::printf("grid: one cell edited and posted:     %8.1f ms  ratio %.3f\n", best["post"] * 1e3, best["post"] / bare);
    std::printf("walk of every row, no grid:           %8.1f ms\n", best["walk-bare"] * 1e3);
    std::printf("walk of every row, grid attached:     %8.1f ms  ratio to no grid %.2f\n", best["walk"] * 1e3,
                best["walk"] / best["walk-bare"]);
    return 0;
}

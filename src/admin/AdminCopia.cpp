/*
 * Implements the backup and restore commands on top of the engine's backup and restore services.
 * Both commands share one option parser, a one-line progress display fed by the service's output
 * lines, and the same exit codes. A local backup is written under a scratch name and then renamed
 * onto the target. With --confere, the finished copy is restored into another scratch database,
 * its row counts are compared table by table with the source, and that scratch database is
 * dropped.
 */
#include "admin/AdminCopia.h"
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "platform/data/Services.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

namespace admin {

namespace {

struct Options {
    QStringList paths;
    QString server;
    bool confere = false;
    bool substitui = false;
};

// `flag` is the one boolean option this command accepts (--confere or --substitui); the other one
// falls through to the unknown-option error. Exactly two positional arguments are required, and
// the caller decides what each one means.
QString parse(const QStringList& args, Options& o, const QString& flag) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == flag) {
            (flag == QLatin1String("--confere") ? o.confere : o.substitui) = true;
        } else if (a == QLatin1String("--server")) {
            if (i + 1 >= args.size()) return QStringLiteral("Falta o nome do servidor depois de --server.");
            // The server name is trimmed; a value that starts with '-' is still taken as the name.
            o.server = args.at(++i).trimmed();
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("Opção desconhecida: %1.").arg(a);
        } else {
            o.paths << a;
        }
    }
    if (o.paths.size() != 2) return QStringLiteral("Informe o banco e o arquivo da cópia.");
    return QString();
}

// The database named on the command line (a path, or "servidor/porta:caminho"; with
// --server the path is on that server) and the tool's account.
data::ConnectionParams paramsFor(const QString& text, const QString& server) {
    // With --server the text becomes "S:text", so it is parsed like a server-qualified name typed
    // on the command line.
    return parametrosDoBanco(server.isEmpty() ? text : server + QLatin1Char(':') + text);
}

// Shows the service's work on one line: the table being copied, rewritten in place on
// a terminal (the error output, beside what the engine itself may say there).
class Progress {
public:
    // Progress is drawn only when `out` writes to a device rather than to a string and standard
    // error is a terminal. The drawing goes straight to stderr, not through `out`.
    explicit Progress(QTextStream& out) : terminal_(out.string() == nullptr && isatty(STDERR_FILENO)) {}
    void line(const QString& l) {
        static const QRegularExpression table(
            QStringLiteral("(?:writing data for|restoring data for|writing) table (\\S+)"));
        const auto m = table.match(l);
        if (!m.hasMatch()) return;
        const QString text = QStringLiteral("tabela %1").arg(m.captured(1));
        // Consecutive lines naming the same table count once and do not redraw.
        if (text == last_) return;
        last_ = text;
        ++count_;
        if (terminal_) {
            // Padding to 60 columns overwrites a longer earlier name on the same line.
            std::fprintf(stderr, "\r%-60s", qPrintable(QStringLiteral("%1 (%2)").arg(text).arg(count_)));
            std::fflush(stderr);
        }
    }
    void end() {
        if (terminal_ && count_ > 0) {
            // Blanks the progress line and returns to its start, only when something was drawn, so
            // later output begins on a clean line.
            std::fprintf(stderr, "\r%-60s\r", "");
            std::fflush(stderr);
        }
    }
    int tables() const { return count_; }

private:
    bool terminal_;
    QString last_;
    int count_ = 0;
};

QString size(qint64 bytes) { return QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(bytes); }

QString seconds(qint64 ms) {
    // Example: 1234 ms gives "1,2 s" in the Brazilian locale.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

int failure(QTextStream& err, const QString& text) {
    err << text.simplified() << '\n';
    err.flush();
    return 1;
}

int wrongLine(QTextStream& err, const QString& text) {
    err << text << '\n' << usage();
    err.flush();
    return 2;
}

QString scratchName(const QString& beside, const QString& what) {
    const QFileInfo fi(beside);
    // The directory part is kept exactly as written, trailing separator included, or is empty for
    // a bare file name. For example, "/bk/x.fbk" with "confere" gives "/bk/x.fbk.confere-"
    // followed by a random base-36 number.
    const QString dir = beside.left(beside.size() - fi.fileName().size());
    return dir + QStringLiteral("%1.%2-%3")
                     .arg(fi.fileName(), what, QString::number(QRandomGenerator::global()->generate(), 36));
}

// Row counts of every table of the database at p.
QMap<QString, qint64> rowCounts(const data::ConnectionParams& p) {
    data::Connection c;
    c.params = p;
    c.open();
    QMap<QString, qint64> r;
    for (const QString& t : data::userTables(c))
        r.insert(t, c.scalar(QStringLiteral("select count(*) from \"%1\"").arg(QString(t).replace('"', "\"\"")))
                        .toLongLong());
    c.close();
    return r;
}

// Restores the backup into a scratch database beside it and compares the row counts
// of every table with the source's. Returns the differences, empty when all match.
QStringList confere(const data::ConnectionParams& source, const QString& backupFile, int& tables, QTextStream& out) {
    // The scratch database reuses the source's server and account; only the database name changes,
    // to a scratch name beside the backup file.
    data::ConnectionParams scratch = source;
    scratch.database = scratchName(backupFile, QStringLiteral("confere"));
    Progress progress(out);
    data::restoreDatabase(scratch, backupFile, {}, [&](const QString& l) { progress.line(l); });
    progress.end();
    QStringList diffs;
    try {
        const auto a = rowCounts(source);
        const auto b = rowCounts(scratch);
        // tables reports the source's table count, not the copy's.
        tables = int(a.size());
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()))
                diffs << QStringLiteral("%1: falta na cópia").arg(it.key());
            else if (b.value(it.key()) != it.value())
                diffs << QStringLiteral("%1: %2 linhas no banco, %3 na cópia").arg(it.key()).arg(it.value()).arg(b.value(it.key()));
        }
        // This second pass finds tables present only in the copy. QMap's ordering makes each pass
        // list its tables by name.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) diffs << QStringLiteral("%1: só na cópia").arg(it.key());
    } catch (...) {
        // An error while dropping is swallowed, so the counting error is the one that propagates.
        try { data::dropDatabase(scratch); } catch (const data::DbError&) {}
        throw;
    }
    data::dropDatabase(scratch);
    return diffs;
}

} // namespace

int runBackup(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options o;
    const QString wrong = parse(args, o, QStringLiteral("--confere"));
    if (!wrong.isEmpty()) return wrongLine(err, wrong);
    const data::ConnectionParams p = paramsFor(o.paths.at(0), o.server);
    const bool local = p.server.isEmpty();
    // A local target is made absolute so that the scratch name and the rename land in the same
    // directory. A server-side path is passed on as given.
    const QString file = local ? QFileInfo(o.paths.at(1)).absoluteFilePath() : o.paths.at(1);
    // Only a local database can be checked for existence here; a database on a server is left to
    // the service.
    if (local && !QFileInfo::exists(p.database))
        return failure(err, QStringLiteral("O banco %1 não existe.").arg(p.database));
    QElapsedTimer t;
    t.start();
    // a local backup is written beside its name and put in place whole: a failure never
    // costs the previous copy
    const QString temp = local ? scratchName(file, QStringLiteral("gravando")) : file;
    try {
        Progress progress(out);
        data::backupDatabase(p, temp, [&](const QString& l) { progress.line(l); });
        progress.end();
        // rename replaces any existing file at `file`. If the rename fails, the scratch copy is
        // removed and the earlier file, if any, is left as it was.
        if (local && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0) {
            QFile::remove(temp);
            return failure(err, QStringLiteral("A cópia não pôde ser gravada em %1.").arg(file));
        }
    } catch (const data::DbError& e) {
        if (local) QFile::remove(temp);
        return failure(err, e.text());
    }
    QString line = QStringLiteral("Cópia de %1 gravada em %2").arg(p.database, file);
    // Sizes are shown only for a local copy, since only then are both files on this machine.
    if (local)
        line += QStringLiteral(": %1 (banco de %2)").arg(size(QFileInfo(file).size()), size(QFileInfo(p.database).size()));
    line += QStringLiteral(" em %1.").arg(seconds(t.elapsed()));
    out << line << '\n';
    out.flush();
    // The copy is already in place when --confere runs, so a mismatch returns 1 but keeps the
    // written backup.
    if (!o.confere) return 0;
    try {
        int tables = 0;
        const QStringList diffs = confere(p, file, tables, out);
        if (!diffs.isEmpty()) {
            for (const QString& d : diffs) err << d << '\n';
            return failure(err, QStringLiteral("A cópia não confere com o banco em %1 tabela(s).").arg(diffs.size()));
        }
        out << QStringLiteral("Cópia conferida: as %1 tabelas têm as mesmas linhas que o banco.").arg(tables) << '\n';
        out.flush();
    } catch (const data::DbError& e) {
        return failure(err, QStringLiteral("A cópia não pôde ser conferida: %1").arg(e.text()));
    }
    return 0;
}

int runRestaura(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options o;
    const QString wrong = parse(args, o, QStringLiteral("--substitui"));
    if (!wrong.isEmpty()) return wrongLine(err, wrong);
    // For restaura the backup file comes first and the database second, the reverse of backup's
    // order.
    const data::ConnectionParams p = paramsFor(o.paths.at(1), o.server);
    const QString file = p.server.isEmpty() ? QFileInfo(o.paths.at(0)).absoluteFilePath() : o.paths.at(0);
    QElapsedTimer t;
    t.start();
    try {
        Progress progress(out);
        data::RestoreOptions ro;
        ro.replace = o.substitui;
        data::restoreDatabase(p, file, ro, [&](const QString& l) { progress.line(l); });
        progress.end();
    } catch (const data::DbError& e) {
        return failure(err, QStringLiteral("Restauração recusada: %1").arg(e.text()));
    }
    out << QStringLiteral("Banco %1 restaurado de %2 em %3.").arg(p.database, file, seconds(t.elapsed())) << '\n';
    out.flush();
    return 0;
}

} // namespace admin

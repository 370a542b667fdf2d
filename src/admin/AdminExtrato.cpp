/*
 * Runs the "extrato" command: it parses and checks the options, prepares one account's statement
 * report from the database, and writes it as PDF, CSV or both. Every input is checked before the
 * database is opened, and the target files are checked for writing before the report is prepared.
 * The connection is closed before any file is written. Report and database errors end with exit
 * code 1 and their text.
 */
#include "admin/AdminExtrato.h"
#include "admin/AbreBanco.h"
#include "admin/AdminTool.h"
#include "admin/WriteAll.h"
#include "platform/data/Format.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "reports/LayoutExtrato.h"
#include <QFileInfo>
#include <QGuiApplication>

namespace admin {

namespace {

struct Options {
    QString database, server, conta, de, ate, pdf, csv;
};

// Each valued option takes the next argument, whatever it looks like, and a repeated option keeps
// its last value. The first plain argument is the database; a second one is an error.
QString parse(const QStringList& args, Options& o) {
    const QStringList valued{"--conta", "--de", "--ate", "--pdf", "--csv", "--server"};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (valued.contains(a)) {
            if (i + 1 >= args.size()) return QStringLiteral("Falta o valor depois de %1.").arg(a);
            const QString v = args.at(++i);
            QString* slot = a == QLatin1String("--conta") ? &o.conta
                          : a == QLatin1String("--de")    ? &o.de
                          : a == QLatin1String("--ate")   ? &o.ate
                          : a == QLatin1String("--pdf")   ? &o.pdf
                          : a == QLatin1String("--csv")   ? &o.csv
                                                          : &o.server;
            *slot = v;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("Opção desconhecida: %1.").arg(a);
        } else if (o.database.isEmpty()) {
            o.database = a;
        } else {
            return QStringLiteral("Informe um só banco (%1 sobrou).").arg(a);
        }
    }
    // Requirements are checked in this order, so only the first missing one is reported.
    if (o.database.trimmed().isEmpty()) return QStringLiteral("Falta o caminho do banco.");
    if (o.conta.isEmpty()) return QStringLiteral("Falta a conta (--conta N).");
    if (o.de.isEmpty() || o.ate.isEmpty()) return QStringLiteral("Falta o período (--de DD/MM/AAAA --ate DD/MM/AAAA).");
    if (o.pdf.isEmpty() && o.csv.isEmpty()) return QStringLiteral("Informe o arquivo a gravar (--pdf ARQUIVO e/ou --csv ARQUIVO).");
    return QString();
}

int failure(QTextStream& err, const QString& text) {
    err << text.simplified() << '\n';
    err.flush();
    return 1;
}

} // namespace

int runExtrato(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today) {
    Options o;
    const QString wrong = parse(args, o);
    if (!wrong.isEmpty()) {
        err << wrong << '\n' << usage();
        err.flush();
        return 2;
    }
    bool ok = false;
    // The reduced code must be a whole number after trimming; "12a" or an empty value is rejected.
    const int conta = o.conta.trimmed().toInt(&ok);
    if (!ok) return failure(err, QStringLiteral("Conta inválida: %1 (informe o código reduzido da conta).").arg(o.conta));
    const auto dti = formato::parseDate(o.de);
    if (!dti) return failure(err, QStringLiteral("Data inicial inválida: %1 (use DD/MM/AAAA).").arg(o.de));
    const auto dtf = formato::parseDate(o.ate);
    if (!dtf) return failure(err, QStringLiteral("Data final inválida: %1 (use DD/MM/AAAA).").arg(o.ate));
    // The PDF export needs a GUI application object; under a bare QCoreApplication the command
    // stops here, before any file or database is touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return failure(err, QStringLiteral("O comando extrato precisa de uma aplicação gráfica (QGuiApplication)."));

    QStringList targets;
    // Absolute paths are used both for the writability check and for the success message.
    if (!o.pdf.isEmpty()) targets << QFileInfo(o.pdf).absoluteFilePath();
    if (!o.csv.isEmpty()) targets << QFileInfo(o.csv).absoluteFilePath();
    try {
        for (const QString& t : targets) report::checkWritable(t);
        data::Connection c;
        abreBanco(c, bancoDaLinha(o.database, o.server));
        const auto ba = reports::resolveConta(c, conta);
        // An unknown reduced code fails with exit code 1, and this is only found out after the
        // connection is opened.
        if (!ba) return failure(err, QStringLiteral("Conta não encontrada."));
        report::PrepareOptions po;
        po.printDate = today;
        const report::Prepared p = reports::prepararExtrato(c, *ba, *dti, *dtf, po);
        c.close();
        // the PDF and the CSV of one run are written both or neither
        std::vector<PendingFile> files;
        if (!o.pdf.isEmpty())
            files.push_back({o.pdf, [&](const QString& f) { report::exportPdf(p, f, {}, QStringLiteral("EXTRATO")); }});
        if (!o.csv.isEmpty()) files.push_back({o.csv, [&](const QString& f) { report::exportCsv(p, f); }});
        writeAllOrNone(files);
        // targets lists the PDF first, then the CSV, joined with " e ".
        out << QStringLiteral("Extrato da conta %1 (banco %2, agência %3) de %4 a %5: %6 página(s) gravada(s) em %7.")
                   .arg(conta)
                   .arg(ba->banco)
                   .arg(ba->agencia)
                   .arg(formato::date(*dti), formato::date(*dtf))
                   .arg(p.pageCount())
                   .arg(targets.join(QStringLiteral(" e ")))
            << '\n';
        out.flush();
        return 0;
    } catch (const report::ReportError& e) {
        return failure(err, e.text());
    } catch (const data::DbError& e) {
        return failure(err, e.text());
    }
}

} // namespace admin

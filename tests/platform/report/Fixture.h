/*
 * Builds the one fixed report that the engine and export tests share. rows() yields eight
 * in-memory rows already ordered by bank and then account. layout() describes every band, with an
 * outer group keyed by the BANCO column and an inner one keyed by an expression on CONTA.
 * prepared() runs prepare over the two with a fixed print date and the Rodape variable, so
 * repeated runs give the same pages.
 */
#pragma once
// A small report used by the engine and export tests: a page 100 x 80 mm, two nested
// groups, a stretching text, running and group sums, page header, column header,
// report footer and page footer. Eight rows make three pages.
#include "platform/data/Money.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Rows.h"
#include <QPageSize>

namespace fixture {

using namespace report;

// Wraps Money in a QVariant so that fields and sums work on Money. money(123456) displays as
// 1.234,56 under "%2.2m".
inline QVariant money(qint64 cents) { return QVariant::fromValue(data::Money::fromCents(cents)); }

// The stretch test searches page 1 for this exact text, so the row and the test must share it.
inline const QString kLongText = QStringLiteral("Pagamento de fornecedor com uma descrição longa que não cabe numa linha só");

inline MemoryRows rows() {
    const QStringList cols{"BANCO", "BANCONOME", "CONTA", "DATA", "HISTORICO", "VALOR"};
    const QString longText = kLongText;
    // The last row has a null date and a null value; the engine tests expect it to print blanks
    // and add nothing to the sums while still being counted.
    std::vector<QVariantList> r{
        {1, "Banco Um", 10, QDate(2024, 7, 5), "Depósito à vista", money(123456)},
        {1, "Banco Um", 10, QDate(2024, 7, 6), longText, money(-10)},
        {1, "Banco Um", 10, QDate(2024, 7, 6), "Tarifa; mensal", money(20)},
        {1, "Banco Um", 11, QDate(2024, 7, 8), "Transferência \"interna\"", money(-99999)},
        {2, "Banco Dois", 20, QDate(2024, 7, 9), "Cheque 000123", money(500)},
        {2, "Banco Dois", 20, QDate(2024, 7, 9), "Cheque 000124", money(500)},
        {2, "Banco Dois", 20, QDate(2024, 7, 10), "Crédito € 5", money(1)},
        {2, "Banco Dois", 21, QDate(), "Sem data", QVariant()},
    };
    return MemoryRows(cols, std::move(r));
}

inline Layout layout() {
    Layout l;
    // ExactMatch keeps the custom 100 x 80 mm size instead of a nearby standard size. The 5 mm
    // margins leave 90 x 70 mm for the bands.
    l.pageSize = QPageSize(QSizeF(100, 80), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    l.margins = QMarginsF(5, 5, 5, 5);
    l.pageHeader.height = 10;
    l.pageHeader.add(gradient(0, 0, 90, 10, QColor(128, 128, 128), Qt::white));
    l.pageHeader.add(label(0, 0, 90, 6, QStringLiteral("RELATÓRIO DE TESTE")).font(arial(12, true)).centre());
    l.pageHeader.add(printDate(0, 6, 30, 4).font(arial(8)));
    l.pageHeader.add(pageNumber(70, 6, 20, 4).font(arial(8)).right().display(QStringLiteral("###,###,##0")));
    l.columnHeader.height = 5;
    l.columnHeader.add(label(0, 0, 12, 5, QStringLiteral("Conta")).font(times(9, true)));
    l.columnHeader.add(label(14, 0, 40, 5, QStringLiteral("Histórico")).font(times(9, true)));
    l.columnHeader.add(label(56, 0, 16, 5, QStringLiteral("Valor")).font(times(9, true)).color(QColor(0, 0, 128)).right());
    l.columnHeader.add(line(0, 5, 90, 5));

    Group banco;
    banco.keyColumn = QStringLiteral("BANCO");
    banco.header.height = 5;
    banco.header.add(field(0, 0, 40, 5, QStringLiteral("BANCONOME")).font(arial(9, true)));
    // The "0000" display pads the bank number to four digits.
    banco.header.add(field(42, 0, 10, 5, QStringLiteral("BANCO")).font(arial(9)).display(QStringLiteral("0000")));
    banco.footer.height = 5;
    banco.footer.add(label(0, 0, 14, 5, QStringLiteral("Total banco")).font(times(8, true)));
    banco.footer.add(count(14, 0, 10, 5).font(times(8, true)));
    banco.footer.add(sum(56, 0, 16, 5, QStringLiteral("VALOR")).font(times(8, true)).right().display(QStringLiteral("%2.2m")));
    Group conta;
    // The inner group uses the expression form of a key, while the outer group names a column.
    conta.keyExpr = [](const Context& c) { return c.value(QStringLiteral("CONTA")); };
    conta.header.height = 4;
    conta.header.add(expression(2, 0, 40, 4, [](const Context& c) {
                         return QStringLiteral("Conta %1").arg(c.value(QStringLiteral("CONTA")).toInt());
                     }).font(arial(8)));
    conta.footer.height = 4;
    conta.footer.add(count(14, 0, 10, 4).font(times(8)));
    conta.footer.add(sum(56, 0, 16, 4, QStringLiteral("VALOR")).font(times(8)).right().display(QStringLiteral("%2.2m")));
    // The order in groups sets the nesting: banco outside, conta inside.
    l.groups = {banco, conta};

    l.detail.height = 4;
    l.detail.add(field(0, 0, 12, 4, QStringLiteral("DATA")).font(times(8)).display(QStringLiteral("dd/mm/yyyy")));
    // stretch() lets the long history grow the detail band beyond its 4 mm.
    l.detail.add(field(14, 0, 40, 4, QStringLiteral("HISTORICO")).font(times(8)).stretch());
    l.detail.add(field(56, 0, 16, 4, QStringLiteral("VALOR")).font(times(8)).right().color(QColor(128, 0, 0))
                     .display(QStringLiteral("%2.2m")));
    // running total of the account
    l.detail.add(expression(74, 0, 16, 4, [](const Context& c) { return QVariant::fromValue(c.sum(QStringLiteral("VALOR"))); })
                     .font(times(8)).right().display(QStringLiteral("%2.2m")));

    l.reportFooter.height = 5;
    l.reportFooter.add(label(0, 0, 14, 5, QStringLiteral("Total geral")).font(times(8, true)));
    l.reportFooter.add(count(14, 0, 10, 5).font(times(8, true)));
    l.reportFooter.add(sum(56, 0, 16, 5, QStringLiteral("VALOR")).font(times(8, true)).right().display(QStringLiteral("%2.2m")));
    // Prints the Rodape variable from PrepareOptions; stretch() makes room for its two lines.
    l.reportFooter.add(variable(0, 5, 90, 4, QStringLiteral("Rodape")).font(arial(8)).centre().stretch());
    l.pageFooter.height = 4;
    l.pageFooter.add(label(0, 0, 40, 4, QStringLiteral("Página")).font(arial(7)));
    l.pageFooter.add(pageNumber(40, 0, 10, 4).font(arial(7)));
    return l;
}

inline Prepared prepared() {
    MemoryRows r = rows();
    PrepareOptions o;
    // A fixed print date keeps the header text, and so the golden file, the same on every run.
    o.printDate = QDate(2024, 7, 31);
    o.variables.insert(QStringLiteral("Rodape"), QStringLiteral("Linha um do rodapé\nLinha dois"));
    return prepare(layout(), r, o);
}

} // namespace fixture

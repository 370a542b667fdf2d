/*
 * Lays out the availability report and reads its rows. Two procedure queries are opened only so
 * the database recomputes the balances; their results are discarded. The active accounts are then
 * copied into memory. The whole read is repeated, up to three times, until every row's balance
 * date equals the requested date.
 */
#include "reports/Disponibilidades.h"
#include "platform/data/Query.h"
#include "reports/Colunas.h"
#include <algorithm>

using namespace report;

namespace reports {

Layout layoutDisponibilidades() {
    const QString title = QStringLiteral("DISPONIBILIDADES");
    Layout l = commonLayout(title);
    tituloNaCaixa(l, title, 68, 48);
    l.detail.height = 6;
    addColunas(l,
               {
                   {"Reduz", "COD_CTREDUZ", 1, 9, false, Qt::black, "000"},
                   {"Banco", "COD_BANCO", 10.3, 9, false, Qt::black, "0000"},
                   {"Agênc", "COD_AGENCIA", 20, 9, false, Qt::black, "0000"},
                   {"Agência/Conta", "NOME_BANAGE", 30, 82, false, Qt::black, "", 45},
                   {"Dt.Saldo", "DT_SALDO", 115.1, 21, false, Qt::black, "dd/mm/yyyy"},
                   {"Saldo Previsto", "SALDO_PREV", 137.1, 25, true, Qt::black, "%2.2m"},
                   {"Saldo Real", "SALDO_REAL", 163.1, 25, true, Qt::black, "%2.2m"},
               },
               arial(10), 1, 12.4);
    // addColunas makes the detail objects 4 high; this sets all of them to 5 inside the 6-high
    // band.
    for (Object& o : l.detail.objects) o.rect.setHeight(5);

    l.reportFooter.height = 6;
    l.reportFooter.add(gradient(0, 0, kPrintableWidth, 5, kLightGrey, kSilver));
    l.reportFooter.add(label(111.1, 0.5, 25, 4.5, QStringLiteral("Total")).font(times(10, true)).right());
    l.reportFooter.add(sum(137.1, 0.5, 25, 4.5, QStringLiteral("SALDO_PREV")).font(arial(10, true)).color(kNavy).right()
                           .display(kMoeda));
    l.reportFooter.add(sum(163.1, 0.5, 25, 4.5, QStringLiteral("SALDO_REAL")).font(arial(10, true)).color(kMaroon).right()
                           .display(kMoeda));
    return l;
}

MemoryRows leDisponibilidades(data::Connection& c, const QDate& data) {
    QStringList columns;
    std::vector<QVariantList> rows;
    // A workstation asking for another date commits between our two steps only when it
    // needed none of the rows this one rewrote; then every balance read is of its date,
    // and the whole is done again.
    for (int vez = 1; vez <= 3; ++vez) {
        // Each attempt starts from empty lists, so a retried or repeated pass never keeps rows
        // from an earlier one.
        c.retrying([&] {
            columns.clear();
            rows.clear();
            data::Query conta(c, QStringLiteral("select * from P_CONTALANCAM"));
            // Opened only for the work the procedure does; its result set is closed unread.
            conta.open();
            conta.close();
            data::Query disp(c, QStringLiteral("select * from p_disponibil(:DATA) Order By banc,NomeAgenc"));
            disp.setParam(QStringLiteral("DATA"), data);
            disp.open();
            disp.close();
            data::Query ag(c, QStringLiteral("SELECT * FROM Agencias Where CC_Ativa='S' Order By COD_BANCO,NOME_BANAGE"));
            ag.open();
            // The column names come from the query, so the layout's fields have to match the
            // column names of AGENCIAS.
            for (int i = 0; i < ag.columnCount(); ++i) columns << ag.columnName(i);
            for (; !ag.eof(); ag.next()) {
                QVariantList r;
                r.reserve(columns.size());
                for (int i = 0; i < columns.size(); ++i) r << ag.value(i);
                rows.push_back(std::move(r));
            }
        });
        // With no rows at all, all_of holds and the first pass is kept; after a third mismatch,
        // the rows of the third pass are returned as they were read.
        const int dt = int(columns.indexOf(QStringLiteral("DT_SALDO")));
        if (std::all_of(rows.begin(), rows.end(), [&](const QVariantList& r) { return r.value(dt).toDate() == data; }))
            break;
    }
    return MemoryRows(columns, std::move(rows));
}

Prepared prepararDisponibilidades(data::Connection& c, const QDate& data, const PrepareOptions& options) {
    // The rows are read, and the database updated, before the layout is built.
    MemoryRows rows = leDisponibilidades(c, data);
    return prepare(layoutDisponibilidades(), rows, options);
}

} // namespace reports

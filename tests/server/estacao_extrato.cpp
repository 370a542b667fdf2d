// One workstation of the statement test: opens the statement window on the server's
// database and types entries through it, as an operator would, as fast as it can.
// Arguments: server, database path, password, workstation number, entries.
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) return 2;
    const int estacao = a[4].toInt(), n = a[5].toInt();
    try {
        data::Connection c;
        c.params.server = a[1];
        c.params.database = a[2];
        c.params.password = a[3];
        c.open();
        widgets::MessageRecorder rec;
        TFCadExtrato w(c);
        w.FormShow();
        data::Dataset& q = *w.FDQuery;
        for (int i = 0; i < n; ++i) {
            q.append();
            q[QStringLiteral("DATA")].setValue(QDate(2026, 1, 1).addDays(i % 10));
            q[QStringLiteral("COD_TPDOCUM")].setValue(1);
            q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("ESTACAO %1 LANC %2").arg(estacao).arg(i));
            q[QStringLiteral("TIPO_DC")].setValue((i + estacao) % 3 ? QStringLiteral("D") : QStringLiteral("C"));
            q[QStringLiteral("VALOR")].setText(QStringLiteral("%1,%2").arg(i + 1).arg(estacao, 2, 10, QLatin1Char('0')));
            q.post();
            if (q.isEditing()) {
                std::fprintf(stderr, "entry %d refused\n", i);
                return 1;
            }
        }
        if (!rec.entries.empty()) {
            std::fprintf(stderr, "messages: %s\n", qPrintable(rec.texts().join(QStringLiteral(" | "))));
            return 1;
        }
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

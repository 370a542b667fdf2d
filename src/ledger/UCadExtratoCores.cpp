// The colours of the statement's rows: dates of weekends in red, credits blue and
// debits red, negative balances brown, and the background of open entries by due date.
#include "ledger/ExtratoRegras.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"

namespace {
const QString kData = QStringLiteral("DATA");
} // namespace

widgets::DBGrid::Colors TFCadExtrato::GrExtDrawColumnCell(int row, const data::Field& field, bool selected) const {
    // A selected cell gets default colours, which leaves the grid's own selection look.
    if (selected) return {};
    static const QColor vermelho(255, 0, 0), azul(0, 0, 255), verde(0, 128, 0), marrom(128, 0, 0), marinho(0, 0, 128),
        amarelo(255, 255, 0), agua(0, 255, 255), branco(255, 255, 255), preto(0, 0, 0);
    const data::Dataset& q = field.dataset();
    const QString n = field.fieldName().toUpper();
    widgets::DBGrid::Colors c;
    if (n == kData) {
        const QDate d = field.valueAt(row).toDate();
        // Qt numbers Saturday 6 and Sunday 7, so weekend dates are red; a null or invalid date
        // stays black.
        c.text = d.isValid() && d.dayOfWeek() >= 6 ? vermelho : preto;
    } else if (n == QLatin1String("DEBCRED") || n == QLatin1String("VALOR")) {
        // Only TIPO_DC "C" paints blue; any other side, an empty one included, paints red.
        c.text = q[QStringLiteral("TIPO_DC")].valueAt(row).toString() == QLatin1String("C") ? azul : vermelho;
    } else if (n == QLatin1String("SALDO_PREV") || n == QLatin1String("SALDO_REAL")) {
        // A value below a default-constructed Money is brown; otherwise the forecast balance is
        // green and the real one navy.
        const bool negativo = data::toMoney(field.valueAt(row)) < data::Money();
        c.text = negativo ? marrom : (n == QLatin1String("SALDO_PREV") ? verde : marinho);
    }
    if (n == kData || n == QLatin1String("DOCUMENTO") || n == QLatin1String("TDOCUM") || n == QLatin1String("HISTORICO")) {
        // Only these four columns get a background, chosen from BAIXADO, the row's date and today;
        // a Fundo value with no case keeps the default background.
        switch (ledger::fundoLancamento(q[QStringLiteral("BAIXADO")].valueAt(row).toString(), q[kData].valueAt(row).toDate(),
                                        QDate::currentDate())) {
        case ledger::Fundo::Amarelo: c.background = amarelo; break;
        case ledger::Fundo::Agua: c.background = agua; break;
        case ledger::Fundo::Branco: c.background = branco; break;
        }
    }
    return c;
}

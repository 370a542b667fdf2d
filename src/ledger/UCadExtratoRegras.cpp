// The rules every entry of the statement passes through, whoever types it (the grid,
// the entry dialog, the transfer): defaults, history from the document type, the
// completeness check, the recalculation after a store or a deletion; and the colours.
#include "ledger/ExtratoRegras.h"
#include "ledger/Saldos.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"

namespace {

const QString kData = QStringLiteral("DATA");

// TP_DOCUM's description and side of a document type (empty when there is none)
std::pair<QString, QString> tipoDocumento(data::Connection& c, int codigo) {
    data::Query t(c, QStringLiteral("select DESCRICAO, TIPO_DC from TP_DOCUM where COD_TPDOCUM = :Cod"));
    t.setParam(QStringLiteral("Cod"), codigo);
    t.open();
    // No row gives two empty strings, and callers treat empty as "leave the field as it is".
    if (t.eof()) return {};
    return {t.asString(QStringLiteral("DESCRICAO")), t.asString(QStringLiteral("TIPO_DC"))};
}

} // namespace

void TFCadExtrato::FDQueryBeforeInsert(data::Dataset& ds) {
    // The row under the cursor lends its account, date, type, history and side to the new row; on
    // an empty dataset the earlier working values stay.
    if (ds.isEmpty()) return;
    CDta = ds[kData].asDate();
    CCC = ds[QStringLiteral("COD_CTREDUZ")].asInt();
    CBan = ds[QStringLiteral("COD_BANCO")].asInt();
    CAge = ds[QStringLiteral("COD_AGENCIA")].asInt();
    CTDc = ds[QStringLiteral("COD_TPDOCUM")].asInt();
    CHis = ds[QStringLiteral("HISTORICO")].asString();
    CDC = ds[QStringLiteral("TIPO_DC")].asString();
}

void TFCadExtrato::FDQueryAfterInsert(data::Dataset& ds) {
    Inserindo = true;
    // A new row has no earlier date, so the recalculation after its post starts from its own date
    // only.
    dataAntiga_ = QDate();
    protegeColunas(false);
    // While proprio_ is true the DATA change handler skips renumbering, so the number is computed
    // once at the end, after the account and date are both set.
    proprio_ = true;
    ds[QStringLiteral("SEQUENCIA")].setValue(0);
    ds[kData].setValue(CDta);
    ds[QStringLiteral("COD_CTREDUZ")].setValue(CCC);
    ds[QStringLiteral("COD_BANCO")].setValue(CBan);
    ds[QStringLiteral("COD_AGENCIA")].setValue(CAge);
    ds[QStringLiteral("COD_TPDOCUM")].setValue(CTDc);
    // The 1 stays only when documentoDoDia returns early, for example when the working date is
    // null.
    ds[QStringLiteral("DOCUMENTO")].setValue(1);
    ds[QStringLiteral("IDENTIFICACAO")].setValue(0);
    ds[QStringLiteral("HISTORICO")].setValue(CHis);
    ds[QStringLiteral("TIPO_DC")].setValue(CDC);
    ds[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
    ds[QStringLiteral("SALDO_PREV")].setValue(QVariant::fromValue(data::Money()));
    ds[QStringLiteral("SALDO_REAL")].setValue(QVariant::fromValue(data::Money()));
    proprio_ = false;
    // Each new row starts with the automatic number until the user types one.
    documentoDigitado_ = false;
    documentoDoDia();
    protegeColunas(true);
}

// the next free number of the row's account and day, unless the user typed one
void TFCadExtrato::documentoDoDia() {
    data::Dataset& ds = *FDQuery;
    // It stops when the user typed a number, when an existing row is being edited, or when the row
    // has no date yet.
    if (documentoDigitado_ || ds.state() != data::DsState::Insert || ds[kData].isNull()) return;
    proprio_ = true;
    ds[QStringLiteral("DOCUMENTO")].setValue(
        ledger::proximoDocumento(conexao, ds[QStringLiteral("COD_CTREDUZ")].asInt(), ds[kData].asDate()));
    proprio_ = false;
}

void TFCadExtrato::FDQueryDATAChange(data::Field&) {
    // Changing the date of a row being inserted gives it the next free number of the new day; the
    // window's own writes skip this.
    if (!proprio_) documentoDoDia();
}

// The date before the edit is kept so that a post which moves the entry recalculates from the
// right day.
void TFCadExtrato::FDQueryAfterEdit(data::Dataset& ds) { dataAntiga_ = ds[kData].asDate(); }

void TFCadExtrato::FDQueryCOD_TPDOCUMChange(data::Field& f) {
    // Clearing the history on insert fires the HISTORICO handler, which refills it from the new
    // type; an existing row keeps its history.
    if (Inserindo) f.dataset()[QStringLiteral("HISTORICO")].setValue(QString());
}

void TFCadExtrato::FDQueryHISTORICOChange(data::Field& f) {
    if (!f.asString().isEmpty()) return;
    data::Dataset& ds = f.dataset();
    const auto [descricao, lado] = tipoDocumento(conexao, ds[QStringLiteral("COD_TPDOCUM")].asInt());
    // Example: a type with description "Tarifa" and side "D" gives history "Tarifa" and side D.
    // This setValue re-enters the handler, which returns at once because the value is no longer
    // empty.
    if (!descricao.isEmpty()) f.setValue(descricao);
    if (!lado.isEmpty()) ds[QStringLiteral("TIPO_DC")].setValue(lado);
}

void TFCadExtrato::FDQueryVALORSetText(data::Field& f, const QString& texto) {
    const QString t = ledger::valorDigitado(texto).trimmed();
    if (t.isEmpty()) {
        // Blank text stores a null value rather than zero.
        f.clear();
        return;
    }
    QString erro;
    const auto v = data::Money::parse(t, &erro);
    // Unparseable text throws a DbError that carries the parser's message, and the field keeps its
    // old value.
    if (!v) throw data::DbError(erro);
    f.setValue(QVariant::fromValue(*v));
}

void TFCadExtrato::FDQueryBeforePost(data::Dataset& ds) {
    if (ds[QStringLiteral("HISTORICO")].asString().isEmpty()) {
        // This fills the history only; unlike the change handler, it leaves the side alone.
        const QString descricao = tipoDocumento(conexao, ds[QStringLiteral("COD_TPDOCUM")].asInt()).first;
        if (!descricao.isEmpty()) ds[QStringLiteral("HISTORICO")].setValue(descricao);
    }
    // An incomplete row copies its values into the working state and aborts the post, so nothing
    // is written.
    if (!motivoIncompleto().isEmpty()) {
        CDC = ds[QStringLiteral("TIPO_DC")].asString();
        CDta = ds[kData].asDate();
        CTDc = ds[QStringLiteral("COD_TPDOCUM")].asInt();
        CVal = ds[QStringLiteral("VALOR")].asMoney();
        CHis = ds[QStringLiteral("HISTORICO")].asString();
        throw data::Abort();
    }
}

void TFCadExtrato::FDQueryAfterPost(data::Dataset& ds) {
    Inserindo = false;
    CDta = ds[kData].asDate();
    // an entry moved to a later date leaves the days in between to recalculate too
    const QDate desde = ledger::recalculaDesde(dataAntiga_, CDta);
    // The old date is cleared so that a later post does not reuse it.
    dataAntiga_ = QDate();
    ledger::CalculaSaldos(conexao, ds[QStringLiteral("COD_BANCO")].asInt(), ds[QStringLiteral("COD_AGENCIA")].asInt(),
                          desde);
    // Balances are recalculated first and then read again from the day after, together with the
    // stored row itself.
    releDesde(desde.addDays(1), ds.recNo());
}

void TFCadExtrato::FDQueryBeforeDelete(data::Dataset& ds) {
    // The date, bank and agency are captured here because the row is gone by the time the
    // after-delete step runs.
    excluidaData_ = ds[kData].asDate();
    excluidaBan_ = ds[QStringLiteral("COD_BANCO")].asInt();
    excluidaAge_ = ds[QStringLiteral("COD_AGENCIA")].asInt();
}

void TFCadExtrato::FDQueryAfterDelete(data::Dataset& ds) {
    Inserindo = false;
    // The recalculation starts the day before the deleted entry's date.
    ledger::CalculaSaldos(conexao, excluidaBan_, excluidaAge_, excluidaData_.addDays(-1));
    // When the last entry of the account is gone, an opening balance is created; otherwise the
    // rows are read again from the deleted date without moving the cursor.
    if (ds.isEmpty() && contaSemLancamentos()) CriaSaldoInicial();
    else releDesde(excluidaData_, -1, false);
}

widgets::DBGrid::Colors TFCadExtrato::GrExtDrawColumnCell(int row, const data::Field& field, bool selected) const {
    // A selected cell keeps the grid's selection colours.
    if (selected) return {};
    static const QColor vermelho(255, 0, 0), azul(0, 0, 255), verde(0, 128, 0), marrom(128, 0, 0), marinho(0, 0, 128),
        amarelo(255, 255, 0), agua(0, 255, 255), branco(255, 255, 255), preto(0, 0, 0);
    const data::Dataset& q = field.dataset();
    const QString n = field.fieldName().toUpper();
    widgets::DBGrid::Colors c;
    if (n == kData) {
        const QDate d = field.valueAt(row).toDate();
        // Saturday (6) and Sunday (7) are red; a null date is black.
        c.text = d.isValid() && d.dayOfWeek() >= 6 ? vermelho : preto;
    } else if (n == QLatin1String("DEBCRED") || n == QLatin1String("VALOR")) {
        c.text = q[QStringLiteral("TIPO_DC")].valueAt(row).toString() == QLatin1String("C") ? azul : vermelho;
    } else if (n == QLatin1String("SALDO_PREV") || n == QLatin1String("SALDO_REAL")) {
        const bool negativo = data::toMoney(field.valueAt(row)) < data::Money();
        c.text = negativo ? marrom : (n == QLatin1String("SALDO_PREV") ? verde : marinho);
    }
    // The background follows the settled flag, the date and today, and only on these four columns.
    if (n == kData || n == QLatin1String("DOCUMENTO") || n == QLatin1String("TDOCUM") || n == QLatin1String("HISTORICO")) {
        switch (ledger::fundoLancamento(q[QStringLiteral("BAIXADO")].valueAt(row).toString(), q[kData].valueAt(row).toDate(),
                                        QDate::currentDate())) {
        case ledger::Fundo::Amarelo: c.background = amarelo; break;
        case ledger::Fundo::Agua: c.background = agua; break;
        case ledger::Fundo::Branco: c.background = branco; break;
        }
    }
    return c;
}

/*
 * Maintains the holiday table in a grid. FormShow reads every row in date order, and the dataset
 * events fill, check and re-read rows. The weekday column is a calculated field that
 * FDQueryCalcFields fills from the row's date through diaSemana. The grid asks
 * DBGrid1DrawColumnCell for the colours of each cell.
 */
#include "masterdata/UCadFeriados.h"
#include "platform/data/Dataset.h"

TFCadFeriados::TFCadFeriados(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Feriados")) {
    setObjectName(QStringLiteral("FCadFeriados"));
    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->addCalculatedField(QStringLiteral("DiaSemana"), data::DataType::String, 20);
    FDQuery->onCalcFields = [this](data::Dataset& ds) { FDQueryCalcFields(ds); };
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    setDataset(FDQuery, {{QStringLiteral("DATA"), QStringLiteral("Feriado Dia"), 15},
                         {QStringLiteral("DiaSemana"), QStringLiteral("DiaSemana"), 20, QString(), true},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 30}});
    DBGrid1->cellColors = [this](int row, const data::Field& f, bool selected) {
        return DBGrid1DrawColumnCell(row, f, selected);
    };
    resize(480, 420);
}

QString TFCadFeriados::diaSemana(const QDate& data) {
    static const QString nomes[] = {QStringLiteral("Segunda"), QStringLiteral("Terça"),  QStringLiteral("Quarta"),
                                    QStringLiteral("Quinta"),  QStringLiteral("Sexta"),  QStringLiteral("Sábado"),
                                    QStringLiteral("Domingo")};
    // Qt numbers the days from 1 (Monday) to 7 (Sunday), so index 0 is "Segunda". For example, a
    // Sunday gives 7, which is index 6, "Domingo".
    return data.isValid() ? nomes[data.dayOfWeek() - 1] : nomes[0];
}

void TFCadFeriados::FormShow() {
    FDQuery->setSql(QStringLiteral("SELECT * FROM Feriados\nOrder By Data"));
    FDQuery->open();
    // The rows come in date order, so last() puts the cursor on the latest holiday.
    FDQuery->last();
}

void TFCadFeriados::FDQueryCalcFields(data::Dataset& ds) {
    ds[QStringLiteral("DiaSemana")].setValue(diaSemana(ds[QStringLiteral("DATA")].asDate()));
}

void TFCadFeriados::FDQueryAfterInsert(data::Dataset& ds) {
    ds[QStringLiteral("DATA")].setValue(QDate::currentDate());
    ds[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Feriado"));
}

void TFCadFeriados::FDQueryBeforePost(data::Dataset& ds) {
    // Throwing data::Abort stops the post, so a row is stored only when it has a description.
    if (ds[QStringLiteral("DESCRICAO")].asString().isEmpty()) throw data::Abort();
}

void TFCadFeriados::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

widgets::DBGrid::Colors TFCadFeriados::DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const {
    // Only unselected cells of the DATA column are coloured; every other cell gets an empty Colors
    // value.
    if (selected || field.fieldName() != QStringLiteral("DATA")) return {};
    const QDate d = field.valueAt(row).toDate();
    // dayOfWeek values 6 and 7 are Saturday and Sunday, and a null date never counts as a weekend.
    const bool fimDeSemana = d.isValid() && d.dayOfWeek() >= 6;
    return {fimDeSemana ? QColor(Qt::red) : QColor(Qt::black), QColor()};
}

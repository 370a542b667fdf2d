#pragma once
#include "platform/widgets/JanelaCadastro.h"

namespace data {
class Connection;
class Dataset;
}

// Holidays: one row per date with a description; the weekday shown beside it and
// weekend dates in red.
class TFCadFeriados : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadFeriados(data::Connection& conexao, QWidget* parent = nullptr);

    data::Dataset* FDQuery;

    void FormShow() override;
    void FDQueryCalcFields(data::Dataset& ds);
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    widgets::DBGrid::Colors DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const;

    // "Domingo" ... "Sábado"; a row without a date shows "Segunda"
    static QString diaSemana(const QDate& data);
};

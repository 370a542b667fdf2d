#pragma once
#include "platform/widgets/JanelaCadastro.h"
#include <QDate>
#include <functional>

namespace data {
class Connection;
class Dataset;
class Field;
}

// Movement summary: one value per account, month ("yyyy/mm") and document type. Rows
// typed here are marked TEMPORARIO "S" and kept as they are by the summary calculation;
// the rows that calculation writes (TEMPORARIO "N") are remade by it from the statement
// every time, so they are shown in grey and cannot be changed here.
class TFCadResumo : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadResumo(data::Connection& conexao, QWidget* parent = nullptr);

    // today's date, for the month of a new row (tests set a fixed day)
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    data::Dataset* FDQuery;
    data::Dataset* FDQAgencias;  // active accounts by name
    data::Dataset* FDQTpDocum;   // document types by description

    void FormCreate();
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryBeforeEdit(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    void FDQueryANO_MESValidate(data::Field& field, const QVariant& valor);
    widgets::DBGrid::Colors DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const;

    static QString anoMes(const QDate& dia);  // 2024/05

private:
    data::Connection& conexao_;
};

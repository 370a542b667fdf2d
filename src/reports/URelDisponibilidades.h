#pragma once
#include "reports/FrameRelatorio.h"

// "Relatório de Disponibilidades": every active account's forecast and real balance
// as of a date, with the totals; preview, PDF, EXCEL (CSV) or JPEG pictures.
class TFRelDisponibilidades : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelDisponibilidades(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    widgets::DateEdit* GDta;

    report::Prepared PreparaImpressao() override;
};

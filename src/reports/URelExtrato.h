#pragma once
#include "reports/FrameRelatorio.h"

// "Relatório do Extrato": the statement of one account for a period, to the preview,
// PDF, EXCEL (CSV) or JPEG pictures.
class TFRelExtrato : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelExtrato(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;

    report::Prepared PreparaImpressao() override;
};

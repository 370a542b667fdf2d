#pragma once
#include "reports/FrameRelatorio.h"

// "Rel.Evolução Despesas-Resumido": month by month amounts of one document type over
// a range of accounts (reduced codes), grouped by account; to the preview.
class TFRelEvDesp : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelEvDesp(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    reports::SeletorConta* GCF;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;
    reports::SeletorTipoDocumento* GTdIni;

    report::Prepared PreparaImpressao() override;
};

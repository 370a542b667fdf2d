#pragma once
#include "reports/FrameRelatorio.h"

// "Rel.Evolução Despesas-Detalhado": the entries of a range of document types over a
// range of accounts (reduced codes), grouped by document type; to the preview.
class TFRelEvDespDetalhe : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelEvDespDetalhe(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    reports::SeletorConta* GCF;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;
    reports::SeletorTipoDocumento* GTdIni;
    reports::SeletorTipoDocumento* GTdFin;

    report::Prepared PreparaImpressao() override;
};

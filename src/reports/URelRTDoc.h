#pragma once
#include "reports/FrameRelatorio.h"

// "Resumo por Tipo de Documento": credit and debit totals per document type over a
// range of accounts; to the preview.
class TFRelRTDoc : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelRTDoc(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    reports::SeletorConta* GCF;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;
    reports::SeletorTipoDocumento* GTdIni;
    reports::SeletorTipoDocumento* GTdFin;

    report::Prepared PreparaImpressao() override;
};

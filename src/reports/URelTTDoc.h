#pragma once
#include "reports/FrameRelatorio.h"

class QRadioButton;

// "Totais por Tipo de Documento": the entries of one account by document type, every
// entry ("Detalhado") or one line per type ("Resumido"); to the preview.
class TFRelTTDoc : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelTTDoc(data::Connection& conexao, const QString& dirAplic, QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;
    reports::SeletorTipoDocumento* GTdIni;
    reports::SeletorTipoDocumento* GTdFin;
    QRadioButton* RBDetalhado;  // "Tipo": Detalhado / Resumido, read when the report runs
    QRadioButton* RBResumido;

    report::Prepared PreparaImpressao() override;
};

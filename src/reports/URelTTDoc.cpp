/*
 * Window for one account's totals by document type. It collects the account, a month period, a
 * range of document types in a fixed-pitch font and a Detalhado/Resumido choice. PreparaImpressao
 * reads them and calls prepararTTDoc, which runs the detailed or the summarised procedure and
 * layout according to RBDetalhado.
 */
#include "reports/URelTTDoc.h"
#include "reports/Janelas.h"
#include "reports/TiposDocumento.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {
reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Totais por Tipo de Documento");
    c.botaoImpressora = QStringLiteral("&Imprime");
    c.saidas = reports::FrameRelatorio::Impressora;
    c.arquivo = QStringLiteral("TotaisTipoDocumento");
    c.tituloPdf = QStringLiteral("Totais por Tipo de Documento");
    return c;
}
} // namespace

TFRelTTDoc::TFRelTTDoc(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelTTDoc"));
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::A);
    reports::seletorEmNegrito(GCC, 40);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Mes, GDti, GDtf);
    GTdIni = seletorTipoDocumento(QStringLiteral("GTdIni"));
    GTdFin = seletorTipoDocumento(QStringLiteral("GTdFin"), reports::Ponta::Ultima);
    // Both type selectors use a fixed-pitch font, so the type codes and descriptions line up in
    // their lists.
    reports::tipoEmFonteFixa(GTdIni);
    reports::tipoEmFonteFixa(GTdFin);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    tipo->setObjectName(QStringLiteral("RGTipo"));
    auto* h = new QHBoxLayout(tipo);
    RBDetalhado = new QRadioButton(QStringLiteral("Detalhado"), tipo);
    RBResumido = new QRadioButton(QStringLiteral("Resumido"), tipo);
    // The two radio buttons share a parent and are auto-exclusive, so checking Resumido unchecks
    // Detalhado; Detalhado is the default.
    RBDetalhado->setChecked(true);
    h->addWidget(RBDetalhado);
    h->addWidget(RBResumido);
    linha({{QStringLiteral("Agência/Conta"), GCC}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    linha({{QStringLiteral("Tipo de Documento Inicial"), GTdIni}, {QStringLiteral("Tipo de Documento Final"), GTdFin}});
    // An empty label gives the group box a row of its own, with its title as the caption.
    linha({{QString(), tipo}});
}

report::Prepared TFRelTTDoc::PreparaImpressao() {
    const reports::BancoAgencia conta = bancoAgencia(GCC);
    const QDate dti = data(GDti), dtf = data(GDtf);
    // Only RBDetalhado is read: when it is unchecked the summarised report runs.
    return reports::prepararTTDoc(FDConnection, conta, dti, dtf, tipoDocumento(GTdIni), tipoDocumento(GTdFin),
                                  RBDetalhado->isChecked(), opcoes());
}

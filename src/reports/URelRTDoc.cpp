/*
 * Window for the credit and debit totals per document type over an account range. It collects both
 * ends of the account range in format B, a month period and a range of document types.
 * PreparaImpressao reads them all and calls prepararRTDoc, whose query orders the lines by type;
 * output goes to the printer only.
 */
#include "reports/URelRTDoc.h"
#include "reports/Janelas.h"
#include "reports/TiposDocumento.h"

namespace {
reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Resumo por Tipo de Documento");
    c.botaoImpressora = QStringLiteral("&Imprime");
    c.saidas = reports::FrameRelatorio::Impressora;
    c.arquivo = QStringLiteral("RelacaoTipoDocumento");
    c.tituloPdf = QStringLiteral("Relação por Tipo de Documento");
    return c;
}
} // namespace

TFRelRTDoc::TFRelRTDoc(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelRTDoc"));
    // Format B here, where the other range windows in this group use format A or C, so the
    // selectors list their accounts differently.
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::B);
    GCF = seletorConta(QStringLiteral("GCF"), reports::FormatoConta::B, reports::Ponta::Ultima);
    reports::seletorEmNegrito(GCC, 30);
    reports::seletorEmNegrito(GCF, 30);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Mes, GDti, GDtf);
    GTdIni = seletorTipoDocumento(QStringLiteral("GTdIni"));
    GTdFin = seletorTipoDocumento(QStringLiteral("GTdFin"), reports::Ponta::Ultima);
    linha({{QStringLiteral("Agência/Conta Inicial"), GCC}});
    linha({{QStringLiteral("Agência/Conta Final"), GCF}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    linha({{QStringLiteral("Tipo de Documento Inicial"), GTdIni}, {QStringLiteral("Tipo de Documento Final"), GTdFin}});
}

report::Prepared TFRelRTDoc::PreparaImpressao() {
    // Both ends go through bancoAgencia and are kept; their bank and branch fill the four account
    // parameters of P_RELRTDOC.
    const reports::BancoAgencia inicial = bancoAgencia(GCC), final = bancoAgencia(GCF);
    const QDate dti = data(GDti), dtf = data(GDtf);
    // The type codes are passed as given; the procedure decides what an inverted range returns.
    return reports::prepararRTDoc(FDConnection, inicial, final, dti, dtf, tipoDocumento(GTdIni), tipoDocumento(GTdFin),
                                  opcoes());
}

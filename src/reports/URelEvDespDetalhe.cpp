/*
 * Window for the detailed expense-evolution report. It is laid out like the summarised one, with
 * narrower account selectors (30 instead of 40), but it takes a range of document types, from
 * GTdIni to GTdFin. PreparaImpressao runs the check on both account selectors, then passes the
 * accounts from conta(), the dates and both type codes to prepararEvDespDetalhe, printer output
 * only.
 */
#include "reports/URelEvDespDetalhe.h"
#include "reports/EvolucaoDespesas.h"
#include "reports/Janelas.h"

namespace {
reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Rel.Evolução Despesas-Detalhado");
    c.botaoImpressora = QStringLiteral("&Imprime");
    c.saidas = reports::FrameRelatorio::Impressora;
    c.arquivo = QStringLiteral("EvolucaoDespesasDetalhe");
    c.tituloPdf = QStringLiteral("Evolução Despesas-Detalhado");
    return c;
}
} // namespace

TFRelEvDespDetalhe::TFRelEvDespDetalhe(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelEvDespDetalhe"));
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::A);
    GCF = seletorConta(QStringLiteral("GCF"), reports::FormatoConta::A, reports::Ponta::Ultima);
    reports::seletorEmNegrito(GCC, 30);
    reports::seletorEmNegrito(GCF, 30);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Mes, GDti, GDtf);
    GTdIni = seletorTipoDocumento(QStringLiteral("GTdIni"));
    // The final type selector uses Ponta::Ultima, as GCF does for the accounts.
    GTdFin = seletorTipoDocumento(QStringLiteral("GTdFin"), reports::Ponta::Ultima);
    linha({{QStringLiteral("Agência/Conta Inicial"), GCC}});
    linha({{QStringLiteral("Agência/Conta Final"), GCF}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    linha({{QStringLiteral("Tipo de Documento Inicial"), GTdIni}, {QStringLiteral("Tipo de Documento Final"), GTdFin}});
}

report::Prepared TFRelEvDespDetalhe::PreparaImpressao() {
    // Called only for its check; the value passed on is conta(GCC), read afterwards.
    bancoAgencia(GCC);
    bancoAgencia(GCF);
    const QDate dti = data(GDti), dtf = data(GDtf);
    // The two type codes are passed as given; an initial type above the final one is not rejected
    // here.
    return reports::prepararEvDespDetalhe(FDConnection, conta(GCC), conta(GCF), dti, dtf, tipoDocumento(GTdIni),
                                          tipoDocumento(GTdFin), opcoes());
}

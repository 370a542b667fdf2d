/*
 * Window for the summarised expense-evolution report: an account range, a date range defaulted by
 * month, and a single document type. PreparaImpressao runs the check on both account selectors,
 * reads the dates and the type, and passes the accounts from conta() to prepararEvDesp. Only the
 * printer output is offered, under the button text "&Imprime".
 */
#include "reports/URelEvDesp.h"
#include "reports/EvolucaoDespesas.h"
#include "reports/Janelas.h"

namespace {
reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Rel.Evolução Despesas-Resumido");
    c.botaoImpressora = QStringLiteral("&Imprime");
    c.saidas = reports::FrameRelatorio::Impressora;
    c.arquivo = QStringLiteral("EvolucaoDespesas");
    c.tituloPdf = QStringLiteral("Evolução Despesas-Resumido");
    return c;
}
} // namespace

TFRelEvDesp::TFRelEvDesp(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelEvDesp"));
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::A);
    // GCF is built with Ponta::Ultima, unlike GCC, as the closing end of the account range.
    GCF = seletorConta(QStringLiteral("GCF"), reports::FormatoConta::A, reports::Ponta::Ultima);
    reports::seletorEmNegrito(GCC, 40);
    reports::seletorEmNegrito(GCF, 40);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Mes, GDti, GDtf);
    GTdIni = seletorTipoDocumento(QStringLiteral("GTdIni"));
    // The type list shows up to 40 entries before it scrolls.
    GTdIni->setMaxVisibleItems(40);
    linha({{QStringLiteral("Agência/Conta Inicial"), GCC}});
    linha({{QStringLiteral("Agência/Conta Final"), GCF}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    linha({{QStringLiteral("Tipo de Documento"), GTdIni}});
}

report::Prepared TFRelEvDesp::PreparaImpressao() {
    // the range is of reduced codes; a code no account has prints nothing
    bancoAgencia(GCC);
    // The result is discarded here; the accounts passed on come from conta(GCC) and conta(GCF).
    bancoAgencia(GCF);
    const QDate dti = data(GDti), dtf = data(GDtf);
    // This report takes one document type, not a range as the detailed window does.
    const int tipo = tipoDocumento(GTdIni);
    return reports::prepararEvDesp(FDConnection, conta(GCC), conta(GCF), dti, dtf, tipo, opcoes());
}

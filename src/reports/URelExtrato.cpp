#include "reports/URelExtrato.h"
#include "reports/LayoutExtrato.h"

namespace {

reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Relatório do Extrato");
    c.arquivo = QStringLiteral("Extrato");
    c.tituloPdf = QStringLiteral("EXTRATO");
    return c;
}

} // namespace

TFRelExtrato::TFRelExtrato(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelExtrato"));
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::A);
    GCC->setMinimumContentsLength(40);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Mes, GDti, GDtf);
    linha({{QStringLiteral("Agência/Conta"), GCC}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
}

report::Prepared TFRelExtrato::PreparaImpressao() {
    const reports::BancoAgencia conta = bancoAgencia(GCC);
    return reports::prepararExtrato(FDConnection, conta, data(GDti), data(GDtf), opcoes());
}

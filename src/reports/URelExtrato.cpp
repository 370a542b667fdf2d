/*
 * Window for one account's statement over a period, offering every output (Todas):
 * PreparaImpressao reads the account and the two dates and passes them to prepararExtrato.
 */
#include "reports/URelExtrato.h"
#include "reports/LayoutExtrato.h"

using namespace reports;

// The Configuracao is brace-initialised by position (caption, printer button text, outputs, file
// name, PDF title), the members the other windows set by name; reordering those members would
// shift these values.
TFRelExtrato::TFRelExtrato(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent,
                     {QStringLiteral("Relatório do Extrato"), QStringLiteral("&Impresora"), Todas,
                      QStringLiteral("Extrato"), QStringLiteral("EXTRATO")}) {
    setObjectName(QStringLiteral("FRelExtrato"));
    GCC = seletorConta(QStringLiteral("GCC"), FormatoConta::A);
    GCC->setMinimumContentsLength(40);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(Periodo::Mes, GDti, GDtf);
    linha({{QStringLiteral("Agência/Conta"), GCC}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
}

report::Prepared TFRelExtrato::PreparaImpressao() {
    const BancoAgencia conta = bancoAgencia(GCC);
    return prepararExtrato(FDConnection, conta, data(GDti), data(GDtf), opcoes());
}

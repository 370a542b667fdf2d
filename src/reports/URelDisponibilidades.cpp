/*
 * Window for the availabilities report: a single date field, given a day period, is passed with
 * the frame's connection and output options to prepararDisponibilidades. configuracao sets the
 * caption, file name and PDF title and leaves saidas at the frame's default.
 */
#include "reports/URelDisponibilidades.h"
#include "reports/Disponibilidades.h"

namespace {
reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Relatório de Disponibilidades");
    c.arquivo = QStringLiteral("Disponibilidades");
    c.tituloPdf = QStringLiteral("DISPONIBILIDADES");
    return c;
}
} // namespace

TFRelDisponibilidades::TFRelDisponibilidades(data::Connection& conexao, const QString& dirAplic, QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()) {
    setObjectName(QStringLiteral("FRelDisponibilidades"));
    GDta = campoData(QStringLiteral("GDta"));
    periodo(reports::Periodo::Dia, GDta);
    linha({{QStringLiteral("Data"), GDta}});
}

report::Prepared TFRelDisponibilidades::PreparaImpressao() {
    return reports::prepararDisponibilidades(FDConnection, data(GDta), opcoes());
}

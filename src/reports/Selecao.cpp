/*
 * Writes what the selectors show and reads codes back. textoConta and textoTipoDocumento build
 * entries; codigoConta and codigoTipoDocumento recover the code, or nothing, from a shown or typed
 * text. periodoPadrao gives a window's starting dates from today.
 */
#include "reports/Selecao.h"
#include "platform/data/Format.h"

namespace reports {

namespace {

// Trims, then base 10: " 7" gives 7; empty or non-digit text gives nothing.
std::optional<int> inteiro(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

QString textoConta(FormatoConta f, int codReduz, const QString& nomeBanAge, int banco, int agencia) {
    switch (f) {
    case FormatoConta::A:
        return formato::zeros(codReduz, 4) + QLatin1Char('-') + nomeBanAge + QStringLiteral(" (") +
               QString::number(banco) + QLatin1Char('/') + QString::number(agencia) + QLatin1Char(')');
    case FormatoConta::B:
        return formato::zeros(codReduz, 4) + QLatin1Char('-') + nomeBanAge + QStringLiteral(" (") +
               formato::zeros(banco, 4) + QLatin1Char('/') + formato::zeros(agencia, 4) + QLatin1Char(')');
    case FormatoConta::C:
        return formato::zeros(banco, 4) + QLatin1Char('-') + nomeBanAge + QStringLiteral(" (") +
               formato::zeros(codReduz, 4) + QLatin1Char(')');
    }
    return QString();
}

// For C, "0341-ITAU-Centro (0007)" has 23 characters, so the start is 18 and mid(18, 4) is "0007".
// A typed "7" starts at 0.
std::optional<int> codigoConta(FormatoConta f, const QString& texto) {
    if (f != FormatoConta::C) return inteiro(texto.left(4));
    // the 4 characters before the last one of the trimmed text; a text shorter than
    // that (a code typed alone) is read from its start
    const QString t = texto.trimmed();
    const qsizetype inicio = std::max<qsizetype>(0, t.size() - 5);
    return inteiro(t.mid(inicio, 4));
}

// Truncation is on, so a description longer than 17 is cut and a shorter one padded.
QString textoTipoDocumento(int codigo, const QString& descricao) {
    return formato::zeros(codigo, 4) + QLatin1Char('-') + descricao.leftJustified(17, QLatin1Char(' '), true);
}

std::optional<int> codigoTipoDocumento(const QString& texto) { return inteiro(texto.left(4)); }

QString erroConversao(const QString& texto) {
    return QStringLiteral("'%1' não é um número inteiro válido.").arg(texto.trimmed());
}

// The Mes end lies 31 days past today, not at the month's end. The Semestre end is the 10th even
// when today comes before it.
Datas periodoPadrao(Periodo p, const QDate& hoje) {
    const QDate inicioDoMes(hoje.year(), hoje.month(), 1);
    switch (p) {
    case Periodo::Mes:
        return {inicioDoMes, hoje.addDays(31)};
    case Periodo::Semestre: {
        const QDate antes = hoje.addDays(-180);
        return {QDate(antes.year(), antes.month(), 1), QDate(hoje.year(), hoje.month(), 10)};
    }
    case Periodo::Dia:
        return {hoje, QDate()};
    }
    return {};
}

} // namespace reports

/*
 * Keeps the statement rules that need no window: the text of account and document-type list items,
 * document numbering, completeness of an entry, the day recalculations start from, and row
 * colouring. Everything here works on plain values; the only exception is proximoDocumento, which
 * reads the day's highest document number through the given connection.
 */
#include "ledger/ExtratoRegras.h"
#include "platform/data/Format.h"

namespace ledger {

QString itemConta(int ctreduz, const QString& nome, int banco, int agencia) {
    return formato::formatFloat(QStringLiteral("0000"), qint64(ctreduz)) + QLatin1Char('-') + nome + QStringLiteral(" (") +
           formato::formatFloat(QStringLiteral("###0"), qint64(banco)) + QLatin1Char('/') +
           formato::formatFloat(QStringLiteral("###0"), qint64(agencia)) + QLatin1Char(')');
}

int codigoDoItem(const QString& item) {
    bool ok = false;
    // Reads the code from the first four characters; anything that does not parse as a number
    // gives 0.
    const int c = item.left(4).trimmed().toInt(&ok);
    return ok ? c : 0;
}

QString itemTipoDocumento(const QString& descricao, int codigo) {
    // The true argument cuts descriptions longer than 17 characters, keeping the code in a fixed
    // column.
    return descricao.leftJustified(17, QLatin1Char(' '), true) + formato::formatFloat(QStringLiteral("0000"), qint64(codigo));
}

int documentoSeguinte(const QVariant& maiorDoDia) {
    // A null maximum means the account has no document that day.
    return maiorDoDia.isNull() ? 1 : maiorDoDia.toInt() + 1;
}

int proximoDocumento(data::Connection& c, int ctreduz, const QDate& dia) {
    return documentoSeguinte(c.scalar(
        QStringLiteral("select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ = :CRed and Data = :Dta"),
        {{QStringLiteral("CRed"), ctreduz}, {QStringLiteral("Dta"), dia}}));
}

QString valorDigitado(const QString& texto) {
    QString t = texto;
    // The decimal comma stays, so the result is still text to be parsed as money.
    return t.remove(QLatin1Char('.'));
}

QStringList faltas(const Lancamento& l) {
    QStringList r;
    if (l.ctreduz <= 0) r << QStringLiteral("a conta");
    if (l.tpdocum <= 0) r << QStringLiteral("o tipo de documento");
    if (!l.temValor) r << QStringLiteral("o valor");
    if (l.historico.isEmpty()) r << QStringLiteral("o histórico");
    if (l.tipoDc != QLatin1String("D") && l.tipoDc != QLatin1String("C")) r << QStringLiteral("o tipo (Débito ou Crédito)");
    return r;
}

QDate recalculaDesde(const QDate& antes, const QDate& depois) {
    QDate d = depois;
    // Example: moving an entry from day 10 to day 5 takes day 5 and returns day 4; when both dates
    // are null the result is null.
    if (antes.isValid() && (!d.isValid() || antes < d)) d = antes;
    return d.isValid() ? d.addDays(-1) : QDate();
}

QDate inicioDoAno(const QDate& hoje) { return QDate(hoje.year(), 1, 1); }

Fundo fundoLancamento(const QString& baixado, const QDate& data, const QDate& hoje) {
    // Only entries not settled ("N") with a date are coloured: past dates are Amarelo, today Agua,
    // later dates Branco.
    if (baixado != QLatin1String("N") || !data.isValid()) return Fundo::Branco;
    if (data < hoje) return Fundo::Amarelo;
    if (data == hoje) return Fundo::Agua;
    return Fundo::Branco;
}

} // namespace ledger

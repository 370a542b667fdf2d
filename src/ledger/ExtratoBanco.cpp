/*
 * Reshapes a statement pasted from internet banking into the lines worth keeping, with amounts
 * lined up on the right. Remodela walks the lines in order: limpa trims each one, fixed prefixes
 * are cut, and the first character decides whether linhaDeValor pads it as an amount line or
 * linhaDeTitulo filters it as a heading. arquivoDoDia names the text file kept for a day.
 */
#include "ledger/ExtratoBanco.h"

namespace ledger {

namespace {

// Every character with a code up to the space, control characters included, is trimmed at both
// ends; tabs inside the line become spaces.
QString limpa(const QString& s) {
    int ini = 0, fim = int(s.size());
    while (ini < fim && s.at(ini).unicode() <= ' ') ++ini;
    while (fim > ini && s.at(fim - 1).unicode() <= ' ') --fim;
    QString r = s.mid(ini, fim - ini);
    r.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return r;
}

// a line that starts with a date, a time or "(": its amount moved to the right margin
bool linhaDeValor(QString& s) {
    // A third character ':' marks a line that starts with a time; other lines of ten characters or
    // fewer are rejected.
    const bool hora = s.size() >= 3 && s.at(2) == QLatin1Char(':');
    if (!hora && s.size() <= 10) return false;
    static const QString numeros = QStringLiteral("0123456789,.");
    // scanning leftwards from the fourth-last character (1-based positions)
    int fimTexto = 1;
    // Example: for "(TAR) 12,50" (11 characters) the scan stops at the blank before "12", so
    // fimTexto is 6. Thirty-seven blanks are inserted there, bringing the line to 48 characters
    // with the amount at the right.
    for (int p = int(s.size()) - 3; p >= 1; --p)
        if (!numeros.contains(s.at(p - 1))) {
            fimTexto = p;
            break;
        }
    const int largura = s.endsWith(QLatin1Char('-')) ? 50 : 48;
    if (s.size() < largura) {
        const QString brancos(largura - s.size(), QLatin1Char(' '));
        // Lines that start with a time are padded in front instead.
        if (hora) s.prepend(brancos);
        else s.insert(fimTexto, brancos);
    }
    return true;
}

// A long line with no blank is kept. Otherwise its first word must be contained in the
// "|"-separated list of accepted words and not in the refused list.
bool linhaDeTitulo(const QString& s) {
    if (s.size() <= 10) return false;
    const int branco = int(s.indexOf(QLatin1Char(' ')));
    if (branco < 0) return true;
    const QString palavra = s.left(branco);
    static const QString aceitas = QStringLiteral("Extrato|ACESSO|Lançamentos|Liberação|Total|Débito|");
    static const QString recusadas = QStringLiteral("L I S|segurança|fatura|CARRO|");
    return aceitas.contains(palavra) && !recusadas.contains(palavra);
}

} // namespace

QStringList Remodela(const QStringList& linhas) {
    QStringList r;
    for (const QString& original : linhas) {
        QString s = limpa(original);
        if (s.isEmpty()) {
            // Consecutive empty lines collapse into one.
            if (!r.isEmpty() && r.last().isEmpty()) continue;
            r << s;
            continue;
        }
        // A line starting with "EM" in any case loses its first three characters and is cut to 50.
        if (s.left(2).toUpper() == QLatin1String("EM")) s = s.mid(3).left(50);
        if (s.startsWith(QLatin1String("Extrato"))) s = s.left(25);
        int b = 0;
        while (b < s.size() && s.at(b) == QLatin1Char(' ')) ++b;
        s = s.mid(b);
        if (s.startsWith(QLatin1Char('-'))) continue;
        // A first character that is a digit or "(" makes the line an amount line; anything else
        // must pass as a heading or is dropped.
        if (!s.isEmpty() && QStringLiteral("0123456789(").contains(s.at(0))) {
            if (!linhaDeValor(s)) continue;
        } else if (!s.isEmpty() && !linhaDeTitulo(s)) {
            continue;
        }
        r << s;
    }
    return r;
}

QString arquivoDoDia(const QString& pasta, const QDate& dia) {
    return pasta + QStringLiteral("EX") + dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT");
}

} // namespace ledger

/*
 * Turns a typed CMC-7 line into checks and numbers. confereCMC7 accepts only full 30-digit lines
 * and tests their three check digits in turn with digitoCMC7, stopping at the first mismatch,
 * which descreve turns into the operator's message. leCMC7 cuts bank, branch, cheque and account
 * by position on its own, whether or not the check digits hold.
 */
#include "cheques/CodigoCMC7.h"

namespace cheques {

QString limpaCMC7(const QString& texto) {
    QString r = texto.trimmed();
    r.remove(QLatin1Char('<'));
    r.remove(QLatin1Char('>'));
    r.remove(QLatin1Char(':'));
    return r;
}

int digitoCMC7(QStringView digitos) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int p = (digitos[i].unicode() - '0') * peso;
        // A product is at most 9 × 2 = 18, so tens plus units add its digits: 7 × 2 = 14 counts as
        // 5.
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // E.g. "12": 2 × 2 = 4, 1 × 1 = 1, sum 5, digit 5; a sum ending in 0 gives (10 - 0) % 10 = 0,
    // not 10.
    return (10 - soma % 10) % 10;
}

bool linhaCompleta(const QString& linha) {
    if (linha.size() != 30) return false;
    for (QChar c : linha)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

FalhaCMC7 confereCMC7(const QString& linha) {
    // A partial line is never reported as failing, because its check digits cannot be known.
    if (!linhaCompleta(linha)) return FalhaCMC7::Nenhuma;
    const QStringView l(linha);
    const auto digito = [&](int posicao) { return l[posicao - 1].unicode() - '0'; };
    // groups by 1-based positions: first, length
    if (digitoCMC7(l.mid(8, 10)) != digito(8)) return FalhaCMC7::Compensacao;
    if (digitoCMC7(l.mid(0, 7)) != digito(19)) return FalhaCMC7::BancoAgencia;
    if (digitoCMC7(l.mid(19, 10)) != digito(30)) return FalhaCMC7::Conta;
    return FalhaCMC7::Nenhuma;
}

QString descreve(FalhaCMC7 falha) {
    switch (falha) {
    case FalhaCMC7::Compensacao:
        return QStringLiteral("O dígito da posição 8 não confere com compensação, número e tipo do cheque (posições 9 a 18).");
    case FalhaCMC7::BancoAgencia:
        return QStringLiteral("O dígito da posição 19 não confere com banco e agência (posições 1 a 7).");
    case FalhaCMC7::Conta:
        return QStringLiteral("O dígito da posição 30 não confere com a conta (posições 20 a 29).");
    case FalhaCMC7::Nenhuma:
        break;
    }
    return QString();
}

namespace {

// the piece at 1-based `inicio` of `tamanho` characters as a whole number
std::optional<int> pedaco(const QString& linha, int inicio, int tamanho) {
    const QString p = linha.mid(inicio - 1, tamanho);
    if (p.isEmpty()) return std::nullopt;
    for (QChar c : p)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return p.toInt();  // at most 9 digits: always fits
}

} // namespace

std::optional<LeituraCMC7> leCMC7(const QString& linha) {
    const auto banco = pedaco(linha, 1, 3);
    const auto agencia = pedaco(linha, 4, 4);
    const auto cheque = pedaco(linha, 12, 6);
    if (!banco || !agencia || !cheque) return std::nullopt;
    const auto conta = *banco == 104 ? pedaco(linha, 21, 9) : *banco == 237 ? pedaco(linha, 23, 7) : pedaco(linha, 24, 6);
    if (!conta) return std::nullopt;
    return LeituraCMC7{*banco, *agencia, *conta, *cheque};
}

} // namespace cheques

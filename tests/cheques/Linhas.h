#pragma once
// Code lines for the tests: a full 30-digit line built from its groups with the check
// digits it must carry.
#include "cheques/CodigoCMC7.h"
#include <QString>

namespace chqteste {

// bank 3 digits, branch 4, clearing 3, cheque 6, type 1, account 10
inline QString linha(const char* banco, const char* agencia, const char* cheque, const char* conta,
                     const char* compensacao = "018", const char* tipo = "5") {
    const QString g1 = QLatin1String(banco) + QLatin1String(agencia);
    const QString g2 = QLatin1String(compensacao) + QLatin1String(cheque) + QLatin1String(tipo);
    const QString g3 = QLatin1String(conta);
    const auto d = [](const QString& g) { return QString::number(cheques::digitoCMC7(g)); };
    return g1 + d(g2) + g2 + d(g1) + g3 + d(g3);
}

// the line with the digit at 1-based `posicao` changed
inline QString troca(QString l, int posicao) {
    QChar& c = l[posicao - 1];
    c = QChar('0' + (c.unicode() - '0' + 1) % 10);
    return l;
}

} // namespace chqteste

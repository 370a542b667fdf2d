#include "masterdata/DigitosVerificadores.h"

namespace documentos {

namespace {

QString soDigitos(const QString& s) {
    QString d;
    for (QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) d += ch;
    return d;
}

// A CNPJ's characters: digits anywhere and letters (upper-cased) among its first 12
// characters; everything else is dropped.
QString caracteresDoCnpj(const QString& s) {
    QString d;
    for (QChar ch : s) {
        const QChar c = ch.toUpper();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && d.size() < 12) d += c;
    }
    return d;
}

// modulus 11 with the weights given, left to right; each character counts as its code
// minus 48 (digits their value, A = 17, B = 18 ...)
QChar digitoVerificador(const QString& digitos, std::initializer_list<int> pesos) {
    int soma = 0, i = 0;
    for (int p : pesos) soma += (digitos.at(i++).unicode() - '0') * p;
    const int r = soma % 11;
    return QChar('0' + (r < 2 ? 0 : 11 - r));
}

} // namespace

QString tituloDoErro() { return QStringLiteral("Atenção!"); }

QString motivoCPF(const QString& cpf) {
    if (cpf.isEmpty() || cpf == QStringLiteral("   .   .   -  ")) return QString();
    const QString d = soDigitos(cpf);
    if (d.size() < 9) return QStringLiteral("Valor informado não é válido !");
    QString b = d.left(9);
    b += digitoVerificador(b, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    b += digitoVerificador(b, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return d == b ? QString() : QStringLiteral("C.P.F. Inválido !");
}

QString motivoCNPJ(const QString& cnpj) {
    if (cnpj.isEmpty() || cnpj == QStringLiteral("  .   .   /    -  ")) return QString();
    const QString d = caracteresDoCnpj(cnpj);
    QString b = (d.left(12) + QStringLiteral("000000000000")).left(12);
    b += digitoVerificador(b, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    b += digitoVerificador(b, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return d == b ? QString() : QStringLiteral("C.N.P.J. Inválido !");
}

} // namespace documentos

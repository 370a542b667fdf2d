#pragma once
// Check digits of the company's documents, as pure rules: each answers with the reason
// a value is wrong (the text the window shows), or an empty text when it is right.
#include <QString>

namespace documentos {

// CPF as typed: mask signs and any other non-digits are ignored. An empty value or the
// bare mask "   .   .   -  " is not checked. "Valor informado não é válido !" when
// fewer than 9 digits are left to compute with, "C.P.F. Inválido !" for wrong digits.
QString motivoCPF(const QString& cpf);

// CNPJ as typed: mask signs are ignored; letters count among its first 12 characters
// (the alphanumeric CNPJ, "12.ABC.345/01DE-35"), each as its code minus 48. An empty
// value or the bare mask "  .   .   /    -  " is not checked. "C.N.P.J. Inválido !"
// for wrong digits.
QString motivoCNPJ(const QString& cnpj);

// The title of the error box these reasons are shown in.
QString tituloDoErro();

} // namespace documentos

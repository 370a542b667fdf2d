#pragma once
// Shared routines of the application, free functions in the global namespace.
#include "access/Espacos.h"
#include <QString>

// QString Espacos(int n): a run of n blanks (0 to 255). It lives with the menu
// registry, which lays out its listing with it.
using acesso::Espacos;

// Check digits of a CPF / CNPJ as typed, by the rules of masterdata/DigitosVerificadores:
// a wrong number shows its reason in an error box and returns false. An empty value or
// the bare mask is not checked: no message, true.
bool ValidaCPF(const QString& cpf);
bool ValidaCNPJ(const QString& cnpj);

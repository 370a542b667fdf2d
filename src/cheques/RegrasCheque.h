#pragma once
// Small rules of the cheque capture: the fixed list of drawee banks and the good-for date.
#include <QDate>
#include <QStringList>

namespace cheques {

// The 117 items of the bank list beside the capture form: "001-Banco do Brasil S.A."
// ... (code, hyphen, name); two items share code 641. Independent of the bank register.
const QStringList& listaBancos();

// The name shown for a drawee bank: the text of the list item whose first three
// characters are the code with three digits (the last such item), from its fifth
// character, at most 20 characters; empty when no item has the code.
QString nomeBanco(int codigo);

// A good-for date on Saturday or Sunday moves to the following Monday; holidays
// are not considered. A null date stays null.
QDate bomPara(const QDate& data);

} // namespace cheques

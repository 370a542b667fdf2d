#pragma once
#include <QString>
#include <QStringList>

namespace data {

// What a refusal by a unique index or constraint is shown as: the words of the window
// that checks the same thing first. A window (or its rules unit) registers its message
// once under the index's name; when two workstations post at the same instant and the
// database refuses the second, the error carries that message instead of the engine's.
void registraMensagemDeUnicidade(const QString& indice, const QString& mensagem);
// The message registered for the first of `nomes` (the names an engine error gives:
// index, or constraint and table) that has one; empty text when none has.
QString mensagemDeUnicidade(const QStringList& nomes);

// Engine codes of a duplicate refused by a unique index (isc_no_dup) or by a primary
// or unique key constraint (isc_unique_key_violation).
constexpr long kDuplicadoIndice = 335544349L;
constexpr long kDuplicadoRestricao = 335544665L;

} // namespace data

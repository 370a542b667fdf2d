#pragma once
// Small questions to the database's catalog and the SQL scripts of a new database
// (db/, built into the program), for the upgrade steps.
#include "platform/data/Connection.h"
#include <QString>
#include <QStringList>

namespace esquema {

bool temTabela(data::Connection& c, const QString& tabela);
// a global temporary table (its rows belong to one connection or transaction)
bool tabelaTemporaria(data::Connection& c, const QString& tabela);
bool temIndice(data::Connection& c, const QString& indice);
bool temProcedimento(data::Connection& c, const QString& nome);
bool temGatilho(data::Connection& c, const QString& nome);

// The statements of one script of db/ (for example "05_indexes.sql"), SET TERM and
// comments handled; throws DbError when the program does not carry it.
QStringList comandosDoScript(const QString& script);
// The statement of a script that creates `objeto` (an index, procedure, trigger or
// table named right after its CREATE ... keywords); throws DbError when there is none.
QString comandoQueCria(const QString& script, const QString& objeto);
// The name an index, procedure, trigger or table statement creates, or empty text.
QString objetoCriado(const QString& comando);

} // namespace esquema

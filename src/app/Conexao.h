#pragma once
#include "platform/data/Connection.h"
#include <QString>

// Opening the shared connection from a window: without freezing the program while a
// server takes its time, and telling the user why it failed.
namespace app {

// Opens `conexao` on a worker thread while this thread keeps serving its events
// (paint, timers, the requests to end the program read by os::onTerminationSignal);
// keyboard and mouse input waits, so nothing can use the connection meanwhile. The
// connection's connect timeout bounds the wait. Throws the DbError of the opening.
// When a request to end the program arrives during the wait, the process ends at
// once (exit code 0, as the program's own ending): an attempt to connect cannot be
// cancelled, and nothing has been written yet.
void abreConexao(data::Connection& conexao);

// "Não conectou em " + `alvo` (server + ":" + path), and on the next line why.
QString mensagemNaoConectou(const QString& alvo, const data::DbError& erro);

} // namespace app

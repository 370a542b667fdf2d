#pragma once
#include "platform/data/Connection.h"
#include <QDate>
#include <QString>

namespace app {

// What to tell a privileged user when the database is of an older schema version than
// the program's: once a day per database, remembered in the file `memoria` (an ini
// file of the user's configuration folder). Empty text when there is nothing to tell:
// the database is current, the user is not privileged, or today's notice was given.
QString avisoDeAtualizacao(data::Connection& c, bool privilegiado, const QDate& hoje, const QString& memoria);

// The file the main window remembers the notices in: "avisos.ini" in the user's
// configuration folder of the program ($XDG_CONFIG_HOME/tornive/).
QString memoriaDosAvisos();

} // namespace app

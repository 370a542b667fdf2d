#pragma once
#include <QString>
#include <QStringList>

// Where the program lives and how it finds its database: the rules of start-up
// that need no window.
namespace app {

// Folder of the program, ending with "/": the folder of the program file, or the
// folder above a build output ".../Win32/Debug/". `queltoHome` (the QUELTO_HOME
// variable), when not empty, takes its place.
QString pastaDoPrograma(const QString& arquivoDoPrograma, const QString& queltoHome = QString());

// Folder of the saved statements: DirAplic + "Historico/".
QString pastaDoHistorico(const QString& dirAplic);

// Configuration files looked for, in order of preference: the user's
// ($XDG_CONFIG_HOME, or ~/.config when it is not set, + "/tornive/") and then the
// machine's (/etc/tornive/). `sistema` + ".ini" is the file name.
QStringList locaisDaConfiguracao(const QString& sistema, const QString& xdgConfigHome, const QString& home);
// The same, from the environment of the running program.
QStringList locaisDaConfiguracao(const QString& sistema);

// The first of `locais` that exists; `reserva` (not tested) when none does.
QString escolheConfiguracao(const QStringList& locais, const QString& reserva);

// Lines of a text file as a list of lines reads them: CR LF, LF or CR end a line;
// a line break at the very end does not start another line.
QStringList linhasDoTexto(const QByteArray& conteudo);

// What the configuration file says about the database. Only lines 2 and 3 count:
// line 2 = a 4-character label and the server (the rest of the line), line 3 = a
// 10-character label and the folder of the database with its final separator (the
// rest of the line, however long: a folder cut short would name a parent folder and
// open another company's database); both trimmed.
// Optional lines 4 "USR=<database user>" and 5 "PWD=<its password>" name the account
// a server deployment connects with instead of the built-in one (ISC_USER and
// ISC_PASSWORD of the environment still win); a line without its label is ignored.
struct ConfiguracaoDoBanco {
    bool ok = false;
    QString erro;      // for the user when ok is false
    QString servidor;  // empty: the database file is opened on this computer
    QString pasta;
    QString usuario;   // empty: the built-in account
    QString senha;
};
ConfiguracaoDoBanco leConfiguracao(const QStringList& linhas, const QString& nomeDoArquivo);

} // namespace app

#include "app/Aplicacao.h"
#include "app/Estilos.h"
#include "app/Traducoes.h"
#include "app/UPrincipal.h"
#include "platform/data/Connection.h"
#include "platform/os/Sinais.h"
#include "platform/widgets/Messages.h"
#include <QLocale>

int main(int argc, char** argv) {
    os::blockTerminationSignals();  // before any thread: see Sinais.h
    Aplicacao a(argc, argv);
    // the display name follows the application name ("Velorin"); set on its own it
    // would be appended to every window's caption
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    QApplication::setOrganizationName(QStringLiteral("Tornive"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::instalaTraducoesQt();  // without them Qt's own dialogs stay in English
    if (!app::aplicaEstilo(QStringLiteral("Windows10 Blue")))
        widgets::showError(QStringLiteral("Não foi possível aplicar o estilo Windows10 Blue."));

    TFPrincipal* janela = nullptr;
    // Ctrl-C, kill or the end of the desktop session close the main window as the
    // user would (the sign-out row is written) and end the program
    const auto encerra = [&janela] {
        if (janela) janela->close();
        QCoreApplication::exit(0);
    };
    os::onTerminationSignal(encerra);

    data::Connection conexao;
    TFPrincipal principal(conexao);
    janela = &principal;
    principal.FormCreate();
    principal.show();
    return a.exec();
}

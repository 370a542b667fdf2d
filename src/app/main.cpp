#include "app/Aplicacao.h"
#include "app/Estilos.h"
#include "app/UPrincipal.h"
#include "platform/data/Connection.h"
#include "platform/widgets/Messages.h"
#include <QLocale>

int main(int argc, char** argv) {
    Aplicacao a(argc, argv);
    // the display name follows the application name ("Velorin"); set on its own it
    // would be appended to every window's caption
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    QApplication::setOrganizationName(QStringLiteral("Tornive"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (!app::aplicaEstilo(QStringLiteral("Windows10 Blue")))
        widgets::showError(QStringLiteral("Não foi possível aplicar o estilo Windows10 Blue."));

    data::Connection conexao;
    TFPrincipal principal(conexao);
    principal.FormCreate();
    principal.show();
    return a.exec();
}

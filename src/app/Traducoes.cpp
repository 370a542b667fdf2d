#include "app/Traducoes.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QString instalaTraducoesQt() {
    // "qt_pt_BR" gathers the catalogues of Qt's modules (qtbase and the others)
    auto* t = new QTranslator(QCoreApplication::instance());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!t->load(brasil, QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return QString();
    }
    QCoreApplication::installTranslator(t);
    return t->filePath();
}

} // namespace app

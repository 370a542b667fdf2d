/*
 * Tells a privileged user, at most once a day per database, that the database's schema version is
 * older than the program's. The day of the last notice is stored in an ini file under a key made
 * from a hash of the connect string.
 */
#include "app/AvisoAtualizacao.h"
#include "esquema/Esquema.h"
#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace app {

QString avisoDeAtualizacao(data::Connection& c, bool privilegiado, const QDate& hoje, const QString& memoria) {
    if (!privilegiado) return QString();
    int versao = 0;
    try {
        versao = esquema::versaoDoBanco(c);
    } catch (const data::DbError&) {
        return QString();  // a database user without the right to read it: nothing to tell
    }
    const int atual = esquema::versaoAtual();
    if (versao >= atual) return QString();
    const QString banco = c.connectString();
    // one key per database, whatever characters its name has
    const QString chave = QStringLiteral("atualizacao/") +
                          QString::fromLatin1(QCryptographicHash::hash(banco.toUtf8(), QCryptographicHash::Sha1).toHex());
    QSettings s(memoria, QSettings::IniFormat);
    // The stored ISO date equals today's only after a notice was already given today. On any other
    // day, or with no entry, the code writes today and returns the text, so a second call on the
    // same day returns empty.
    if (s.value(chave).toString() == hoje.toString(Qt::ISODate)) return QString();
    s.setValue(chave, hoje.toString(Qt::ISODate));
    s.sync();
    return QStringLiteral("O banco de dados %1 está na versão %2 e este programa usa a versão %3. Ele continua "
                          "funcionando, mas sem as proteções novas. Feche o programa em todas as estações e execute:\n"
                          "quelto-admin atualiza %1")
        .arg(banco)
        .arg(versao)
        .arg(atual);
}

QString memoriaDosAvisos() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tornive/avisos.ini");
}

} // namespace app

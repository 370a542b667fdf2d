/*
 * Keeps a process-wide map from index or constraint names to the messages shown when a duplicate
 * is refused. Keys are trimmed and upper-cased both when registered and when looked up, so case
 * and surrounding spaces never matter, and a mutex guards every access.
 */
#include "platform/data/Unicidade.h"
#include <QHash>
#include <QMutex>

namespace data {

namespace {
struct Registro {
    QMutex trava;
    QHash<QString, QString> mensagens;
};
Registro& registro() {
    static Registro r;
    return r;
}
} // namespace

void registraMensagemDeUnicidade(const QString& indice, const QString& mensagem) {
    Registro& r = registro();
    QMutexLocker l(&r.trava);
    if (mensagem.isEmpty()) r.mensagens.remove(indice.trimmed().toUpper());
    else r.mensagens.insert(indice.trimmed().toUpper(), mensagem);
}

QString mensagemDeUnicidade(const QStringList& nomes) {
    Registro& r = registro();
    QMutexLocker l(&r.trava);
    for (const QString& n : nomes) {
        const auto it = r.mensagens.constFind(n.trimmed().toUpper());
        if (it != r.mensagens.constEnd()) return *it;
    }
    return QString();
}

} // namespace data

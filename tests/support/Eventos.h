#pragma once
// Waiting for events of the database in tests: a marker event posted after the work
// under test is delivered after it, so the counts summed until the marker arrives are
// everything the work posted (or did not post).
#include "platform/data/Connection.h"
#include "platform/data/Events.h"
#include <QSignalSpy>

namespace testsupport {

// a generous bound for a delivery on a busy machine; the time itself is never asserted
constexpr int kEsperaEvento = 10000;

inline void postaEventos(data::Connection& c, const QStringList& nomes) {
    QString corpo;
    for (const QString& n : nomes) corpo += QStringLiteral("post_event '%1'; ").arg(n);
    c.executeImmediate(QStringLiteral("execute block as begin %1 end").arg(corpo));
}

// Sums per name the deliveries the spy (on EventListener::posted) has seen and waits
// for more until one carries `marca` (or the bound passes).
inline QHash<QString, quint32> somaAteMarca(QSignalSpy& spy, const QString& marca) {
    QHash<QString, quint32> soma;
    int lidos = 0;
    for (;;) {
        while (lidos < spy.size()) {
            const auto h = spy.at(lidos++).at(0).value<QHash<QString, quint32>>();
            for (auto it = h.begin(); it != h.end(); ++it) soma[it.key()] += it.value();
        }
        if (soma.contains(marca) || !spy.wait(kEsperaEvento)) return soma;
    }
}

} // namespace testsupport

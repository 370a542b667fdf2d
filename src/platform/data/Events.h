#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>

namespace data {

class Connection;
struct EventWire;

// Listens for named events of the database (POST_EVENT in a trigger or procedure,
// delivered by the engine when the posting transaction commits) on a connection's
// attachment. Nothing is polled: the client library calls back on a thread of its own,
// the call is handed to the thread that owns this object as a queued signal, and the
// interest is registered again there with the counts just received.
//
// listen() waits for the engine's first answer (the counts it holds) and counts from
// there: posts committed after listen() returned are reported, earlier ones are not.
class EventListener : public QObject {
    Q_OBJECT
public:
    explicit EventListener(Connection& c, QObject* parent = nullptr);
    ~EventListener() override;

    // Starts listening for these names (replacing any earlier set); an empty list stops.
    // Throws DbError when the database refuses.
    void listen(const QStringList& names);
    void stop();
    bool isListening() const;
    const QStringList& names() const { return names_; }

signals:
    // Listening stopped because the database refused to register the interest again
    // (the connection broke); `reason` is the engine's text.
    void lost(const QString& reason);
    // The names whose count rose since the previous delivery, with by how much (the
    // number of posts committed meanwhile).
    void posted(const QHash<QString, quint32>& counts);

private:
    friend struct EventWire;
    friend class Connection;
    void delivered(const QByteArray& result, quint64 generation);
    void arm(bool inicial);
    void recomeca(const QList<quint32>& counts);
    void cancel();

    QStringList names_;
    QByteArray block_;   // the names with the counts of the last delivery
    Connection* c_;      // null once the connection is gone
    EventWire* wire_ = nullptr;  // the callback of the current registration
    quint64 generation_ = 0;
};

// The event block of the client library: a version byte, then per name its length,
// the name and a 32-bit little-endian count. Exposed for tests.
QByteArray eventBlock(const QStringList& names, const QList<quint32>& counts = {});
QList<quint32> eventCounts(const QByteArray& block);

} // namespace data

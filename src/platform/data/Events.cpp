#include "platform/data/Events.h"
#include "platform/data/FbInternal.h"
#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace Firebird;

namespace data {

namespace {
constexpr char kEpbVersion1 = 1;

quint32 readCount(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
} // namespace

QByteArray eventBlock(const QStringList& names, const QList<quint32>& counts) {
    QByteArray b;
    b.append(kEpbVersion1);
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray n = names[i].toUtf8();
        if (n.isEmpty() || n.size() > 255) throw DbError(QStringLiteral("Nome de evento inválido: %1").arg(names[i]));
        b.append(char(n.size()));
        b.append(n);
        const quint32 c = i < counts.size() ? counts[i] : 0;
        for (int k = 0; k < 4; ++k) b.append(char((c >> (8 * k)) & 0xff));
    }
    return b;
}

QList<quint32> eventCounts(const QByteArray& block) {
    QList<quint32> out;
    int i = 1;
    while (i < block.size()) {
        const int len = static_cast<unsigned char>(block[i]);
        i += 1 + len;
        if (i + 4 > block.size()) break;
        out.append(readCount(block.constData() + i));
        i += 4;
    }
    return out;
}

// The callback the client library holds while an interest is registered. It runs on a
// thread of the library; all it does is hand a copy of the counts to the listener's
// thread. The listener detaches itself under the mutex before it goes away.
struct EventWire : IEventCallbackImpl<EventWire, ThrowStatusWrapper> {
    std::atomic<int> refs{1};
    std::mutex m;
    EventListener* target = nullptr;
    quint64 generation = 0;
    IEvents* events = nullptr;  // touched only by the listener's thread
    // the first answer of a registration, awaited by listen() itself
    bool inicial = false;
    bool chegou = false;
    QByteArray primeira;
    std::condition_variable cv;

    void addRef() override { ++refs; }
    int release() override {
        if (--refs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }
    void eventCallbackFunction(unsigned length, const ISC_UCHAR* bytes) override {
        if (length == 0 || !bytes) return;  // the attachment went away
        const QByteArray copy(reinterpret_cast<const char*>(bytes), int(length));
        std::lock_guard<std::mutex> g(m);
        if (inicial) {
            inicial = false;
            primeira = copy;
            chegou = true;
            cv.notify_all();
            return;
        }
        if (!target) return;
        EventListener* t = target;
        const quint64 gen = generation;
        QMetaObject::invokeMethod(t, [t, copy, gen] { t->delivered(copy, gen); }, Qt::QueuedConnection);
    }
};

EventListener::EventListener(Connection& c, QObject* parent) : QObject(parent), c_(&c) {
    c.impl()->listeners.append(this);
}

EventListener::~EventListener() {
    cancel();
    if (c_) c_->impl()->listeners.removeAll(this);
}

bool EventListener::isListening() const { return wire_ != nullptr; }

void EventListener::listen(const QStringList& names) {
    cancel();
    names_ = names;
    if (names.isEmpty()) return;
    block_ = eventBlock(names);
    // The engine answers a registration with zero counts at once, with the counts it
    // holds. That answer is awaited here, so that everything committed after listen()
    // returns is reported and nothing committed before it is.
    arm(true);
    EventWire* w = wire_;
    QByteArray inicio;
    {
        std::unique_lock<std::mutex> g(w->m);
        if (!w->cv.wait_for(g, std::chrono::seconds(30), [w] { return w->chegou; })) {
            g.unlock();
            cancel();
            throw DbError(QStringLiteral("O banco de dados não respondeu ao pedido de avisos."));
        }
        inicio = w->primeira;
    }
    recomeca(eventCounts(inicio));
}

void EventListener::stop() {
    cancel();
    names_.clear();
}

void EventListener::cancel() {
    EventWire* w = wire_;
    wire_ = nullptr;
    ++generation_;
    if (!w) return;
    {
        std::lock_guard<std::mutex> g(w->m);
        w->target = nullptr;
    }
    if (IEvents* e = w->events) {
        w->events = nullptr;
        try {
            Status st;
            e->cancel(&st);
        } catch (const FbException&) {
            e->release();  // already delivered or the attachment is gone
        }
    }
    w->release();
}

void EventListener::arm(bool inicial) {
    if (!c_ || !c_->isOpen()) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    auto* w = new EventWire;
    w->target = this;
    w->generation = generation_;
    w->inicial = inicial;
    wire_ = w;
    try {
        Status st;
        w->events = c_->impl()->attachment()->queEvents(&st, w, unsigned(block_.size()),
                                                        reinterpret_cast<const unsigned char*>(block_.constData()));
    } catch (const FbException& e) {
        cancel();
        rethrow(e);
    }
}

// The registration is spent: register again with the counts just received.
void EventListener::recomeca(const QList<quint32>& counts) {
    EventWire* spent = wire_;
    wire_ = nullptr;
    if (spent->events) {
        spent->events->release();
        spent->events = nullptr;
    }
    {
        std::lock_guard<std::mutex> g(spent->m);
        spent->target = nullptr;
    }
    spent->release();
    ++generation_;
    block_ = eventBlock(names_, counts);
    arm(false);
}

void EventListener::delivered(const QByteArray& result, quint64 generation) {
    if (generation != generation_ || !wire_) return;  // from a registration given up since
    const QList<quint32> before = eventCounts(block_);
    const QList<quint32> after = eventCounts(result);
    QHash<QString, quint32> risen;
    for (int i = 0; i < names_.size() && i < before.size() && i < after.size(); ++i)
        if (after[i] != before[i]) risen.insert(names_[i], after[i] - before[i]);
    try {
        recomeca(after);
    } catch (const DbError& e) {
        emit lost(e.text());
    }
    if (!risen.isEmpty()) emit posted(risen);
}

} // namespace data

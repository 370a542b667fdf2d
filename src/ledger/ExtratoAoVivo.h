#pragma once
#include "platform/data/Events.h"
#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <optional>

class QPushButton;

namespace data {
class Connection;
}

namespace ledger {

// Keeps a shown statement in step with what other workstations (and other windows of
// this program) commit. The database announces every changed row of an account with
// the account's event and the events of the row's month and day (db/20_avisos.sql);
// this listens to the account, its months and the days around today, and tells from
// which day the statement must be read again.
class ExtratoAoVivo : public QObject {
    Q_OBJECT
public:
    explicit ExtratoAoVivo(data::Connection& c, QObject* parent = nullptr);

    // Listens to the account `ban`/`age` whose first entry is dated `primeiro` (null when
    // it has none). Throws DbError when the database refuses.
    void acompanha(int ban, int age, const QDate& primeiro, const QDate& hoje = QDate::currentDate());
    void para();
    bool acompanhando() const { return ouvinte_.isListening(); }
    const data::EventListener& ouvinte() const { return ouvinte_; }
    // The window itself changed `linhas` rows of the account and read them again: as
    // many announcements that all came through this connection are its own and read
    // nothing again (another workstation's change always is read).
    void proprias(int linhas = 1) { proprias_ += quint32(linhas); }

    // The names listened to: the account, its changes through attachment `conexao`, its
    // months from `primeiro` (at most 20 years back) to three years after today, the
    // days from 62 before today to 31 after.
    static QStringList nomes(int ban, int age, const QDate& primeiro, const QDate& hoje, qint64 conexao);
    // From the counts of a delivery: nothing for this account (nullopt), the earliest
    // changed day, or a null date when the change lies outside what is listened to.
    static std::optional<QDate> desde(const QHash<QString, quint32>& contagens, int ban, int age,
                                      const QStringList& nomes);

signals:
    // Another workstation changed the account from `desde` on (a null date: anywhere).
    void mudou(const QDate& desde);
    // Listening stopped (the connection broke); the window shows what it has.
    void perdido(const QString& motivo);

private:
    void recebe(const QHash<QString, quint32>& contagens);

    data::EventListener ouvinte_;
    data::Connection& c_;
    int ban_ = 0, age_ = 0;
    qint64 conexao_ = -1;  // this connection's attachment number
    quint32 proprias_ = 0;
};

// For views that show figures computed at one moment (availabilities, the balance
// chart): when any of `nomes` is announced (another workstation changed what they
// show) `botao` is highlighted (property "destacado") until it is clicked; the view does
// not read again by itself. Calling it again replaces the names. A database that does
// not announce its changes, or refuses to listen, leaves the button as it is.
void destacaQuandoMudar(QPushButton* botao, data::Connection& c, const QStringList& nomes);
QString nomeDaConta(int ban, int age);

} // namespace ledger

/*
 * Turns a database's change announcements into the day from which a shown account statement must
 * be read again. ExtratoAoVivo owns one EventListener: acompanha builds the listened names with
 * nomes and starts it, and each delivery goes to recebe. recebe asks desde for the earliest
 * changed day, discounts the window's own changes counted in proprias_, and emits mudou for the
 * rest. The names encode their meaning in their length: the account name, then "_C<attachment>",
 * "_yyyyMM" or "_yyyyMMdd", which desde relies on to tell them apart. destacaQuandoMudar reuses
 * the same listener type only to highlight a button.
 */
#include "ledger/ExtratoAoVivo.h"
#include "platform/data/Connection.h"
#include <QMap>
#include <QPushButton>
#include <QStyle>

namespace ledger {

namespace {
QString conta(int ban, int age) { return nomeDaConta(ban, age); }

void destaca(QPushButton* b, bool sim) {
    // Leaves the font and style untouched when the button already has the requested state.
    if (b->property("destacado").toBool() == sim) return;
    b->setProperty("destacado", sim);
    QFont f = b->font();
    f.setBold(sim);
    b->setFont(f);
    b->setStyleSheet(sim ? QStringLiteral("color: #b00000;") : QString());
}
// The month suffix has six digits (yyyyMM), giving base+7 characters; the day suffix has eight
// (yyyyMMdd), giving base+9; desde tells the kinds apart by these lengths.
QString mes(const QString& base, const QDate& d) {
    return base + QStringLiteral("_%1").arg(d.year() * 100 + d.month());
}
QString dia(const QString& base, const QDate& d) {
    return base + QStringLiteral("_%1").arg(d.year() * 10000 + d.month() * 100 + d.day());
}
} // namespace

ExtratoAoVivo::ExtratoAoVivo(data::Connection& c, QObject* parent) : QObject(parent), ouvinte_(c), c_(c) {
    connect(&ouvinte_, &data::EventListener::posted, this, &ExtratoAoVivo::recebe);
    connect(&ouvinte_, &data::EventListener::lost, this, &ExtratoAoVivo::perdido);
}

QStringList ExtratoAoVivo::nomes(int ban, int age, const QDate& primeiro, const QDate& hoje, qint64 conexao) {
    const QString base = conta(ban, age);
    // The bare account event counts changed rows, and the "_C" event counts the same rows when
    // they came through attachment `conexao`.
    QStringList n{base, base + QStringLiteral("_C%1").arg(conexao)};
    QDate m = primeiro.isValid() ? primeiro : hoje;
    // Starts on the first of the account's first month, or of this month when `primeiro` is null,
    // but never earlier than the first of the month 20 years back.
    m = std::max(QDate(m.year(), m.month(), 1), QDate(hoje.year(), hoje.month(), 1).addYears(-20));
    for (const QDate fim = hoje.addYears(3); m <= fim; m = m.addMonths(1)) n << mes(base, m);
    for (QDate d = hoje.addDays(-62); d <= hoje.addDays(31); d = d.addDays(1)) n << dia(base, d);
    return n;
}

std::optional<QDate> ExtratoAoVivo::desde(const QHash<QString, quint32>& contagens, int ban, int age,
                                          const QStringList& nomes) {
    const QString base = conta(ban, age);
    const quint32 linhas = contagens.value(base);
    // Each changed row posts the bare account event, so a zero count means this delivery holds
    // nothing for the account.
    if (linhas == 0) return std::nullopt;
    // what each listened month and day says
    QMap<QDate, quint32> meses, dias;          // first of the month / the day -> posts
    QHash<QDate, quint32> diasDoMes;           // first of the month -> posts on listened days
    for (const QString& n : nomes) {
        // Month suffixes start with a digit after "_", so only the connection name has "_C" at
        // this position.
        if (n.mid(base.size(), 2) == QLatin1String("_C")) continue;  // who changed, not when
        if (n.size() == base.size() + 9) {
            const QDate d = QDate::fromString(n.right(8), QStringLiteral("yyyyMMdd"));
            const QDate m(d.year(), d.month(), 1);
            if (const quint32 k = contagens.value(n)) {
                dias[d] += k;
                diasDoMes[m] += k;
            }
        } else if (n.size() == base.size() + 7) {
            if (const quint32 k = contagens.value(n))
                meses[QDate::fromString(n.right(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"))] += k;
        }
    }
    quint32 nosMeses = 0;
    QDate cedo;
    for (auto it = meses.begin(); it != meses.end(); ++it) {
        nosMeses += it.value();
        // every post of the month fell on a day listened to: the days say exactly where
        const bool diasBastam = diasDoMes.value(it.key()) == it.value();
        const QDate d = diasBastam ? dias.lowerBound(it.key()).key() : it.key();
        if (!cedo.isValid() || d < cedo) cedo = d;
    }
    // a changed row posts its account once and its month once or twice (a moved date):
    // fewer month posts than rows means a change outside the months listened to
    if (nosMeses < linhas) return QDate();
    return cedo;
}

void ExtratoAoVivo::acompanha(int ban, int age, const QDate& primeiro, const QDate& hoje) {
    ban_ = ban;
    age_ = age;
    proprias_ = 0;
    // The attachment number is queried once and then kept for later calls on the same connection.
    if (conexao_ < 0) conexao_ = c_.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
    ouvinte_.listen(nomes(ban, age, primeiro, hoje, conexao_));
}

void ExtratoAoVivo::para() {
    ouvinte_.stop();
    proprias_ = 0;
}

void ExtratoAoVivo::recebe(const QHash<QString, quint32>& contagens) {
    const std::optional<QDate> d = desde(contagens, ban_, age_, ouvinte_.names());
    if (!d) return;
    const QString base = conta(ban_, age_);
    const quint32 linhas = contagens.value(base);
    const quint32 daqui = contagens.value(base + QStringLiteral("_C%1").arg(conexao_));
    // Only a delivery whose every post came through this connection, and that is no larger than
    // the own rows still expected, is skipped. Example: with proprias_ at 3, two own rows leave 1,
    // and nothing is emitted.
    if (linhas == daqui && linhas <= proprias_) {  // this window's own, already read again
        proprias_ -= linhas;
        return;
    }
    // Any other delivery clears the own-change credit, so a stale count cannot later hide another
    // workstation's change.
    proprias_ = 0;
    emit mudou(*d);
}

QString nomeDaConta(int ban, int age) { return QStringLiteral("EXTRATO_%1_%2").arg(ban).arg(age); }

void destacaQuandoMudar(QPushButton* botao, data::Connection& c, const QStringList& nomes) {
    // Finds the listener left by an earlier call, so a repeated call only replaces the names
    // instead of stacking listeners and connections.
    auto* ouvinte = botao->findChild<data::EventListener*>(QStringLiteral("ouvinteRecalcula"), Qt::FindDirectChildrenOnly);
    if (!ouvinte) {
        ouvinte = new data::EventListener(c, botao);
        ouvinte->setObjectName(QStringLiteral("ouvinteRecalcula"));
        QObject::connect(ouvinte, &data::EventListener::posted, botao, [botao] { destaca(botao, true); });
        QObject::connect(botao, &QPushButton::clicked, botao, [botao] { destaca(botao, false); });
    }
    // A DbError from listen is swallowed and the button keeps its current state.
    try {
        ouvinte->listen(nomes);
    } catch (const data::DbError&) {
        // without announcements the view works as before: read again on request
    }
}

} // namespace ledger

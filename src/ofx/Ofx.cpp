/*
 * Reads an OFX file through libofx's callbacks into an Arquivo, then judges and completes it. le
 * hands one Leitura to the three callbacks. Accounts are registered by libofx's account id, and
 * statements and transactions attach to the account with that id; one with an unknown id only sets
 * a flag. After the parse, julga turns what arrived and the return code into the file's error
 * text. Each account then gets a balance date from its transactions when DTASOF was absent, and
 * its identities from identifica.
 */
#include "ofx/Ofx.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTimeZone>
#include <cmath>
#include <libofx/libofx.h>

namespace ofx {

namespace {

// libofx hands texts over as UTF-8 (it converts a 1252 or ISO-8859-1 file itself); a
// file that lies about its charset still reads, as Latin-1
QString texto(const char* s) {
    const QByteArray b(s);
    // A stateless decoder judges each text on its own, and hasError tells whether the bytes were
    // valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = utf8(b);
    if (!utf8.hasError()) return r;
    return QString::fromLatin1(b);
}

// State shared by the callbacks through libofx's void pointer; it lives on le's stack for the
// whole parse.
struct Leitura {
    Arquivo arquivo;
    std::time_t inicio = 0;   // when the reading began
    QHash<QString, int> indice;  // libofx's account_id -> position in contas
    bool semConta = false;        // a transaction or statement of an account never announced

    // The account announced with this id, or nullptr. The pointer points into contas and holds
    // only until another account is pushed.
    Conta* conta(const char* id) {
        auto it = indice.find(QString::fromLatin1(id));
        if (it == indice.end()) return nullptr;
        return &arquivo.contas[size_t(it.value())];
    }
};

int aoLerConta(const OfxAccountData d, void* p) {
    auto* l = static_cast<Leitura*>(p);
    const QString id = QString::fromLatin1(d.account_id);
    // A repeated announcement of an account keeps the first one's data.
    if (l->indice.contains(id)) return 0;
    Conta c;
    if (d.bank_id_valid) c.banco = texto(d.bank_id).trimmed();
    if (d.branch_id_valid) c.agencia = texto(d.branch_id).trimmed();
    if (d.account_number_valid) c.numero = texto(d.account_number).trimmed();
    l->indice.insert(id, int(l->arquivo.contas.size()));
    l->arquivo.contas.push_back(c);
    return 0;
}

int aoLerExtrato(const OfxStatementData d, void* p) {
    auto* l = static_cast<Leitura*>(p);
    Conta* c = l->conta(d.account_id);
    if (!c) {
        l->semConta = true;
        return 0;
    }
    c->temExtrato = true;
    // A missing or non-finite ledger balance leaves temSaldo false, which julga reports.
    c->temSaldo = d.ledger_balance_valid && std::isfinite(d.ledger_balance);
    if (c->temSaldo) c->saldo = centavos(d.ledger_balance);
    // Without a valid date, dataSaldo stays invalid here, and le fills it afterwards from the
    // transactions.
    if (d.ledger_balance_date_valid) c->dataSaldo = diaDoBanco(d.ledger_balance_date);
    return 0;
}

int aoLerTransacao(const OfxTransactionData d, void* p) {
    auto* l = static_cast<Leitura*>(p);
    Conta* c = l->conta(d.account_id);
    if (!c) {
        l->semConta = true;
        return 0;
    }
    Transacao t;
    // the reader turns a date it cannot parse ("ontem") into the current time and calls it
    // valid: a posting date at the very moment of reading is such a date
    t.temData = d.date_posted_valid && !(d.date_posted >= l->inicio - 1 && d.date_posted <= std::time(nullptr) + 1);
    if (t.temData) t.data = diaDoBanco(d.date_posted);
    t.temValor = d.amount_valid && std::isfinite(d.amount);
    if (t.temValor) t.centavos = centavos(d.amount);
    if (d.fi_id_valid) t.fitid = texto(d.fi_id).trimmed();
    if (d.check_number_valid) t.numero = texto(d.check_number).trimmed();
    if (d.memo_valid) t.memo = texto(d.memo).trimmed();
    if (d.name_valid) t.nome = texto(d.name).trimmed();
    c->transacoes.push_back(t);
    return 0;
}

// the reader's own messages go nowhere: the operator gets ours
void silencia() {
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
}

// The first failure found decides the message, in this order: no account (where rc tells an
// unreadable file from an empty one), a movement of an unknown account, an account without its
// statement or balance, and a transaction without a date or amount. An empty result means the file
// is whole.
QString julga(const Leitura& l, int rc) {
    const Arquivo& a = l.arquivo;
    const QString nome = QFileInfo(a.caminho).fileName();
    if (a.contas.empty())
        return rc < 0 ? QStringLiteral("%1 não é um extrato OFX que se possa ler.").arg(nome)
                      : QStringLiteral("%1 não traz nenhuma conta.").arg(nome);
    if (l.semConta) return QStringLiteral("%1 está danificado: há movimento de uma conta não identificada.").arg(nome);
    for (const Conta& c : a.contas) {
        if (!c.temExtrato || !c.temSaldo)
            return QStringLiteral("%1 está incompleto ou danificado: falta o saldo final (LEDGERBAL) da %2.")
                .arg(nome, c.descricao());
        for (const Transacao& t : c.transacoes)
            if (!t.temData || !t.temValor || !t.data.isValid())
                return QStringLiteral("%1 está danificado: um lançamento da %2 não tem data ou valor.")
                    .arg(nome, c.descricao());
    }
    return QString();
}

} // namespace

QString Conta::descricao() const {
    return QStringLiteral("conta %1 (banco %2, agência %3)")
        .arg(numero.isEmpty() ? QStringLiteral("?") : numero, banco.isEmpty() ? QStringLiteral("?") : banco,
             agencia.isEmpty() ? QStringLiteral("?") : agencia);
}

int Arquivo::transacoes() const {
    int n = 0;
    for (const Conta& c : contas) n += int(c.transacoes.size());
    return n;
}

// llround rounds to the nearest cent with halves away from zero, so an amount delivered as
// 0.30000000000000004 still gives 30.
std::int64_t centavos(double valor) { return std::llround(valor * 100.0); }

QDate diaDoBanco(std::time_t instante) {
    // The zone is built once; where the system lacks data for it, a fixed UTC-3 offset is used
    // instead.
    static const QTimeZone zona = [] {
        const QTimeZone z(QByteArrayLiteral("America/Sao_Paulo"));
        return z.isValid() ? z : QTimeZone(-3 * 3600);
    }();
    return QDateTime::fromSecsSinceEpoch(qint64(instante), zona).date();
}

Arquivo le(const QString& caminho) {
    Leitura l;
    l.arquivo.caminho = caminho;
    const QFileInfo fi(caminho);
    // A missing or unreadable file returns with its error and no accounts, before libofx is
    // called.
    if (!fi.isFile() || !fi.isReadable()) {
        l.arquivo.erro = QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho);
        return l.arquivo;
    }
    silencia();
    // Taken before the parse, so aoLerTransacao can recognise a date that the reader replaced with
    // the current time.
    l.inicio = std::time(nullptr);
    LibofxContextPtr ctx = libofx_get_new_context();
    ofx_set_account_cb(ctx, aoLerConta, &l);
    ofx_set_statement_cb(ctx, aoLerExtrato, &l);
    ofx_set_transaction_cb(ctx, aoLerTransacao, &l);
    const int rc = libofx_proc_file(ctx, QFile::encodeName(fi.absoluteFilePath()).constData(), AUTODETECT);
    libofx_free_context(ctx);
    l.arquivo.erro = julga(l, rc);
    // The balance date falls back to the latest valid posting day. Identities are filled even when
    // the file carries an error.
    for (Conta& c : l.arquivo.contas) {
        if (!c.dataSaldo.isValid())
            for (const Transacao& t : c.transacoes)
                if (t.data.isValid() && (!c.dataSaldo.isValid() || t.data > c.dataSaldo)) c.dataSaldo = t.data;
        identifica(c);
    }
    return l.arquivo;
}

namespace {

// An identity fit for the table's key (plain ASCII, at most 100 characters, so that
// the key fits the index of any page size): a longer or accented FITID becomes its digest.
QString guardavel(const QString& id) {
    // An ASCII identity of up to 100 printable characters stays as it is. A longer one, or one
    // with a character such as ç, becomes '#' followed by the 40 hex digits of its SHA-1.
    bool simples = id.size() <= 100;
    for (QChar ch : id) simples = simples && ch.unicode() >= 0x20 && ch.unicode() < 0x7F;
    if (simples) return id;
    return QLatin1Char('#') + QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

void identifica(Conta& conta) {
    // vistas counts each base in order of appearance within this account only, so the second equal
    // base gets "#2". A transaction without FITID gets the base "~", then its day as yyyyMMdd, its
    // signed cents and the first 16 hex digits of its text's SHA-1.
    QHash<QString, int> vistas;
    for (Transacao& t : conta.transacoes) {
        QString base;
        if (!t.fitid.isEmpty()) {
            base = guardavel(t.fitid);
        } else {
            const QByteArray resumo =
                QCryptographicHash::hash(t.texto().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
            base = QStringLiteral("~%1|%2|%3")
                       .arg(t.data.toString(QStringLiteral("yyyyMMdd")))
                       .arg(t.centavos)
                       .arg(QString::fromLatin1(resumo));
        }
        const int n = ++vistas[base];
        t.identidade = n == 1 ? base : base + QStringLiteral("#%1").arg(n);
    }
}

// Runs of whitespace collapse to one space before the cut, and a space the cut leaves at the end
// is trimmed.
QString historico(const Transacao& t, int largura) {
    return t.texto().simplified().left(largura).trimmed();
}

} // namespace ofx

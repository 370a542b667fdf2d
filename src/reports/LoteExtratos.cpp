/*
 * Runs the statement batch over many accounts. contasAtivas loads the active accounts in selector
 * order. selecionaContas keeps those in the range and, when mailing, those with a usable address.
 * executaLote then walks them in turn. For each account it asks the Acompanhamento hooks, takes a
 * file name unique within the batch from one NomesDoLote, and calls processa, which prepares the
 * statement, writes the PDF and optionally mails it. ResumoLote gathers each outcome and turns
 * them into the closing summary.
 */
#include "reports/LoteExtratos.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "reports/EMailExtrato.h"
#include "reports/ExtratoContas.h"
#include "reports/Selecao.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace reports {

// Format C shows no branch, so 0 goes in its place.
QString entradaFormatoC(int banco, const QString& nomeBanAge, int codReduz) {
    return textoConta(FormatoConta::C, codReduz, nomeBanAge, banco, 0);
}

std::vector<ContaLote> contasAtivas(data::Connection& c) {
    std::vector<ContaLote> r;
    // Same order as the selectors, bank then name.
    data::Query q(c, QStringLiteral("SELECT * FROM Agencias Where CC_ATIVA='S' Order By COD_BANCO,Nome_BanAge"));
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.asInt(QStringLiteral("COD_CTREDUZ")), q.asInt(QStringLiteral("COD_BANCO")),
                     q.asInt(QStringLiteral("COD_AGENCIA")), q.asString(QStringLiteral("NOME_BANAGE")),
                     q.asString(QStringLiteral("NOME")), q.value(QStringLiteral("EMAIL"))});
    return r;
}

// Both bounds are inclusive and the comparison is ordinal; if inicial sorts after final, no entry
// is in range.
bool naFaixa(const QString& entrada, const QString& inicial, const QString& final) {
    return QString::compare(inicial, entrada, Qt::CaseSensitive) <= 0 &&
           QString::compare(entrada, final, Qt::CaseSensitive) <= 0;
}

bool emailAceito(const QVariant& email) {
    if (email.isNull()) return false;
    const QString e = email.toString();
    return e.size() >= 5 && e.contains(QLatin1Char('@')) && e.contains(QLatin1Char('.'));
}

// Each reserved or control character becomes "_" on its own: " Centro/Sul " turns into
// "Centro_Sul" after the yyyymmdd date.
QString nomeArquivoExtrato(const QDate& dataFinal, const QString& nomeAgencia) {
    QString nome = nomeAgencia.trimmed();
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    for (QChar& ch : nome)
        if (proibidos.contains(ch) || ch.unicode() < 32 || ch.unicode() == 127) ch = QLatin1Char('_');
    return QStringLiteral("Extrato_") + formato::formatDate(QStringLiteral("yyyymmdd"), dataFinal) + nome +
           QStringLiteral(".pdf");
}

// The lower-case form is checked and stored, so "Centro" and "CENTRO" collide. chop(4) drops
// ".pdf" before the code suffix, and the suffixed name is recorded too.
QString NomesDoLote::para(const QDate& dataFinal, const ContaLote& conta) {
    QString nome = nomeArquivoExtrato(dataFinal, conta.nome);
    if (usados_.contains(nome.toLower())) {
        nome.chop(4);
        nome += QLatin1Char('_') + formato::zeros(conta.codReduz, 4) + QStringLiteral(".pdf");
    }
    usados_.insert(nome.toLower());
    return nome;
}

// Only the row NUMERO1=1 counts; with none, every text and setting keeps its default. The lambda
// reads from q, so configuracaoEmail uses it while the query is still open.
TextosEmpresa leTextosEmpresa(data::Connection& c) {
    data::Query q(c, QStringLiteral("SELECT * FROM Parametros Where NUMERO1=1"));
    q.open();
    TextosEmpresa t;
    if (q.eof()) return t;
    t.corpo = q.asString(QStringLiteral("EMAIL_TEXTO"));
    t.rodape = q.asString(QStringLiteral("RODAPE_EXTR"));
    t.mail = configuracaoEmail([&](const QString& col) { return q.value(col); });
    return t;
}

// Each outcome is counted over contas only; accounts in semEmail were never processed and fall
// under none of the three.
int ResumoLote::enviados() const {
    return int(std::count_if(contas.begin(), contas.end(), [](const auto& p) { return p.desfecho == Desfecho::Enviado; }));
}
int ResumoLote::gravados() const {
    return int(std::count_if(contas.begin(), contas.end(), [](const auto& p) { return p.desfecho == Desfecho::Gravado; }));
}
int ResumoLote::falharam() const {
    return int(std::count_if(contas.begin(), contas.end(), [](const auto& p) { return p.desfecho == Desfecho::Falhou; }));
}

QString ResumoLote::textoSemEmail() const {
    if (semEmail.empty()) return QString();
    QString t = QStringLiteral("Sem e-mail válido (nem PDF nem e-mail): %1").arg(semEmail.size());
    for (const ContaLote& c : semEmail) t += QStringLiteral("\n%1").arg(c.nomeBanAge);
    return t;
}

// The text runs in this order: counts, each failure, the accounts without e-mail, the
// cancellation, and then "none selected". With 12 processed of 40 selected, the cancellation line
// ends "as outras 28".
QString ResumoLote::texto() const {
    QString t = enviaEmail ? QStringLiteral("Enviados: %1. Falharam: %2").arg(enviados()).arg(falharam())
                           : QStringLiteral("Gravados: %1. Falharam: %2").arg(gravados()).arg(falharam());
    for (const ContaProcessada& p : contas)
        if (p.desfecho == Desfecho::Falhou) t += QStringLiteral("\n%1: %2").arg(p.conta.nomeBanAge, p.motivo);
    if (!semEmail.empty()) t += QLatin1Char('\n') + textoSemEmail();
    if (cancelado)
        t += QStringLiteral("\nCancelado depois de %1 de %2 contas; as outras %3 não foram processadas.")
                 .arg(contas.size())
                 .arg(selecionadas)
                 .arg(selecionadas - int(contas.size()));
    if (selecionadas == 0 && semEmail.empty()) t += QStringLiteral("\nNenhuma conta selecionada.");
    return t;
}

// Accounts out of range are dropped silently. Without e-mail, the address is never checked.
// semEmail may be null, and then accounts without an address are simply dropped.
std::vector<ContaLote> selecionaContas(const std::vector<ContaLote>& ativas,
                                       const std::function<bool(const ContaLote&)>& naFaixa, bool enviaEmail,
                                       std::vector<ContaLote>* semEmail) {
    std::vector<ContaLote> r;
    for (const ContaLote& c : ativas) {
        if (!naFaixa(c)) continue;
        if (enviaEmail && !emailAceito(c.email)) {
            if (semEmail) semEmail->push_back(c);
            continue;
        }
        r.push_back(c);
    }
    return r;
}

QString linhaStatus(int i, int n, const ContaLote& conta) {
    return QStringLiteral("Processando: conta %1 de %2 — %3").arg(i).arg(n).arg(conta.nomeBanAge);
}

// A sent account shows only the file name, a written one the full path. Falhou, and any value the
// switch does not return for, reaches the failure line.
QString linhaConta(const ContaProcessada& p) {
    const QString quem = formato::zeros(p.conta.codReduz, 4) + QLatin1Char(' ') + p.conta.nomeBanAge;
    switch (p.desfecho) {
    case Desfecho::Enviado:
        return QStringLiteral("%1: enviado para %2 (%3)").arg(quem, p.conta.email.toString(), QFileInfo(p.arquivo).fileName());
    case Desfecho::Gravado: return QStringLiteral("%1: gravado em %2").arg(quem, p.arquivo);
    case Desfecho::Falhou: break;
    }
    return QStringLiteral("%1: falhou: %2").arg(quem, p.motivo);
}

namespace {

// r starts as Falhou. Only DbError and ReportError are turned into a reason here; any other
// exception leaves processa and executaLote.
ContaProcessada processa(data::Connection& c, const ContaLote& conta, const QString& arquivo,
                         const PedidoLote& pedido, const net::MailSender& sender) {
    ContaProcessada r{conta, Desfecho::Falhou, QString(), QString()};
    try {
        report::PrepareOptions po;
        po.printDate = pedido.dataImpressao;
        po.variables.insert(kRodape, pedido.rodape);
        const report::Prepared p = prepararExtratoConta(c, {conta.banco, conta.agencia}, pedido.dti, pedido.dtf, po);
        report::exportPdf(p, arquivo, {}, QStringLiteral("EXTRATO"));
    } catch (const data::DbError& e) {
        r.motivo = e.text().simplified();
        return r;
    } catch (const report::ReportError& e) {
        r.motivo = e.text().simplified();
        return r;
    }
    // Set only after the export returned, so a failed preparation or export leaves arquivo empty.
    r.arquivo = arquivo;
    if (!pedido.enviaEmail) {
        r.desfecho = Desfecho::Gravado;
        return r;
    }
    // the PDF is written: an e-mail that does not go out fails the account, whatever the reason
    const net::MailResult m =
        sender.send(mensagemExtrato(conta.email.toString(), pedido.dtf, conta.nome, pedido.corpo, arquivo));
    if (m.ok()) {
        r.desfecho = Desfecho::Enviado;
    } else {
        // A failure before sending gets the avisoConexao text instead of the server's.
        r.motivo = (m.failedBeforeSending() ? avisoConexao(m) : m.text).simplified();
    }
    return r;
}

} // namespace

ResumoLote executaLote(data::Connection& c, const std::vector<ContaLote>& contas, const PedidoLote& pedido,
                       const Acompanhamento& acompanha) {
    ResumoLote resumo;
    resumo.enviaEmail = pedido.enviaEmail;
    resumo.selecionadas = int(contas.size());
    // One sender and one NomesDoLote serve the whole call, so names are unique within this batch
    // only.
    const net::MailSender sender(pedido.mail, pedido.timeouts);
    NomesDoLote nomes;
    const QDir pasta(pedido.pasta);
    const int n = int(contas.size());
    for (int i = 0; i < n; ++i) {
        // Cancellation is asked only between accounts; the current account always finishes, and
        // contas holds exactly those done.
        if (acompanha.cancelar && acompanha.cancelar()) {
            resumo.cancelado = true;
            break;
        }
        const ContaLote& conta = contas[size_t(i)];
        if (acompanha.inicio) acompanha.inicio(i + 1, n, conta);
        resumo.contas.push_back(processa(c, conta, pasta.filePath(nomes.para(pedido.dtf, conta)), pedido, sender));
        if (acompanha.fim) acompanha.fim(resumo.contas.back());
    }
    return resumo;
}

} // namespace reports

#pragma once
// The PDF batch of the statements by accounts: one PDF per active account of a range
// in the history folder and, when asked, each PDF e-mailed to the account's own
// address. It says where it is, can be stopped between accounts, and ends with an
// account of what was sent and what was not.
#include "platform/data/Connection.h"
#include "platform/net/MailSender.h"
#include <QDate>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace reports {

// One active account as the batch uses it.
struct ContaLote {
    int codReduz = 0;
    int banco = 0;
    int agencia = 0;
    QString nomeBanAge;  // the account's name (NOME_BANAGE)
    QString nome;        // the branch name (NOME): subject and file name
    QVariant email;      // EMAIL as stored (may be NULL)
};

// "0341-ITAU CENTRO (0007)": the entry of the account selectors of the statement by
// accounts (bank and reduced code in 4 digits).
QString entradaFormatoC(int banco, const QString& nomeBanAge, int codReduz);
inline QString entradaFormatoC(const ContaLote& c) { return entradaFormatoC(c.banco, c.nomeBanAge, c.codReduz); }

// The active accounts in the order of the selectors (bank, then name).
std::vector<ContaLote> contasAtivas(data::Connection& c);

// Whether `entrada` lies between the texts of the first and the last selector,
// compared character by character (ordinal, case-sensitive).
bool naFaixa(const QString& entrada, const QString& inicial, const QString& final);

// An EMAIL the batch can send to: not NULL, at least 5 characters, an "@" and a "." somewhere.
bool emailAceito(const QVariant& email);

// "Extrato_20190310Centro.pdf": the end date as yyyymmdd and the branch name without
// outer blanks; characters a file name cannot hold become "_".
QString nomeArquivoExtrato(const QDate& dataFinal, const QString& nomeAgencia);

// The file names of one batch: a name an earlier account of the same batch already
// took gets the account's reduced code ("Extrato_20190310Centro_0007.pdf").
class NomesDoLote {
public:
    QString para(const QDate& dataFinal, const ContaLote& conta);

private:
    QSet<QString> usados_;  // lower case: names differing only in case are one file on some disks
};

// What the company record gives the batch: body and footer texts and the mail settings.
struct TextosEmpresa {
    QString corpo;   // EMAIL_TEXTO (NULL -> empty)
    QString rodape;  // RODAPE_EXTR (NULL -> empty)
    net::MailSettings mail;
};
TextosEmpresa leTextosEmpresa(data::Connection& c);

struct PedidoLote {
    QDate dti, dtf;
    QString pasta;  // the history folder, where the PDFs go
    bool enviaEmail = false;
    QString corpo, rodape;
    net::MailSettings mail;
    net::MailTimeouts timeouts;
    QDate dataImpressao = QDate::currentDate();
};

enum class Desfecho { Enviado, Gravado, Falhou };

struct ContaProcessada {
    ContaLote conta;
    Desfecho desfecho = Desfecho::Falhou;
    QString arquivo;  // the PDF written (full path), empty when none
    QString motivo;   // why it failed
};

struct ResumoLote {
    bool enviaEmail = false;
    int selecionadas = 0;                 // accounts the batch was to process
    std::vector<ContaProcessada> contas;  // those processed, in order
    std::vector<ContaLote> semEmail;      // in the range, but without an address the batch can use
    bool cancelado = false;

    int enviados() const;
    int gravados() const;
    int falharam() const;
    // every selected account went out: none failed, none lacked an address, not cancelled
    bool tudoCerto() const { return !cancelado && falharam() == 0 && semEmail.empty(); }
    // "Enviados: 38. Falharam: 2" (or "Gravados: ..."), then each failed account with
    // its reason, the accounts left without e-mail, and how far a cancelled batch got.
    QString texto() const;
    // "Sem e-mail válido (nem PDF nem e-mail): 2" and those accounts, one a line; empty when none
    QString textoSemEmail() const;
};

// The accounts of the range a batch processes: those `naFaixa` takes and, with
// e-mail, that have a usable address (the others go to *semEmail).
std::vector<ContaLote> selecionaContas(const std::vector<ContaLote>& ativas,
                                       const std::function<bool(const ContaLote&)>& naFaixa, bool enviaEmail,
                                       std::vector<ContaLote>* semEmail);

// "Processando: conta 3 de 40 — ITAU CENTRO"
QString linhaStatus(int i, int n, const ContaLote& conta);
// One line per processed account: sent, written or failed and why.
QString linhaConta(const ContaProcessada& p);

struct Acompanhamento {
    std::function<void(int i, int n, const ContaLote&)> inicio;  // before account i (1-based) of n
    std::function<void(const ContaProcessada&)> fim;             // after each account
    std::function<bool()> cancelar;                              // asked before each account
};

// Writes (and sends) the statement of each account in turn. A failure of one account
// (its rows, its file, its e-mail) is recorded and the batch goes on with the next.
ResumoLote executaLote(data::Connection& c, const std::vector<ContaLote>& contas, const PedidoLote& pedido,
                       const Acompanhamento& acompanha = {});

} // namespace reports

#pragma once
#include "platform/data/Money.h"
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace data {
class Connection;
class Dataset;
class DbError;
class Field;
}

namespace ledger {

// An entry written by Movimentacao::grava (imported, generated): open, or settled on
// `dtBaixa`; document number 0 takes the next free one of the account and day.
struct NovoLancamento {
    QDate data;
    int tpdocum = 0;
    QString historico;
    QString tipoDc;  // "D" or "C"
    data::Money valor;
    int documento = 0;
    QDate dtBaixa;
};

// A stored entry to settle on a date (a null date reopens it).
struct Baixa {
    int sequencia = 0;
    QDate data;
};

// The statement's writes and the rules every entry passes through, whoever writes it:
// the grid, the entry dialog, the transfer, the balance difference, an import. Holds the
// statement query (FDQuery) and the working state the window and its dialogs share.
//
// Every write is one unit of work with the recalculation of the balances it changes
// (the entry, its mirror, the recalculations): it commits whole or not at all. When it
// fails nothing is stored, a row being typed stays as typed, and the DbError says what
// happened in plain Portuguese (another workstation, a lock that was not released).
class Movimentacao : public QObject {
    Q_OBJECT
public:
    explicit Movimentacao(data::Connection& conexao, QObject* parent = nullptr);

    data::Connection& conexao;
    // The statement of the working account: its posts and deletes run through the rules
    // below, each in one unit of work with its recalculation. The owner sets its SQL.
    data::Dataset* FDQuery;

    // --- working state (the account, and what a new row starts with)
    int CCC = 0, CBan = 0, CAge = 0;
    QDate CDta;
    int CTDc = 0;
    QString CHis;
    QString CDC = QStringLiteral("D");
    data::Money CVal;
    bool Inserindo = false;

    // --- what the view does after a write (the window sets them; without a window the
    // query is simply read again)
    // reads again the rows from a date on (and the stored row at `linha`); positions on
    // the working date unless told to stay
    std::function<void(const QDate& desde, int linha, bool posicionar)> releDesde;
    // reads the working account's statement again
    std::function<void()> pesquisa;

    // --- the account: its codes from the reduced code; false when there is none
    bool defineConta(int ctreduz);
    bool contaSemLancamentos() const;

    // --- writes, each one unit of work
    // The opening row of the working account (1 January of this year, the first type
    // named like a deposit or balance), with its balances.
    void criaSaldoInicial();
    // The statement's current row (stored, or being typed: then it is stored too) mirrored
    // into account `destino` on the side `tipoDc`, both accounts recalculated.
    void transfere(int destino, const QString& tipoDc);
    // Every balance of the working account, from its opening balance (F5).
    void recalculaTudo();
    // New entries of account `ctreduz` and settlements of its stored ones, with one
    // recalculation from the day before the earliest date they touch; `tambem` runs in
    // the same unit (the caller's own records of what was written). Returns the new
    // rows' SEQUENCIA in the order given.
    std::vector<int> grava(int ctreduz, const std::vector<NovoLancamento>& novos, const std::vector<Baixa>& baixas = {},
                           const std::function<void()>& tambem = {});

    // Runs `trabalho` as one unit of work on the connection (retried when another
    // workstation's change of the same rows meets it); its failure in plain words.
    void unidade(const std::function<void()>& trabalho);
    // A failed write told in the user's words: another workstation's change, a lock wait
    // that ran out; other failures as they are.
    static data::DbError emPalavrasSimples(const data::DbError& e);
    static QString msgConflito();
    static QString msgEsperaEsgotada();

    // --- rules of the statement query
    void FDQueryBeforeInsert(data::Dataset& ds);
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryAfterEdit(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    void FDQueryBeforeDelete(data::Dataset& ds);
    void FDQueryAfterDelete(data::Dataset& ds);
    void FDQueryCOD_TPDOCUMChange(data::Field& f);
    void FDQueryHISTORICOChange(data::Field& f);
    void FDQueryDATAChange(data::Field& f);
    void FDQueryVALORSetText(data::Field& f, const QString& texto);

    // the five columns only the writers of the statement fill: read-only unless opened here
    void protegeColunas(bool protegidas, const QStringList& quais = colunasProtegidas());
    static QStringList colunasProtegidas();
    // the pending row's problem, or empty when there is none
    QString motivoIncompleto() const;

private:
    void ligaCampos();
    void documentoDoDia();
    // the dataset's write of a row and the recalculation it needs, in one unit
    void gravaComSaldos(data::Dataset& ds, const std::function<void()>& grava);
    void espelha(int origem, int destino, const QString& tipoDc);
    void rele(const QDate& desde, int linha, bool posicionar);

    QDate dataAntiga_;  // the row's date when its edit began
    QDate excluidaData_;
    int excluidaBan_ = 0, excluidaAge_ = 0;
    bool documentoDigitado_ = false;
    bool proprio_ = false;  // the rules themselves are assigning
    struct Espelho {
        int destino = 0;
        QString tipoDc;
    };
    std::optional<Espelho> espelho_;  // a transfer posting its source row
};

} // namespace ledger

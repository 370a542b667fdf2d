/*
 * Drives editing of one account's statement (EXTRATO) through the dataset FDQuery. The constructor
 * wires the dataset's hooks, and every write the dataset makes passes through gravaComSaldos,
 * which stores the row and recalculates balances in one unit retried by the connection. grava,
 * transfere/espelha and criaSaldoInicial insert rows directly with kInsere inside such units. The
 * C* fields carry the values of the current row into the next inserted one, and proprio_ and
 * documentoDigitado_ tell the code's own field assignments from what the user typed, so that the
 * day's document number is filled only while the user has not set one.
 */
#include "ledger/Movimentacao.h"
#include "ledger/ExtratoRegras.h"
#include "ledger/Saldos.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include <QHash>
#include <QScopeGuard>

namespace ledger {

namespace {

const QString kData = QStringLiteral("DATA");

// TP_DOCUM's description and side of a document type (empty when there is none)
std::pair<QString, QString> tipoDocumento(data::Connection& c, int codigo) {
    data::Query t(c, QStringLiteral("select DESCRICAO, TIPO_DC from TP_DOCUM where COD_TPDOCUM = :Cod"));
    t.setParam(QStringLiteral("Cod"), codigo);
    t.open();
    if (t.eof()) return {};
    return {t.asString(QStringLiteral("DESCRICAO")), t.asString(QStringLiteral("TIPO_DC"))};
}

struct Conta {
    int banco = 0, agencia = 0;
};
Conta contaDe(data::Connection& c, int ctreduz) {
    data::Query a(c, QStringLiteral("SELECT COD_BANCO, COD_AGENCIA FROM Agencias Where COD_CTREDUZ = :CRed"));
    a.setParam(QStringLiteral("CRed"), ctreduz);
    a.open();
    // Thrown inside the unit before any insert, so the work stops before anything is written.
    if (a.eof()) throw data::DbError(QStringLiteral("A conta %1 não existe mais. Nada foi gravado.").arg(ctreduz));
    return {a.asInt(QStringLiteral("COD_BANCO")), a.asInt(QStringLiteral("COD_AGENCIA"))};
}

// Joins the missing items in Portuguese: ["a conta", "o valor", "o histórico"] gives "a conta, o
// valor e o histórico". The list must not be empty because of f.last().
QString listaFaltas(const QStringList& f) {
    QString falta = f.last();
    if (f.size() > 1) falta = QStringList(f.mid(0, f.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") + falta;
    return falta;
}

// Inserts with SEQUENCIA 0, identification 0 and both balances 0, and returns the stored
// SEQUENCIA. Every caller recalculates balances afterwards within the same unit.
const QString kInsere = QStringLiteral(
    "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, IDENTIFICACAO, "
    "HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA) "
    "values (0, :Dta, :Doc, :CRed, :Ban, :Age, :TDc, 0, :His, :DC, :Val, 0, 0, :Bx, :DtB) returning SEQUENCIA");

} // namespace

// writeUnit hands the dataset's own write to gravaComSaldos, so edits and deletes typed in the
// grid get the same recalculation and retry as direct writes.
Movimentacao::Movimentacao(data::Connection& c, QObject* parent) : QObject(parent), conexao(c) {
    FDQuery = new data::Dataset(&c, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->setUpdateTable(QStringLiteral("EXTRATO"));
    FDQuery->beforeInsert = [this](data::Dataset& ds) { FDQueryBeforeInsert(ds); };
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->afterEdit = [this](data::Dataset& ds) { FDQueryAfterEdit(ds); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->whyRefused = [this](const data::Dataset&) { return motivoIncompleto(); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    FDQuery->beforeDelete = [this](data::Dataset& ds) { FDQueryBeforeDelete(ds); };
    FDQuery->afterDelete = [this](data::Dataset& ds) { FDQueryAfterDelete(ds); };
    FDQuery->afterOpen = [this](data::Dataset&) { ligaCampos(); };
    FDQuery->writeUnit = [this](data::Dataset& ds, const std::function<void()>& grava) { gravaComSaldos(ds, grava); };
}

// ---------------------------------------------------------------- units of work

QString Movimentacao::msgConflito() {
    return QStringLiteral("Outra estação alterou esta conta ao mesmo tempo. Nada foi gravado; confirme de novo.");
}

QString Movimentacao::msgEsperaEsgotada() {
    return QStringLiteral("Outra estação está gravando nesta conta e não a liberou a tempo. "
                          "Nada foi gravado; confirme de novo em instantes.");
}

data::DbError Movimentacao::emPalavrasSimples(const data::DbError& e) {
    return data::inPlainWords(e, msgConflito(), msgEsperaEsgotada());
}

void Movimentacao::unidade(const std::function<void()>& trabalho) {
    try {
        // Any DbError that leaves the retried work is rethrown as the plain conflict or wait
        // message built by emPalavrasSimples.
        conexao.retrying(trabalho);
    } catch (const data::DbError& e) {
        throw emPalavrasSimples(e);
    }
}

void Movimentacao::gravaComSaldos(data::Dataset& ds, const std::function<void()>& grava) {
    // A write made while not editing is a delete, which uses the date and account saved by
    // FDQueryBeforeDelete.
    const bool excluindo = !ds.isEditing();
    unidade([&] {
        grava();
        if (excluindo) {
            CalculaSaldos(conexao, excluidaBan_, excluidaAge_, excluidaData_.addDays(-1));
            return;
        }
        // an entry moved to a later date leaves the days in between to recalculate too
        const QDate desde = recalculaDesde(dataAntiga_, ds[kData].asDate());
        CalculaSaldos(conexao, ds[QStringLiteral("COD_BANCO")].asInt(), ds[QStringLiteral("COD_AGENCIA")].asInt(), desde);
        // espelho_ is set only while transfere posts a pending row, so the mirror commits together
        // with that row.
        if (espelho_) espelha(ds[QStringLiteral("SEQUENCIA")].asInt(), espelho_->destino, espelho_->tipoDc);
    });
}

bool Movimentacao::defineConta(int ctreduz) {
    data::Query a(conexao, QStringLiteral("SELECT * FROM Agencias Where COD_CTREDUZ = :CRed"));
    a.setParam(QStringLiteral("CRed"), ctreduz);
    a.open();
    // CCC takes the new code even when the account is not found and false is returned.
    CCC = ctreduz;
    if (a.eof()) return false;
    CBan = a.asInt(QStringLiteral("COD_BANCO"));
    CAge = a.asInt(QStringLiteral("COD_AGENCIA"));
    return true;
}

bool Movimentacao::contaSemLancamentos() const {
    return conexao
        .scalar(QStringLiteral("select first 1 SEQUENCIA from EXTRATO where COD_CTREDUZ = :CRed"),
                {{QStringLiteral("CRed"), CCC}})
        .isNull();
}

void Movimentacao::criaSaldoInicial() {
    data::Query t(conexao, QStringLiteral(
        " select * from TP_DOCUM Where ((upper(DESCRICAO) like '%APL%')     or (upper(DESCRICAO) like '%JUR%')"
        "     or (upper(DESCRICAO) like '%SAL%')     or (upper(DESCRICAO) like '%DEP%')) order By DESCRICAO"));
    t.open();
    // Takes the first matching type in description order; when none matches, CTDc keeps its
    // previous value.
    if (!t.eof()) CTDc = t.asInt(QStringLiteral("COD_TPDOCUM"));
    t.close();
    const QDate inicio = inicioDoAno(QDate::currentDate());
    unidade([&] {
        // another workstation may have opened the account first
        if (!contaSemLancamentos()) return;
        conexao.scalar(kInsere, {{QStringLiteral("Dta"), inicio},
                                 {QStringLiteral("Doc"), proximoDocumento(conexao, CCC, inicio)},
                                 {QStringLiteral("CRed"), CCC},
                                 {QStringLiteral("Ban"), CBan},
                                 {QStringLiteral("Age"), CAge},
                                 {QStringLiteral("TDc"), CTDc},
                                 {QStringLiteral("His"), QStringLiteral("SALDO INICIAL")},
                                 {QStringLiteral("DC"), QStringLiteral("C")},
                                 {QStringLiteral("Val"), QVariant::fromValue(data::Money())},
                                 {QStringLiteral("Bx"), QStringLiteral("S")},
                                 {QStringLiteral("DtB"), inicio}});
        // the row carries the account's opening balance, as every later row will
        CalculaSaldos(conexao, CBan, CAge, inicio.addDays(-1));
    });
}

void Movimentacao::recalculaTudo() {
    unidade([&] { CalculaSaldosTotal(conexao, CBan, CAge); });
}

void Movimentacao::transfere(int destino, const QString& tipoDc) {
    data::Dataset& q = *FDQuery;
    if (!q.isActive()) return;
    if (q.isEditing()) {
        // the row being typed, its mirror and both recalculations commit together
        espelho_ = Espelho{destino, tipoDc};
        // The guard clears espelho_ even when postPending throws, so a later ordinary post does
        // not mirror.
        auto fim = qScopeGuard([this] { espelho_.reset(); });
        q.postPending();
        return;
    }
    // A stored row is mirrored on its own, in a unit of its own.
    if (q.isEmpty()) return;
    const int origem = q[QStringLiteral("SEQUENCIA")].asInt();
    unidade([&] { espelha(origem, destino, tipoDc); });
}

// inside a unit: the stored entry `origem` copied into account `destino`, recalculated
void Movimentacao::espelha(int origem, int destino, const QString& tipoDc) {
    const Conta conta = contaDe(conexao, destino);
    data::Query o(conexao, QStringLiteral("SELECT * FROM Extrato Where SEQUENCIA = :Seq"));
    o.setParam(QStringLiteral("Seq"), origem);
    o.open();
    if (o.eof())
        throw data::DbError(QStringLiteral("O lançamento a transferir não existe mais (foi excluído em outra estação?). "
                                           "Nada foi gravado."));
    const QDate dia = o.asDate(kData);
    // the source's number, unless the receiving account already uses numbers that day
    const QVariant maior = conexao.scalar(
        QStringLiteral("select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ = :CRed and Data = :Dta"),
        {{QStringLiteral("CRed"), destino}, {QStringLiteral("Dta"), dia}});
    conexao.scalar(kInsere, {{QStringLiteral("Dta"), dia},
                             {QStringLiteral("Doc"), maior.isNull() ? o.value(QStringLiteral("DOCUMENTO"))
                                                                    : QVariant(documentoSeguinte(maior))},
                             {QStringLiteral("CRed"), destino},
                             {QStringLiteral("Ban"), conta.banco},
                             {QStringLiteral("Age"), conta.agencia},
                             {QStringLiteral("TDc"), o.value(QStringLiteral("COD_TPDOCUM"))},
                             {QStringLiteral("His"), o.asString(QStringLiteral("HISTORICO"))},
                             {QStringLiteral("DC"), tipoDc},
                             {QStringLiteral("Val"), o.value(QStringLiteral("VALOR"))},
                             {QStringLiteral("Bx"), QStringLiteral("N")},
                             {QStringLiteral("DtB"), QVariant()}});
    o.close();
    // Recalculates the receiving account from the day before the mirrored entry.
    CalculaSaldos(conexao, conta.banco, conta.agencia, dia.addDays(-1));
}

std::vector<int> Movimentacao::grava(int ctreduz, const std::vector<NovoLancamento>& novos,
                                     const std::vector<Baixa>& baixas, const std::function<void()>& tambem) {
    for (const NovoLancamento& n : novos) {
        // Every entry is checked before any unit starts, so an incomplete one writes nothing. A
        // missing date is reported as "a data" only when nothing else is missing.
        const QStringList f = faltas({ctreduz, n.tpdocum, true, n.historico, n.tipoDc});
        if (!n.data.isValid() || !f.isEmpty())
            throw data::DbError(QStringLiteral("O lançamento \"%1\" de %2 está incompleto: falta %3. Nada foi gravado.")
                                    .arg(n.historico, formato::date(n.data),
                                         f.isEmpty() ? QStringLiteral("a data") : listaFaltas(f)));
    }
    std::vector<int> sequencias;
    unidade([&] {
        // Cleared at the start of the work so that a rerun of the unit does not append duplicate
        // sequences.
        sequencias.clear();
        const Conta conta = contaDe(conexao, ctreduz);
        QDate desde;
        auto cedo = [&desde](const QDate& d) {
            if (d.isValid() && (!desde.isValid() || d < desde)) desde = d;
        };
        QHash<QDate, int> ultimo;  // highest document number per day, these entries included
        for (const NovoLancamento& n : novos) {
            auto it = ultimo.find(n.data);
            // Seeds the day with its current highest number. Example: with 4 already stored,
            // unnumbered entries get 5 and 6; a typed 10 raises the counter, so the next
            // unnumbered one gets 11.
            if (it == ultimo.end()) it = ultimo.insert(n.data, proximoDocumento(conexao, ctreduz, n.data) - 1);
            int doc = n.documento;
            if (doc <= 0) doc = ++it.value();
            else it.value() = std::max(it.value(), doc);
            const bool baixado = n.dtBaixa.isValid();
            sequencias.push_back(conexao
                                     .scalar(kInsere, {{QStringLiteral("Dta"), n.data},
                                                       {QStringLiteral("Doc"), doc},
                                                       {QStringLiteral("CRed"), ctreduz},
                                                       {QStringLiteral("Ban"), conta.banco},
                                                       {QStringLiteral("Age"), conta.agencia},
                                                       {QStringLiteral("TDc"), n.tpdocum},
                                                       {QStringLiteral("His"), n.historico},
                                                       {QStringLiteral("DC"), n.tipoDc},
                                                       {QStringLiteral("Val"), QVariant::fromValue(n.valor)},
                                                       {QStringLiteral("Bx"), baixado ? QStringLiteral("S") : QStringLiteral("N")},
                                                       {QStringLiteral("DtB"), baixado ? QVariant(n.dtBaixa) : QVariant()}})
                                     .toInt());
            cedo(n.data);
        }
        for (const Baixa& b : baixas) {
            // RETURNING DATA yields null when no row has this sequence in this account.
            const QVariant dia = conexao.scalar(
                QStringLiteral("update EXTRATO set BAIXADO = :Bx, DT_BAIXA = :DtB "
                               "where SEQUENCIA = :Seq and COD_CTREDUZ = :CRed returning DATA"),
                {{QStringLiteral("Bx"), b.data.isValid() ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("DtB"), b.data.isValid() ? QVariant(b.data) : QVariant()},
                 {QStringLiteral("Seq"), b.sequencia},
                 {QStringLiteral("CRed"), ctreduz}});
            if (dia.isNull())
                throw data::DbError(QStringLiteral("O lançamento %1 não existe mais nesta conta (foi excluído em outra "
                                                   "estação?). Nada foi gravado.").arg(b.sequencia));
            cedo(dia.toDate());
        }
        // The caller's extra work runs in the same unit, before the recalculation.
        if (tambem) tambem();
        // One recalculation from the day before the earliest inserted or settled date covers every
        // change of the batch.
        if (desde.isValid()) CalculaSaldos(conexao, conta.banco, conta.agencia, desde.addDays(-1));
    });
    return sequencias;
}

void Movimentacao::rele(const QDate& desde, int linha, bool posicionar) {
    // Falls back to a plain refresh when no releDesde handler is set.
    if (releDesde) releDesde(desde, linha, posicionar);
    else if (FDQuery->isActive()) FDQuery->refresh();
}

// ---------------------------------------------------------------- rules of the statement query

void Movimentacao::FDQueryBeforeInsert(data::Dataset& ds) {
    // Copies the current row as defaults for the new one; with an empty dataset the previous C*
    // values stay.
    if (ds.isEmpty()) return;
    CDta = ds[kData].asDate();
    CCC = ds[QStringLiteral("COD_CTREDUZ")].asInt();
    CBan = ds[QStringLiteral("COD_BANCO")].asInt();
    CAge = ds[QStringLiteral("COD_AGENCIA")].asInt();
    CTDc = ds[QStringLiteral("COD_TPDOCUM")].asInt();
    CHis = ds[QStringLiteral("HISTORICO")].asString();
    CDC = ds[QStringLiteral("TIPO_DC")].asString();
}

void Movimentacao::FDQueryAfterInsert(data::Dataset& ds) {
    Inserindo = true;
    dataAntiga_ = QDate();
    protegeColunas(false);
    // proprio_ keeps the DATA and DOCUMENTO change handlers from treating these assignments as
    // typing.
    proprio_ = true;
    ds[QStringLiteral("SEQUENCIA")].setValue(0);
    ds[kData].setValue(CDta);
    ds[QStringLiteral("COD_CTREDUZ")].setValue(CCC);
    ds[QStringLiteral("COD_BANCO")].setValue(CBan);
    ds[QStringLiteral("COD_AGENCIA")].setValue(CAge);
    ds[QStringLiteral("COD_TPDOCUM")].setValue(CTDc);
    // Placeholder number, replaced right after by documentoDoDia when the row has a date.
    ds[QStringLiteral("DOCUMENTO")].setValue(1);
    ds[QStringLiteral("IDENTIFICACAO")].setValue(0);
    ds[QStringLiteral("HISTORICO")].setValue(CHis);
    ds[QStringLiteral("TIPO_DC")].setValue(CDC);
    ds[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
    ds[QStringLiteral("SALDO_PREV")].setValue(QVariant::fromValue(data::Money()));
    ds[QStringLiteral("SALDO_REAL")].setValue(QVariant::fromValue(data::Money()));
    proprio_ = false;
    documentoDigitado_ = false;
    documentoDoDia();
    protegeColunas(true);
}

// the next free number of the row's account and day, unless the user typed one
void Movimentacao::documentoDoDia() {
    data::Dataset& ds = *FDQuery;
    // Only an inserted row with a date and a number the user has not typed gets the next free
    // number.
    if (documentoDigitado_ || ds.state() != data::DsState::Insert || ds[kData].isNull()) return;
    proprio_ = true;
    ds[QStringLiteral("DOCUMENTO")].setValue(
        proximoDocumento(conexao, ds[QStringLiteral("COD_CTREDUZ")].asInt(), ds[kData].asDate()));
    proprio_ = false;
}

void Movimentacao::FDQueryDATAChange(data::Field&) {
    if (!proprio_) documentoDoDia();
}

// The date before editing, used by recalculaDesde when the row is posted.
void Movimentacao::FDQueryAfterEdit(data::Dataset& ds) { dataAntiga_ = ds[kData].asDate(); }

void Movimentacao::FDQueryCOD_TPDOCUMChange(data::Field& f) {
    // Clearing HISTORICO during an insert fires FDQueryHISTORICOChange, which fills in the new
    // type's description and side.
    if (Inserindo) f.dataset()[QStringLiteral("HISTORICO")].setValue(QString());
}

void Movimentacao::FDQueryHISTORICOChange(data::Field& f) {
    if (!f.asString().isEmpty()) return;
    data::Dataset& ds = f.dataset();
    const auto [descricao, lado] = tipoDocumento(conexao, ds[QStringLiteral("COD_TPDOCUM")].asInt());
    if (!descricao.isEmpty()) f.setValue(descricao);
    if (!lado.isEmpty()) ds[QStringLiteral("TIPO_DC")].setValue(lado);
}

void Movimentacao::FDQueryVALORSetText(data::Field& f, const QString& texto) {
    // Example: typed "1.234,56" becomes "1234,56" before parsing; blank text clears the field, and
    // a parse error is thrown with its message.
    const QString t = valorDigitado(texto).trimmed();
    if (t.isEmpty()) {
        f.clear();
        return;
    }
    QString erro;
    const auto v = data::Money::parse(t, &erro);
    if (!v) throw data::DbError(erro);
    f.setValue(QVariant::fromValue(*v));
}

void Movimentacao::FDQueryBeforePost(data::Dataset& ds) {
    if (ds[QStringLiteral("HISTORICO")].asString().isEmpty()) {
        const QString descricao = tipoDocumento(conexao, ds[QStringLiteral("COD_TPDOCUM")].asInt()).first;
        if (!descricao.isEmpty()) ds[QStringLiteral("HISTORICO")].setValue(descricao);
    }
    // When the row is still incomplete, its values are kept in the C* fields and the post is
    // aborted; whyRefused reports the same message.
    if (!motivoIncompleto().isEmpty()) {
        CDC = ds[QStringLiteral("TIPO_DC")].asString();
        CDta = ds[kData].asDate();
        CTDc = ds[QStringLiteral("COD_TPDOCUM")].asInt();
        CVal = ds[QStringLiteral("VALOR")].asMoney();
        CHis = ds[QStringLiteral("HISTORICO")].asString();
        throw data::Abort();
    }
}

// the row and its balances are stored (gravaComSaldos): the view reads them again
void Movimentacao::FDQueryAfterPost(data::Dataset& ds) {
    Inserindo = false;
    CDta = ds[kData].asDate();
    // Example: an entry moved from day 10 to day 5 gives day 4, so the reread starts at day 5.
    const QDate desde = recalculaDesde(dataAntiga_, CDta);
    dataAntiga_ = QDate();
    rele(desde.addDays(1), ds.recNo(), true);
}

void Movimentacao::FDQueryBeforeDelete(data::Dataset& ds) {
    excluidaData_ = ds[kData].asDate();
    excluidaBan_ = ds[QStringLiteral("COD_BANCO")].asInt();
    excluidaAge_ = ds[QStringLiteral("COD_AGENCIA")].asInt();
}

void Movimentacao::FDQueryAfterDelete(data::Dataset& ds) {
    Inserindo = false;
    // Deleting the account's last entry creates the opening balance row again.
    if (ds.isEmpty() && contaSemLancamentos()) {
        criaSaldoInicial();
        if (pesquisa) pesquisa();
        else ds.refresh();
    } else {
        rele(excluidaData_, -1, false);
    }
}

// The rules that hang on single fields; the fields exist once the query has opened.
void Movimentacao::ligaCampos() {
    data::Dataset& q = *FDQuery;
    q[QStringLiteral("COD_TPDOCUM")].onChange = [this](data::Field& f) { FDQueryCOD_TPDOCUMChange(f); };
    q[QStringLiteral("HISTORICO")].onChange = [this](data::Field& f) { FDQueryHISTORICOChange(f); };
    q[kData].onChange = [this](data::Field& f) { FDQueryDATAChange(f); };
    q[QStringLiteral("DOCUMENTO")].onChange = [this](data::Field&) {
        if (!proprio_) documentoDigitado_ = true;
    };
    q[QStringLiteral("VALOR")].onSetText = [this](data::Field& f, const QString& t) { FDQueryVALORSetText(f, t); };
    q[QStringLiteral("COD_TPDOCUM")].displayFormat = QStringLiteral("0000");
    // Columns stay editable only while an insert is in progress.
    if (!Inserindo || !q.isEditing()) protegeColunas(true);
}

QStringList Movimentacao::colunasProtegidas() {
    return {QStringLiteral("SEQUENCIA"), QStringLiteral("BAIXADO"), QStringLiteral("DT_BAIXA"),
            QStringLiteral("SALDO_PREV"), QStringLiteral("SALDO_REAL")};
}

void Movimentacao::protegeColunas(bool protegidas, const QStringList& quais) {
    // Names with no matching field are skipped.
    for (const QString& n : quais)
        if (data::Field* f = FDQuery->findField(n)) f->readOnly = protegidas;
}

QString Movimentacao::motivoIncompleto() const {
    // Returns no reason when the dataset is closed or not being edited.
    if (!FDQuery->isActive() || !FDQuery->isEditing()) return QString();
    const data::Dataset& q = *FDQuery;
    const QStringList f = faltas({q[QStringLiteral("COD_CTREDUZ")].asInt(), q[QStringLiteral("COD_TPDOCUM")].asInt(),
                                  !q[QStringLiteral("VALOR")].isNull(), q[QStringLiteral("HISTORICO")].asString(),
                                  q[QStringLiteral("TIPO_DC")].asString()});
    if (f.isEmpty()) return QString();
    return QStringLiteral("O lançamento de %1, documento %2, está incompleto: falta %3.\n"
                          "Complete-o ou cancele-o (Esc) antes de sair.")
        .arg(formato::date(q[kData].asDate()), q[QStringLiteral("DOCUMENTO")].asString(), listaFaltas(f));
}

} // namespace ledger

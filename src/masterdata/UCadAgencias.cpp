/*
 * Runs the account register window over AGENCIAS. The grid's dataset carries lookup columns from
 * the bank and yes/no lists. Its hooks fill defaults on insert, rebuild NOME_BANCO and NOME_BANAGE
 * and settle the reduced code before each post, and refuse a change of key or a delete while
 * EXTRATO holds entries. BBuscaClick reopens the list in the order chosen in GOrd and attaches the
 * COD_BANCO validation. FormShow then numbers the rows that lack a reduced code. The key read at
 * afterEdit is shared with the pre-post check, and each insert clears it.
 */
#include "masterdata/UCadAgencias.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "platform/data/Unicidade.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {
// Field names shared by the hooks and helpers below.
const QString kReduz = QStringLiteral("COD_CTREDUZ");
const QString kBanco = QStringLiteral("COD_BANCO");
const QString kAgencia = QStringLiteral("COD_AGENCIA");
const QString kNome = QStringLiteral("NOME");
const QString kNomeBanco = QStringLiteral("NOME_BANCO");
const QString kNomeBanAge = QStringLiteral("NOME_BANAGE");
const QString kAtiva = QStringLiteral("CC_ATIVA");

// the orders of GOrd, in its item order
struct Ordem {
    const char* item;
    const char* sufixo;
};
// Each item pairs the combo text with the ORDER BY that is appended to the list's SQL.
constexpr std::array<Ordem, 4> kOrdens{{{"C.Reduzido", " Order by Cod_CtReduz"},
                                        {"Ban/Age", " Order by Cod_Banco,Cod_Agencia"},
                                        {"Ban/Reduz", " Order By Cod_Banco,Cod_CtReduz"},
                                        {"Ban/Nome", " Order By Cod_Banco,NOME_BANAGE"}}};
// Index into kOrdens selected when the window opens (Ban/Nome), so accounts come grouped by bank
// and sorted by display name.
constexpr int kOrdemInicial = 3;

// Value stored in NOME_BANAGE: the trimmed bank name, a hyphen, then the trimmed account name. For
// example, "ALFA " and " Centro" give "ALFA-Centro".
QString nomeBanAge(const data::Dataset& ds) {
    return ds[kNomeBanco].asString().trimmed() + QLatin1Char('-') + ds[kNome].asString().trimmed();
}
} // namespace

QString TFCadAgencias::msgReduzidoUsado() {
    return QStringLiteral("Este código reduzido já pertence a outra conta; nada foi gravado.");
}
QString TFCadAgencias::msgMovimento() { return QStringLiteral("Existe movimentação neste Banco/Agência/Conta."); }

// NOME_BANCO holds 15 characters: "Banco não encontrado" does not fit.
QString TFCadAgencias::bancoAusente() { return QStringLiteral("Banco ausente"); }

TFCadAgencias::TFCadAgencias(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Agências/Contas")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadAgencias"));
    // two workstations numbering a new account at the same instant (db/07_unicos.sql)
    data::registraMensagemDeUnicidade(QStringLiteral("UX_AGENCIAS_CTREDUZ"), msgReduzidoUsado());

    FDBancos = new data::Dataset(&conexao, this);
    FDBancos->setObjectName(QStringLiteral("FDBancos"));
    FDBancos->readOnly = true;
    FDBancos->setSql(QStringLiteral("SELECT * FROM Bancos\nOrder By Cod_Banco"));
    FDSimNao = new data::Dataset(&conexao, this);
    FDSimNao->setObjectName(QStringLiteral("FDSimNao"));
    FDSimNao->readOnly = true;
    FDSimNao->setSql(QStringLiteral("SELECT * FROM Z_SimNao\nOrder By DESCRICAO"));
    // Both lists are opened before FDQuery, so its Banco_Nome and Ativa lookup fields have rows to
    // resolve against.
    FDBancos->open();
    FDSimNao->open();

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // Banco_Nome shows Bancos.NOME for the row's COD_BANCO in 15 characters, and Ativa shows the
    // Z_SimNao description for CC_ATIVA in 3.
    FDQuery->addLookupField(QStringLiteral("Banco_Nome"), kBanco, FDBancos, kBanco, kNome, 15);
    FDQuery->addLookupField(QStringLiteral("Ativa"), kAtiva, FDSimNao, QStringLiteral("TIPO_SN"),
                            QStringLiteral("DESCRICAO"), 3);
    // Clearing the read key marks the row as new, so the pre-post check on a moved bank or branch
    // does not apply to it.
    FDQuery->afterInsert = [this](data::Dataset& ds) {
        bancoLido_ = agenciaLida_ = QVariant();
        FDQueryAfterInsert(ds);
    };
    // the key as read, before the edit changes it: a move to another bank is judged against it
    FDQuery->afterEdit = [this](data::Dataset& ds) {
        bancoLido_ = ds[kBanco].value();
        agenciaLida_ = ds[kAgencia].value();
    };
    // FDQueryBeforePost may abort on a moved key or replace the reduced code. Only after it are
    // the name and branch demanded, and a throw from either stops the post.
    FDQuery->beforePost = [this](data::Dataset& ds) {
        FDQueryBeforePost(ds);
        exigeNomeEAgencia(ds);
    };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    FDQuery->beforeDelete = [this](data::Dataset& ds) { FDQueryBeforeDelete(ds); };

    LOrdem = new QLabel(QStringLiteral("Ordem "), this);
    GOrd = new QComboBox(this);
    GOrd->setObjectName(QStringLiteral("GOrd"));
    for (const Ordem& o : kOrdens) GOrd->addItem(QString::fromUtf8(o.item));
    GOrd->setCurrentIndex(kOrdemInicial);
    BBusca = new QPushButton(QStringLiteral("&Busca"), this);
    BBusca->setObjectName(QStringLiteral("BBusca"));
    barra()->addWidget(LOrdem);
    barra()->addWidget(GOrd);
    barra()->addWidget(BBusca);
    barra()->addStretch(1);
    connect(BBusca, &QPushButton::clicked, this, widgets::guarded([this] { BBuscaClick(); }));
    // A change of order reloads the list at once, the same as pressing Busca.
    connect(GOrd, &QComboBox::currentIndexChanged, this, widgets::guarded([this] { BBuscaClick(); }));

    const QString dinheiro = QStringLiteral("###,###,##0.00");
    // Grid columns in order. The first five (Reduz through Ativa) are the ones
    // DBGrid1DrawColumnCell tints by CC_ATIVA.
    setDataset(FDQuery, {{kReduz, QStringLiteral("Reduz"), 4, QStringLiteral("0000"), true},
                         {QStringLiteral("Banco_Nome"), QStringLiteral("Banco_Nome"), 15},
                         {kAgencia, QStringLiteral("Agên"), 4, QStringLiteral("0000")},
                         {kNome, QStringLiteral("Nome da Agência/Conta"), 20},
                         {QStringLiteral("Ativa"), QStringLiteral("Ativa"), 6},
                         {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 15},
                         {QStringLiteral("NUMCONTACORR"), QStringLiteral("Num.C.Corrente"), 15},
                         {QStringLiteral("SALDO_INICIAL"), QStringLiteral("Saldo Inicial"), 12, dinheiro},
                         {QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), 30}});
    DBGrid1->cellColors = [this](int row, const data::Field& f, bool selected) {
        return DBGrid1DrawColumnCell(row, f, selected);
    };
    resize(900, 460);
}

// The list is loaded first, because numeraSemReduzido scans the rows FDQuery holds.
void TFCadAgencias::FormShow() {
    BBuscaClick();
    numeraSemReduzido();
}

void TFCadAgencias::BBuscaClick() {
    data::Dataset& q = *FDQuery;
    // Remembers the current reduced code so the cursor can return to the same account after the
    // reopen. It is null when the list is closed or empty, and then no locate is tried.
    const QVariant atual = q.isActive() && !q.isEmpty() ? q[kReduz].value() : QVariant();
    // The clamp keeps a -1 index from an empty combo, or any other out-of-range index, inside
    // kOrdens.
    const int i = std::clamp(GOrd->currentIndex(), 0, int(kOrdens.size()) - 1);
    // Rows with COD_BANCO 0 or less are left out of the list.
    q.setSql(QStringLiteral("select * from Agencias Where Cod_Banco>0") + QString::fromUtf8(kOrdens[size_t(i)].sufixo));
    q.open();
    // The display format and validation are attached right after each open. COD_BANCO then shows
    // four digits, so 7 appears as 0007.
    data::Field& banco = q[kBanco];
    banco.displayFormat = QStringLiteral("0000");
    banco.onValidate = [this](data::Field& f, const QVariant& v) { FDQueryCOD_BANCOValidate(f, v); };
    if (!atual.isNull()) q.locate(kReduz, atual);
}

QVariant TFCadAgencias::nomeDoBanco(const QVariant& codigo) const {
    data::Query q(conexao_, QStringLiteral("select Nome from Bancos Where COD_BANCO=:Ban"));
    q.setParam(QStringLiteral("Ban"), codigo);
    q.open();
    return q.eof() ? QVariant() : q.value(QStringLiteral("NOME"));
}

int TFCadAgencias::proximoReduzido() const {
    // Reads the maximum across the whole table, including rows the list hides because COD_BANCO is
    // not above 0. For example, a maximum of 12 gives 13.
    const QVariant max = conexao_.scalar(QStringLiteral("select MAX(COD_CTREDUZ) from Agencias"));
    // codes start at 1; a table holding only 0 or less starts there too
    return max.isNull() || max.toInt() < 1 ? 1 : max.toInt() + 1;
}

// Rejects a null, zero or negative code, or one missing from Bancos, by throwing data::Abort.
// Otherwise it copies the bank's name into NOME_BANCO when that name is not null.
void TFCadAgencias::FDQueryCOD_BANCOValidate(data::Field& campo, const QVariant& valor) {
    if (valor.isNull() || valor.toLongLong() <= 0) throw data::Abort();
    data::Query q(conexao_, QStringLiteral("select Nome from Bancos Where COD_BANCO=:Ban"));
    q.setParam(QStringLiteral("Ban"), valor);
    q.open();
    if (q.eof()) throw data::Abort();
    if (!q.isNull(QStringLiteral("NOME"))) campo.dataset()[kNomeBanco].setValue(q.value(QStringLiteral("NOME")));
}

void TFCadAgencias::FDQueryAfterInsert(data::Dataset& ds) {
    // The code comes from the table's maximum at insert time. The post checks it again, because
    // another workstation may take it first.
    ds[kReduz].setValue(proximoReduzido());
    ds[kBanco].setValue(1);
    // no bank 1: the row keeps only its reduced code; the post fills the rest
    if (!data::sameValue(ds[kBanco].value(), 1)) return;
    // Blank names, branch 0, a zero opening balance and active 'S' are only starting values.
    // Branch 0 must still be changed before the post, since exigeNomeEAgencia refuses it.
    ds[kNomeBanAge].setValue(QString());
    ds[kAgencia].setValue(0);
    for (const QString& campo : {kNome, QStringLiteral("CIDADE"), QStringLiteral("NUMCONTACORR")})
        ds[campo].setValue(QString());
    ds[QStringLiteral("SALDO_INICIAL")].setValue(QVariant::fromValue(data::Money()));
    ds[kAtiva].setValue(QStringLiteral("S"));
}

// An account without a name or branch would sort first and become every selector's
// default: refused with the field's message, after the rules above had their say.
void TFCadAgencias::exigeNomeEAgencia(const data::Dataset& ds) {
    const data::Field& nome = ds[kNome];
    if (nome.asString().trimmed().isEmpty())
        throw data::DbError(QStringLiteral("O campo %1 precisa de um valor.").arg(nome.displayLabel));
    const data::Field& agencia = ds[kAgencia];
    if (agencia.isNull())
        throw data::DbError(QStringLiteral("O campo %1 precisa de um valor.").arg(agencia.displayLabel));
    // Null and zero get different texts. A branch left at 0 from the insert defaults gets the
    // "maior que zero" message.
    if (agencia.asInt() <= 0)
        throw data::DbError(QStringLiteral("O campo %1 precisa de um valor maior que zero.").arg(agencia.displayLabel));
}

void TFCadAgencias::FDQueryBeforePost(data::Dataset& ds) {
    {
        // NOME_BANCO is read from Bancos on every post, so a renamed bank's name is taken up. A
        // missing bank or a null name leaves the stored value.
        data::Query q(conexao_, QStringLiteral("select first 1 * from Bancos Where COD_BANCO=:Codigo"));
        q.setParam(QStringLiteral("Codigo"), ds[kBanco].value());
        q.open();
        if (!q.eof() && !q.isNull(kNome)) ds[kNomeBanco].setValue(q.value(kNome));
    }
    // NOME_BANAGE is rebuilt after the bank name has been refreshed.
    ds[kNomeBanAge].setValue(nomeBanAge(ds));

    // Counters and balances left null are set to zero before writing. Money fields get a zero
    // Money, the others the integer 0, and values already set are kept.
    for (const char* campo : {"SALDO_INICIAL", "ULPAGEXTR", "ULPAGEXTRTEMP", "ULPAGDIARIO", "ULTPAGRAZAO",
                              "SALDOINICIALEXTR", "SALDO_PREV", "SALDO_REAL", "SEQ_DOCUM", "NUMLANCAM"}) {
        data::Field& f = ds[QString::fromLatin1(campo)];
        if (!f.isNull()) continue;
        f.setValue(f.dataType() == data::DataType::Money ? QVariant::fromValue(data::Money()) : QVariant(0));
    }
    if (ds[kAtiva].isNull()) ds[kAtiva].setValue(QStringLiteral("S"));

    // A new account whose reduced code another workstation took in the meantime gets the next one.
    if (ds.state() == data::DsState::Insert) {
        // The code is replaced when it is null, below 1, or already present in AGENCIAS. For
        // example, 7 taken elsewhere with a table maximum of 9 becomes 10. A clash that still
        // happens between this check and the write is reported with the unique-index message
        // registered in the constructor.
        const QVariant ct = ds[kReduz].value();
        const bool usado = !ct.isNull() && ct.toInt() > 0 &&
                           !conexao_.scalar(QStringLiteral("select first 1 1 from Agencias Where COD_CTREDUZ=:Reduz"),
                                            {{QStringLiteral("Reduz"), ct}}).isNull();
        if (ct.isNull() || ct.toInt() < 1 || usado) ds[kReduz].setValue(proximoReduzido());
    }

    // An account with statement entries keeps its bank and branch: the entries name them.
    const bool temChave = ds.state() == data::DsState::Edit && !bancoLido_.isNull() && bancoLido_.toLongLong() != 0;
    if (!temChave || (data::sameValue(ds[kBanco].value(), bancoLido_) && data::sameValue(ds[kAgencia].value(), agenciaLida_)))
        return;
    // Entries are looked up under the old key, the one they carry.
    data::Query q(conexao_, QStringLiteral("select first 1 * from Extrato Where COD_BANCO=:Codigo and COD_AGENCIA=:Age"));
    q.setParam(QStringLiteral("Codigo"), bancoLido_);
    q.setParam(QStringLiteral("Age"), agenciaLida_);
    q.open();
    if (q.eof()) return;
    q.close();
    widgets::showMessage(msgMovimento());
    // The read key is put back before aborting, so the row in edit shows the bank and branch it
    // had when read.
    ds[kBanco].setValue(bancoLido_);
    ds[kAgencia].setValue(agenciaLida_);
    throw data::Abort();
}

// Reading the list again shows the values written by the hooks and may move the row to its place
// in the chosen order.
void TFCadAgencias::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

// Entries other than a zero 'SALDO INICIAL' row block the delete with msgMovimento. With none, a
// database that has the AGENCIAS_BD_MOVIMENTO trigger lets the dataset's own delete go ahead.
// Otherwise both rows are deleted here in one retried unit.
void TFCadAgencias::FDQueryBeforeDelete(data::Dataset& ds) {
    // the opening-balance row alone does not keep an account: the database deletes it
    // with the account (db/08_contas.sql)
    const QVariant n = conexao_.scalar(
        QStringLiteral("select Count(SEQUENCIA) from Extrato Where COD_BANCO=:Codigo and COD_AGENCIA=:Age "
                       "and not (HISTORICO = 'SALDO INICIAL' and VALOR = 0)"),
        {{QStringLiteral("Codigo"), ds[kBanco].value()}, {QStringLiteral("Age"), ds[kAgencia].value()}});
    if (n.toLongLong() == 0) {
        if (!conexao_.scalar(QStringLiteral("select first 1 1 from RDB$TRIGGERS "
                                            "where RDB$TRIGGER_NAME = 'AGENCIAS_BD_MOVIMENTO'")).isNull())
            return;
        // a database not yet upgraded: the opening row and the account go together here
        const QVariantMap chave{{QStringLiteral("b"), ds[kBanco].value()}, {QStringLiteral("a"), ds[kAgencia].value()}};
        conexao_.retrying([&] {
            conexao_.execute(QStringLiteral("delete from EXTRATO where COD_BANCO = :b and COD_AGENCIA = :a "
                                            "and HISTORICO = 'SALDO INICIAL' and VALOR = 0"), chave);
            // Exactly one account row must be deleted. A count of 0 means another workstation
            // removed it first, and the throw abandons the unit together with the opening-row
            // delete.
            if (conexao_.execute(QStringLiteral("delete from AGENCIAS where COD_BANCO = :b and COD_AGENCIA = :a"), chave) != 1)
                throw data::DbError(QStringLiteral("A conta não existe mais (foi excluída em outra estação?). "
                                                   "Nada foi gravado; atualize a tela."));
        });
        // The rows are already gone, so the list is read again and the dataset's own delete is
        // cancelled with Abort.
        ds.refresh();
        throw data::Abort();
    }
    widgets::showMessage(msgMovimento());
    throw data::Abort();
}

void TFCadAgencias::numeraSemReduzido() {
    data::Dataset& q = *FDQuery;
    // The keys first: every post reads the list again and the new display name may move
    // the row, so walking by position could pass over rows still to be numbered.
    QList<QVariantList> pendentes;
    // Collects COD_BANCO and COD_AGENCIA of each row whose reduced code is null or 0. That pair is
    // what locate searches by later.
    for (int r = 0; r < q.recordCount(); ++r) {
        const QVariant ct = q[kReduz].valueAt(r);
        if (ct.isNull() || ct.toInt() == 0) pendentes << QVariantList{q[kBanco].valueAt(r), q[kAgencia].valueAt(r)};
    }
    if (pendentes.isEmpty()) return;
    // Quieto switches the grid's controls off for the loop and back on when the function leaves,
    // including when a post throws.
    struct Quieto {
        data::Dataset& ds;
        explicit Quieto(data::Dataset& d) : ds(d) { ds.disableControls(); }
        ~Quieto() { ds.enableControls(); }
    } quieto(q);
    for (const QVariantList& chave : pendentes) {
        // A row no longer found by its bank and branch after an earlier post reread the list is
        // skipped.
        if (!q.locate(QStringLiteral("COD_BANCO;COD_AGENCIA"), chave)) continue;
        // The maximum is read again before each post, so pending rows get consecutive codes. For
        // example, a maximum of 9 gives 10, then 11.
        const int proximo = proximoReduzido();
        const QVariant nome = nomeDoBanco(q[kBanco].value());
        q.edit();
        q[kReduz].setValue(proximo);
        q[kNomeBanco].setValue(nome.isNull() ? bancoAusente() : nome);
        q[kNomeBanAge].setValue(nomeBanAge(q));
        q.post();
    }
    // The cursor is left on the first row after numbering.
    q.first();
}

// Colours the text of the first five grid columns blue for active ('S') accounts and red for
// inactive ('N') ones. Selected cells, the other columns and any other CC_ATIVA value keep the
// default colours.
widgets::DBGrid::Colors TFCadAgencias::DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const {
    if (selected) return {};
    const int coluna = DBGrid1->gridModel()->columnOf(field.fieldName());
    if (coluna < 0 || coluna >= 5) return {};
    const QString ativa = FDQuery->field(kAtiva).valueAt(row).toString();
    if (ativa == QLatin1String("S")) return {QColor(Qt::blue), QColor()};
    if (ativa == QLatin1String("N")) return {QColor(Qt::red), QColor()};
    return {};
}

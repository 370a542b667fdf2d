/*
 * Maintains the standard entries, listing LANC_PADRAO in one of four orders chosen in GOrd, with
 * lookup columns for account, document type and side. A new row is filled from modelo. Before an
 * insert, the row under the cursor (when it has an account) overwrites modelo, and each post
 * attempt overwrites it too, so entries typed one after another repeat account, day, type, side
 * and history. FormShow brings GEN_LANC_PADRAO up, resets modelo and opens the list. Before a post
 * the row is completed, checked and given the bank and branch of its account.
 */
#include "masterdata/UCadLancPadrao.h"
#include "masterdata/ContaReduzida.h"
#include "masterdata/Listas.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {
// Indexed by GOrd's position, in the same order as its items.
const QString kOrdens[] = {QStringLiteral(" Order by Sequencia"), QStringLiteral(" Order by COD_CTREDUZ,DIA,COD_TPDOCUM"),
                           QStringLiteral(" Order by COD_CTREDUZ,DIA,Sequencia"),
                           QStringLiteral(" Order by COD_Banco,COD_Agencia,Dia,Sequencia")};

// A field counts as empty when it is null or its text is empty.
bool vazio(const data::Field& f) { return f.isNull() || f.asString().isEmpty(); }
} // namespace

using masterdata::lista;

TFCadLancPadrao::TFCadLancPadrao(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Lançamentos Padrões")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadLancPadrao"));
    FDQAgencias = lista(conexao, this, "FDQAgencias",
                        QStringLiteral("SELECT * FROM Agencias\nWhere CC_Ativa='S'\nOrder By Nome_BanAge"));
    FDQTpDocum = lista(conexao, this, "FDQTpDocum", QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));
    FDQDebCred = lista(conexao, this, "FDQDebCred", QStringLiteral("SELECT * FROM Z_DEB_CRED\nOrder By DESCRICAO"));

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->addLookupField(QStringLiteral("Conta"), QStringLiteral("COD_CTREDUZ"), FDQAgencias,
                            QStringLiteral("COD_CTREDUZ"), QStringLiteral("NOME_BANAGE"), 36);
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    FDQuery->addLookupField(QStringLiteral("DebCred"), QStringLiteral("TIPO_DC"), FDQDebCred, QStringLiteral("TIPO_DC"),
                            QStringLiteral("DESCRICAO"), 15);
    FDQuery->beforeInsert = [this](data::Dataset& ds) { FDQueryBeforeInsert(ds); };
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    FDQuery->afterOpen = [this](data::Dataset&) { ajustaCampos(); };

    auto* rotulo = new QLabel(QStringLiteral("Ordem "), this);
    GOrd = new QComboBox(this);
    GOrd->setObjectName(QStringLiteral("GOrd"));
    GOrd->addItems({QStringLiteral("Sequencia"), QStringLiteral("Ct.Red/Dia"), QStringLiteral("Ct.Red/Seq"),
                    QStringLiteral("Ba/Ag/Dia")});
    // Set before the connect below, so building the window does not run GOrdChange.
    GOrd->setCurrentIndex(2);
    barra()->addWidget(rotulo);
    barra()->addWidget(GOrd);
    barra()->addStretch(1);
    connect(GOrd, &QComboBox::currentIndexChanged, this, widgets::guarded([this] { GOrdChange(); }));

    setDataset(FDQuery, {{QStringLiteral("SEQUENCIA"), QStringLiteral("Sequ"), 4, QStringLiteral("0000"), true},
                         {QStringLiteral("Conta"), QStringLiteral("Conta"), 25},
                         {QStringLiteral("DIA"), QStringLiteral("Dia"), 3, QStringLiteral("00")},
                         {QStringLiteral("TDocum"), QStringLiteral("TDocum"), 15},
                         {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 33},
                         {QStringLiteral("DebCred"), QStringLiteral("DebCred"), 10},
                         {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12, QStringLiteral("###,###,##0.00")}});
    zeraModelo();
    resize(820, 460);
}

void TFCadLancPadrao::zeraModelo() {
    modelo = {0, 0, 0, 10, 0, QStringLiteral("D"), QString()};
}

// The rules of the fields, set again at every opening (the fields are kept across them).
void TFCadLancPadrao::ajustaCampos() {
    data::Field& dia = FDQuery->field(QStringLiteral("DIA"));
    dia.minValue = 1;
    dia.maxValue = 31;
    FDQuery->field(QStringLiteral("COD_TPDOCUM")).displayFormat = QStringLiteral("0000");
    // the description of a type chosen follows the type's key, however it was chosen
    FDQuery->field(QStringLiteral("COD_TPDOCUM")).onChange = [this](data::Field&) {
        FDQueryTDocumChange(FDQuery->field(QStringLiteral("TDocum")));
    };
}

void TFCadLancPadrao::FormShow() {
    // brought up to the highest number in use, never moved back (another workstation may
    // hold the next number in an insert not yet committed)
    conexao_.scalar(QStringLiteral("SELECT GEN_ID(GEN_LANC_PADRAO, MAXVALUE(0, COALESCE((SELECT MAX(Sequencia) FROM "
                                   "LANC_PADRAO), 0) - GEN_ID(GEN_LANC_PADRAO, 0))) FROM RDB$DATABASE"));
    // Drops any model left from an earlier opening of the window.
    zeraModelo();
    Mostra();
}

void TFCadLancPadrao::Mostra() {
    const int i = GOrd->currentIndex();
    // Keeps the key of the current row so the cursor can return to it after the query is reopened.
    const QVariant seq = FDQuery->isActive() && !FDQuery->isEmpty() ? FDQuery->field(QStringLiteral("SEQUENCIA")).value()
                                                                    : QVariant();
    // a row being typed that cannot be saved keeps the list and the order it is in
    try {
        // An index outside 0..3, such as -1 for a combo with no selection, falls back to order 2.
        FDQuery->setSql(QStringLiteral(" SELECT * FROM LANC_PADRAO") + kOrdens[i < 0 || i > 3 ? 2 : i]);
    } catch (...) {
        // The combo goes back to the order still shown, with its signals blocked so the change
        // does not run GOrdChange again. The error then goes on to the caller.
        const QSignalBlocker calado(GOrd);
        GOrd->setCurrentIndex(ordem_);
        throw;
    }
    FDQuery->open();
    // ordem_ changes only once the new order is open.
    ordem_ = i;
    // With no current row beforehand, the cursor stays where open put it.
    if (!seq.isNull()) FDQuery->locate(QStringLiteral("SEQUENCIA"), seq);
}

void TFCadLancPadrao::GOrdChange() { Mostra(); }

void TFCadLancPadrao::copiaParaModelo(const data::Dataset& ds) {
    modelo.banco = ds[QStringLiteral("COD_BANCO")].value();
    modelo.agencia = ds[QStringLiteral("COD_AGENCIA")].value();
    modelo.conta = ds[QStringLiteral("COD_CTREDUZ")].value();
    modelo.dia = ds[QStringLiteral("DIA")].value();
    modelo.tpDocum = ds[QStringLiteral("COD_TPDOCUM")].value();
    modelo.tipoDc = ds[QStringLiteral("TIPO_DC")].value();
    modelo.historico = ds[QStringLiteral("HISTORICO")].value();
}

void TFCadLancPadrao::FDQueryBeforeInsert(data::Dataset& ds) {
    // Inserting from an empty list, or from a row without an account, keeps the model as it was:
    // either the last row that reached a post or the defaults.
    if (!ds.isEmpty() && !ds[QStringLiteral("COD_CTREDUZ")].isNull()) copiaParaModelo(ds);
}

void TFCadLancPadrao::FDQueryAfterInsert(data::Dataset& ds) {
    ds[QStringLiteral("SEQUENCIA")].setValue(0);
    ds[QStringLiteral("COD_CTREDUZ")].setValue(modelo.conta);
    ds[QStringLiteral("COD_BANCO")].setValue(modelo.banco);
    ds[QStringLiteral("COD_AGENCIA")].setValue(modelo.agencia);
    ds[QStringLiteral("COD_TPDOCUM")].setValue(modelo.tpDocum);
    // a day stored outside 1..31 elsewhere is not carried over: the user types one
    const bool diaValido = !modelo.dia.isNull() && modelo.dia.toInt() >= 1 && modelo.dia.toInt() <= 31;
    ds[QStringLiteral("DIA")].setValue(diaValido ? modelo.dia : QVariant());
    ds[QStringLiteral("HISTORICO")].setValue(modelo.historico);
    ds[QStringLiteral("TIPO_DC")].setValue(modelo.tipoDc);
    // The value is not taken from the model; each new entry starts from a default data::Money.
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
}

void TFCadLancPadrao::FDQueryTDocumChange(data::Field& field) {
    // field is the TDocum lookup column, reached through the onChange of COD_TPDOCUM. A history
    // already typed is left alone.
    data::Dataset& ds = field.dataset();
    if (!vazio(ds[QStringLiteral("HISTORICO")])) return;
    const QString descricao = field.asString();
    // A type with no description leaves the history empty.
    if (!descricao.isEmpty()) ds[QStringLiteral("HISTORICO")].setValue(descricao);
}

void TFCadLancPadrao::FDQueryBeforePost(data::Dataset& ds) {
    data::Field& historico = ds[QStringLiteral("HISTORICO")];
    // Fills the history the same way as FDQueryTDocumChange, once more at post time.
    if (vazio(historico)) {
        const QString descricao = ds[QStringLiteral("TDocum")].asString();
        if (!descricao.isEmpty()) historico.setValue(descricao);
    }
    // The model is taken before the checks, so even a row that is refused becomes the start of the
    // next new row.
    copiaParaModelo(ds);

    auto positivo = [&](const char* nome) {
        const data::Field& f = ds[QLatin1String(nome)];
        return !f.isNull() && f.asLargeInt() > 0;
    };
    const data::Field& dia = ds[QStringLiteral("DIA")];
    const data::Field& valor = ds[QStringLiteral("VALOR")];
    const QString lado = ds[QStringLiteral("TIPO_DC")].asString();
    // Any failed check throws data::Abort and stops the post. The rules are: account and type
    // above zero, value at least one cent, day from 1 to 31, history not empty, and side A, D or
    // C.
    if (!positivo("COD_CTREDUZ") || !positivo("COD_TPDOCUM") || valor.isNull() || valor.asMoney().cents() <= 0 ||
        dia.isNull() || dia.asInt() <= 0 || dia.asInt() > 31 || vazio(historico) ||
        !(lado == QLatin1String("A") || lado == QLatin1String("D") || lado == QLatin1String("C")))
        throw data::Abort();

    // Bank and branch are taken from the account at every post, so they follow a changed account
    // whatever the row held.
    const BancoAgencia ba = bancoAgenciaDaConta(conexao_, ds[QStringLiteral("COD_CTREDUZ")].value());
    ds[QStringLiteral("COD_BANCO")].setValue(ba.banco);
    ds[QStringLiteral("COD_AGENCIA")].setValue(ba.agencia);
}

void TFCadLancPadrao::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

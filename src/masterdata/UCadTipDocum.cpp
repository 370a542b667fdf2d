/*
 * Maintains document types in an editable grid under a search bar. Each search goes through
 * pesquisa::executa with the class's schema and a static ordering that title clicks advance. At
 * the start of an edit the row's code is remembered in codigoGravado_, and it is cleared for an
 * insert. This lets beforePost notice a renumbering, and a change away from a code that Extrato
 * still uses is refused with the old code put back. Deletion of a used code is refused the same
 * way. Field validators keep the code from being negative and the side one of A, D or C.
 */
#include "masterdata/UCadTipDocum.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/SearchBar.h"
#include <QLineEdit>
#include <QPushButton>

// Holds the base query, the searched expression (code followed by the upper-cased description) and
// two ORDER BY tails. Types with code 0 or below never appear.
const pesquisa::Esquema TFCadTipDocum::esquema{QStringLiteral("SELECT * FROM TP_DOCUM Where COD_TPDOCUM>0"),
                                               QStringLiteral("(COD_TPDOCUM||upper(DESCRICAO))"),
                                               QStringLiteral(" Order By DESCRICAO,COD_TPDOCUM"),
                                               QStringLiteral(" Order By COD_TPDOCUM")};

TFCadTipDocum::TFCadTipDocum(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Tipos de Documento ")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadTipDocum"));
    Pesquisa = new widgets::SearchBar(this);
    GDes = Pesquisa->GDes;
    BBusca = Pesquisa->BBusca;
    addBar(Pesquisa);

    // A read-only list that feeds the DC lookup. It is opened in FormShow, not here.
    FDQDebCred = new data::Dataset(&conexao, this);
    FDQDebCred->setObjectName(QStringLiteral("FDQDebCred"));
    FDQDebCred->setSql(QStringLiteral("SELECT * FROM Z_DEB_CRED\nOrder By DESCRICAO"));
    FDQDebCred->readOnly = true;

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->addLookupField(QStringLiteral("DC"), QStringLiteral("TIPO_DC"), FDQDebCred, QStringLiteral("TIPO_DC"),
                            QStringLiteral("DESCRICAO"), 15);
    // Validators are attached on each open of the query, when the fields of the result are
    // available.
    FDQuery->afterOpen = [this](data::Dataset& ds) {
        ds[QStringLiteral("COD_TPDOCUM")].onValidate = [this](data::Field& f, const QVariant& v) {
            FDQueryCOD_TPDOCUMValidate(f, v);
        };
        ds[QStringLiteral("TIPO_DC")].onValidate = [this](data::Field& f, const QVariant& v) {
            FDQueryTIPO_DCValidate(f, v);
        };
    };
    FDQuery->beforeInsert = [this](data::Dataset& ds) { FDQueryBeforeInsert(ds); };
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->beforeEdit = [this](data::Dataset& ds) { FDQueryBeforeEdit(ds); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    FDQuery->beforeDelete = [this](data::Dataset& ds) { FDQueryBeforeDelete(ds); };
    setDataset(FDQuery, {{QStringLiteral("COD_TPDOCUM"), QStringLiteral("Código"), 7, QStringLiteral("0000")},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 18},
                         {QStringLiteral("DC"), QStringLiteral("Deb/Cred"), 17},
                         {QStringLiteral("COD_CONTACONTAB"), QStringLiteral("Cod.Conta Contábil"), 19,
                          QStringLiteral("0.#"), false, Qt::AlignLeft | Qt::AlignVCenter}});

    connect(Pesquisa, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, widgets::guarded([this] { DBGrid1TitleClick(); }));
    resize(620, 440);
}

QString TFCadTipDocum::mensagemMovimentacao() { return QStringLiteral("Existe movimentação com este Tipo."); }

// The debit/credit list is opened before the search, so the DC column has its source when the rows
// arrive. The focus then goes to the search text.
void TFCadTipDocum::FormShow() {
    FDQDebCred->open();
    BBuscaClick();
    GDes->setFocus(Qt::OtherFocusReason);
}

void TFCadTipDocum::BBuscaClick() { pesquisa::executa(*FDQuery, esquema, GDes->text(), ordem); }

// ordem is static, so the ordering chosen here also applies to later windows of this class.
void TFCadTipDocum::DBGrid1TitleClick() {
    ordem = pesquisa::aposClique(ordem);
    BBuscaClick();
}

// With no remembered code, beforePost skips the renumbering check for a new row.
void TFCadTipDocum::FDQueryBeforeInsert(data::Dataset&) { codigoGravado_ = QVariant(); }

// A new type starts as code 0 with side D. Its blank description must be filled in before
// beforePost accepts it.
void TFCadTipDocum::FDQueryAfterInsert(data::Dataset& ds) {
    ds[QStringLiteral("COD_TPDOCUM")].setValue(0);
    ds[QStringLiteral("DESCRICAO")].setValue(QString());
    ds[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("D"));
}

void TFCadTipDocum::FDQueryBeforeEdit(data::Dataset& ds) { codigoGravado_ = ds[QStringLiteral("COD_TPDOCUM")].value(); }

void TFCadTipDocum::FDQueryCOD_TPDOCUMValidate(data::Field&, const QVariant& valor) {
    // Only a null, invalid or negative code is refused, so 0 passes. The Abort cancels the
    // assignment silently, without a message.
    if (valor.isNull() || !valor.isValid() || valor.toLongLong() < 0) throw data::Abort();
}

void TFCadTipDocum::FDQueryTIPO_DCValidate(data::Field& f, const QVariant& valor) {
    static const QStringList lados = {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C")};
    if (!valor.isNull() && valor.isValid() && lados.contains(valor.toString())) return;
    // Any other side, for example "X", is replaced with "A" and the assignment is aborted.
    f.setValue(QStringLiteral("A"));
    throw data::Abort();  // "A" is in place of what was given
}

// Runs the given SQL with one integer parameter and answers whether it returns at least one row.
bool TFCadTipDocum::temMovimentacao(const QString& sql, const QString& param, const QVariant& codigo) const {
    data::Query q(conexao_, sql);
    q.setParam(param, codigo.toInt());
    q.open();
    return !q.eof();
}

void TFCadTipDocum::FDQueryBeforePost(data::Dataset& ds) {
    data::Field& descricao = ds[QStringLiteral("DESCRICAO")];
    // a description of blanks only is no description: the type could not be found again
    if (descricao.asString().trimmed().isEmpty())
        throw data::DbError(QStringLiteral("O campo %1 precisa de um valor.").arg(descricao.displayLabel));
    data::Field& codigo = ds[QStringLiteral("COD_TPDOCUM")];
    // There is no check for a new row, an old code of 0 or an unchanged code. Changing 12 to 15
    // gives a remembered value of 12 and a current value of 15, so the code goes on to look up 12
    // in Extrato.
    if (codigoGravado_.isNull() || codigoGravado_.toInt() == 0 || codigo.asInt() == codigoGravado_.toInt()) return;
    if (!temMovimentacao(QStringLiteral("select first 1 * from Extrato Where COD_TPDOCUM=:Tp"), QStringLiteral("Tp"),
                         codigoGravado_))
        return;
    widgets::showMessage(mensagemMovimentacao());
    // The old code, 12 in that example, is put back before aborting, so the post is cancelled and
    // the row shows the stored code again.
    codigo.setValue(codigoGravado_);
    throw data::Abort();
}

void TFCadTipDocum::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

// Deletion is refused while any Extrato row carries the code.
void TFCadTipDocum::FDQueryBeforeDelete(data::Dataset& ds) {
    if (!temMovimentacao(QStringLiteral("select first 1 * from Extrato Where COD_TPDOCUM = :Codigo"),
                         QStringLiteral("Codigo"), ds[QStringLiteral("COD_TPDOCUM")].value()))
        return;
    widgets::showMessage(mensagemMovimentacao());
    throw data::Abort();
}

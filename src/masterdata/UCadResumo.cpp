/*
 * Runs the maintenance window of the movement summary (Resumo). The constructor opens two lookup
 * lists, active accounts and document types, wires the dataset's hooks and grid colours, and ends
 * with FormCreate, which opens the query ordered by account, month, type and sequence. A new row
 * starts with zero codes, the current month from hoje, TEMPORARIO "S" and a zero value. Before
 * each post the bank and agency are taken from the chosen account, and after it the rows are read
 * again. The helper calculada decides both which rows refuse editing and which are drawn in grey.
 */
#include "masterdata/UCadResumo.h"
#include "masterdata/ContaReduzida.h"
#include "masterdata/Listas.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include <QRegularExpression>

namespace {
// True only when the dataset has a TEMPORARIO field and its value on that row is exactly "N". A
// missing field, a null, "S" or any other value counts as a typed row.
bool calculada(const data::Dataset& ds, int row) {
    const data::Field* t = ds.findField(QStringLiteral("TEMPORARIO"));
    return t && t->valueAt(row).toString() == QLatin1String("N");
}
} // namespace

using masterdata::lista;

TFCadResumo::TFCadResumo(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Resumo das Movimentações")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadResumo"));
    // Both lists are built before FDQuery because the lookup fields added below take them as their
    // source.
    FDQAgencias = lista(conexao, this, "FDQAgencias",
                        QStringLiteral("SELECT * FROM Agencias\nWhere CC_Ativa='S'\nOrder By Nome_BanAge"));
    FDQTpDocum = lista(conexao, this, "FDQTpDocum", QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // Nome_BanAge shows NOME_BANAGE of the account whose COD_CTREDUZ equals the row's; the source
    // list holds only active accounts.
    FDQuery->addLookupField(QStringLiteral("Nome_BanAge"), QStringLiteral("COD_CTREDUZ"), FDQAgencias,
                            QStringLiteral("COD_CTREDUZ"), QStringLiteral("NOME_BANAGE"), 36);
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->beforeEdit = [this](data::Dataset& ds) { FDQueryBeforeEdit(ds); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    // The display format and the month check are attached on every open of the query, so they also
    // hold after a reopen.
    FDQuery->afterOpen = [this](data::Dataset& ds) {
        // Shows the type code with four digits: 7 appears as 0007.
        ds[QStringLiteral("COD_TPDOCUM")].displayFormat = QStringLiteral("0000");
        ds[QStringLiteral("ANO_MES")].onValidate = [this](data::Field& f, const QVariant& v) {
            FDQueryANO_MESValidate(f, v);
        };
    };
    setDataset(FDQuery, {{QStringLiteral("Nome_BanAge"), QStringLiteral("Banco/Age/Conta"), 20},
                         {QStringLiteral("ANO_MES"), QStringLiteral("ANO_MES"), 7},
                         {QStringLiteral("TDocum"), QStringLiteral("Tipo de Documento"), 15},
                         {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12, QStringLiteral("###,###,##0.00")}});
    DBGrid1->cellColors = [this](int row, const data::Field& f, bool selected) {
        return DBGrid1DrawColumnCell(row, f, selected);
    };
    resize(620, 460);
    // FormCreate comes last, after the hooks are in place, so afterOpen already runs on the first
    // open.
    FormCreate();
}

// The result is the form the month validator accepts. It is used both as the default month of a
// new row and as the example in the validator's message.
QString TFCadResumo::anoMes(const QDate& dia) { return formato::formatDate(QStringLiteral("yyyy/mm"), dia); }

void TFCadResumo::FormCreate() {
    FDQuery->setSql(QStringLiteral("SELECT * FROM Resumo\nOrder By COD_CTREDUZ,ANO_MES,COD_TPDOCUM,Sequencia"));
    FDQuery->open();
}

// Zero codes mean no account or type has been chosen yet. TEMPORARIO "S" makes calculada false, so
// the new row stays editable and is not greyed.
void TFCadResumo::FDQueryAfterInsert(data::Dataset& ds) {
    for (const char* campo : {"SEQUENCIA", "COD_CTREDUZ", "COD_BANCO", "COD_AGENCIA", "COD_TPDOCUM"})
        ds[QLatin1String(campo)].setValue(0);
    ds[QStringLiteral("ANO_MES")].setValue(anoMes(hoje()));
    ds[QStringLiteral("TEMPORARIO")].setValue(QStringLiteral("S"));
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
}

// A calculated row is remade from the statement whenever the summary of its month is
// calculated again (every report of the period does so): a change made here would be
// silently undone. Adjustments go into rows of their own, which the reports add up.
void TFCadResumo::FDQueryBeforeEdit(data::Dataset& ds) {
    // The current record's row is passed to calculada. The error thrown here keeps a calculated
    // row out of edit.
    if (calculada(ds, ds.recNo()))
        throw data::DbError(QStringLiteral("Esta linha é calculada a partir do extrato e refeita a cada cálculo do "
                                           "resumo; uma alteração aqui se perderia.\nPara ajustar o valor, inclua "
                                           "uma linha nova."));
}

void TFCadResumo::FDQueryANO_MESValidate(data::Field&, const QVariant& valor) {
    // Four digits, a slash, then a month from 01 to 12. "2024/05" passes, while "2024/5" and
    // "2024/13" are refused. The expression is static, so it is compiled only once.
    static const QRegularExpression formato(QStringLiteral("^\\d{4}/(0[1-9]|1[0-2])$"));
    if (!formato.match(valor.toString()).hasMatch())
        throw data::DbError(QStringLiteral("'%1' não é um mês válido. Use ano/mês com quatro e dois dígitos, como %2.")
                                .arg(valor.toString(), anoMes(hoje())));
}

// Bank and agency are derived from COD_CTREDUZ on every post, so a row whose account was changed
// carries the new account's bank and agency.
void TFCadResumo::FDQueryBeforePost(data::Dataset& ds) {
    const BancoAgencia ba = bancoAgenciaDaConta(conexao_, ds[QStringLiteral("COD_CTREDUZ")].value());
    ds[QStringLiteral("COD_BANCO")].setValue(ba.banco);
    ds[QStringLiteral("COD_AGENCIA")].setValue(ba.agencia);
}

void TFCadResumo::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

// An empty Colors leaves the default look. A selected cell always keeps it, so the selection stays
// visible even on a calculated row. Other cells of a calculated row get dark grey as the first
// colour and an invalid QColor as the second.
widgets::DBGrid::Colors TFCadResumo::DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const {
    if (selected || !calculada(field.dataset(), row)) return {};
    return {QColor(Qt::darkGray), QColor()};
}

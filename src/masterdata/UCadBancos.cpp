/*
 * Runs the bank register over BANCOS. The dataset hooks record the key read at edit and block
 * re-coding or deleting a bank that still has accounts. Each write goes through gravaBanco, which
 * commits the bank's row together with the copies of its name in AGENCIAS. FormShow loads the list
 * and moves GEN_BANCOS past the highest code in use.
 */
#include "masterdata/UCadBancos.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"

namespace {
const QString kCodBanco = QStringLiteral("COD_BANCO");
const QString kNome = QStringLiteral("NOME");
} // namespace

QString TFCadBancos::msgTemAgencias() { return QStringLiteral("Existe Agências com este Banco."); }

TFCadBancos::TFCadBancos(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Bancos")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadBancos"));
    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->afterInsert = [this](data::Dataset& ds) {
        codigoLido_ = QVariant();
        FDQueryAfterInsert(ds);
    };
    // the key as read, before the edit changes it: re-coding is judged against it
    FDQuery->afterEdit = [this](data::Dataset& ds) { codigoLido_ = ds[kCodBanco].value(); };
    FDQuery->beforePost = [this](data::Dataset& ds) { FDQueryBeforePost(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    FDQuery->beforeDelete = [this](data::Dataset& ds) { FDQueryBeforeDelete(ds); };
    // writeUnit lets gravaBanco wrap the dataset's own write (grava) together with the account
    // updates in one retried unit.
    FDQuery->writeUnit = [this](data::Dataset& ds, const std::function<void()>& grava) { gravaBanco(ds, grava); };
    setDataset(FDQuery, {{kCodBanco, kCodBanco, 10}, {kNome, kNome, 15}});
    resize(360, 420);
}

void TFCadBancos::FormShow() {
    FDQuery->setSql(QStringLiteral("SELECT * FROM Bancos\nOrder By Cod_Banco"));
    FDQuery->open();
    // keeps the key generator past the highest number in use; never moves it back (another
    // workstation may hold the next number in an insert not yet committed)
    conexao_.scalar(QStringLiteral("SELECT GEN_ID(GEN_BANCOS, MAXVALUE(0, COALESCE((SELECT MAX(COD_BANCO) FROM BANCOS), 0) "
                                   "- GEN_ID(GEN_BANCOS, 0))) FROM RDB$DATABASE"));
}

// New rows start with COD_BANCO 0. The afterInsert hook has already cleared codigoLido_, so no
// re-code check applies to them.
void TFCadBancos::FDQueryAfterInsert(data::Dataset& ds) { ds[kCodBanco].setValue(0); }

bool TFCadBancos::temAgencias(const QVariant& codigo) const {
    data::Query q(conexao_, QStringLiteral("select first 1 * from Agencias Where COD_BANCO = :Codigo"));
    q.setParam(QStringLiteral("Codigo"), codigo);
    q.open();
    return !q.eof();
}

void TFCadBancos::FDQueryBeforePost(data::Dataset& ds) {
    // An insert never has a code as read; an edit uses the one stored at afterEdit.
    const QVariant lido = ds.state() == data::DsState::Insert ? QVariant() : codigoLido_;
    // The name and old code are kept in members for gravaBanco, which runs later for the write
    // itself.
    nomeGravado_ = ds[kNome].asString();
    codigoGravado_ = lido;
    // A change is refused only when the old code is nonzero, differs from the new one and still
    // has AGENCIAS rows. For example, re-coding bank 5 to 6 with accounts under 5 is set back to 5
    // and aborted.
    if (!lido.isNull() && lido.toInt() != 0 && !data::sameValue(ds[kCodBanco].value(), lido) && temAgencias(lido)) {
        widgets::showMessage(msgTemAgencias());
        ds[kCodBanco].setValue(lido);
        throw data::Abort();
    }
}

void TFCadBancos::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

// The bank's row and the copies of its name in its accounts commit together or not at all.
void TFCadBancos::gravaBanco(data::Dataset& ds, const std::function<void()>& grava) {
    // Only an edit of a row with a code as read updates accounts. For example, renaming bank 3 to
    // "BETA" rewrites NOME_BANCO, then NOME_BANAGE, of every AGENCIAS row with COD_BANCO 3.
    const bool renomeia = ds.isEditing() && !codigoGravado_.isNull();  // a new bank has no accounts yet
    const QVariant codigo = codigoGravado_;
    const QString nome = nomeGravado_;
    try {
        conexao_.retrying([&] {
            grava();
            if (!renomeia) return;
            conexao_.execute(QStringLiteral(" Update Agencias    set Agencias.NOME_BANCO=:Nome Where Agencias.COD_BANCO=:Codigo"),
                             {{QStringLiteral("Nome"), nome}, {QStringLiteral("Codigo"), codigo}});
            // Runs after the NOME_BANCO update, so the display name is built from the new bank
            // name.
            conexao_.execute(QStringLiteral(" Update Agencias    set Agencias.NOME_BANAGE=Agencias.NOME_BANCO||'-'||Agencias.nome "
                                            "Where Agencias.COD_BANCO=:Codigo"),
                             {{QStringLiteral("Codigo"), codigo}});
        });
    } catch (const data::DbError& e) {
        // A database error is rethrown through inPlainWords with two texts: one for a conflicting
        // change by another workstation, and one for a lock that was not released in time.
        throw data::inPlainWords(
            e, QStringLiteral("Outra estação alterou este banco ou suas contas ao mesmo tempo. Nada foi gravado; confirme de novo."),
            QStringLiteral("Outra estação está alterando este banco ou suas contas e não os liberou a tempo. "
                           "Nada foi gravado; confirme de novo em instantes."));
    }
}

// Deletes a bank only when no AGENCIAS row uses its code. Otherwise it shows msgTemAgencias and
// aborts.
void TFCadBancos::FDQueryBeforeDelete(data::Dataset& ds) {
    if (!temAgencias(ds[kCodBanco].value())) return;
    widgets::showMessage(msgTemAgencias());
    throw data::Abort();
}

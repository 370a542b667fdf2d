/*
 * Profile maintenance window: a JanelaCadastro grid over ZEL_Perfil rows held in fdqPerfil, opened
 * by FormShow in code order. The dataset's hooks give a new row code 0, reread the row after each
 * post and veto a deletion of profile 1 or of a profile still assigned to any user.
 */
#include "access/UZEL_CadPerfil.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"

namespace acesso {

TFZEL_CadPerfil::TFZEL_CadPerfil(data::Connection& c, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção do Perfil")), conn_(c) {
    setObjectName(QStringLiteral("FZEL_CadPerfil"));
    fdqPerfil = new data::Dataset(&c, this);
    fdqPerfil->setObjectName(QStringLiteral("fdqPerfil"));
    fdqPerfil->afterInsert = [this](data::Dataset& ds) { fdqPerfilAfterInsert(ds); };
    fdqPerfil->afterPost = [this](data::Dataset& ds) { fdqPerfilAfterPost(ds); };
    fdqPerfil->beforeDelete = [this](data::Dataset& ds) { fdqPerfilBeforeDelete(ds); };
    // the code is the database's: changing it would leave the profile's users and
    // grants pointing at nothing
    setDataset(fdqPerfil, {{QStringLiteral("COD_PERFIL"), QStringLiteral("Código"), 8, QString(), true},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 30}});
    resize(420, 400);
}

void TFZEL_CadPerfil::FormShow() {
    fdqPerfil->setSql(QStringLiteral("SELECT * FROM ZEL_Perfil\nOrder By Cod_Perfil"));
    fdqPerfil->open();
}

void TFZEL_CadPerfil::fdqPerfilAfterInsert(data::Dataset& ds) { ds[QStringLiteral("COD_Perfil")].setValue(0); }

// Rereads the posted row, so the grid shows the values the database stored rather than those typed
// (such as the code left at 0).
void TFZEL_CadPerfil::fdqPerfilAfterPost(data::Dataset& ds) { ds.refresh(); }

// Throwing data::Abort after the message cancels the delete; profile 1 is the one LiberaMenu
// rebuilds for privileged users.
void TFZEL_CadPerfil::fdqPerfilBeforeDelete(data::Dataset& ds) {
    const int perfil = ds[QStringLiteral("COD_Perfil")].asInt();
    if (perfil == 1) {
        widgets::showMessage(QStringLiteral("Atenção: Perfil Master, não pode ser excluido!!!"));
        throw data::Abort();
    }
    // At most one row is fetched: only whether any user has this profile matters.
    data::Query q(conn_, QStringLiteral("select first 1 * from ZEL_USUARIO Where COD_Perfil = :Perfil"));
    q.setParam(QStringLiteral("Perfil"), perfil);
    q.open();
    const bool emUso = !q.eof();
    q.close();
    if (emUso) {
        widgets::showMessage(QStringLiteral("Existe Usuários com este Perfil."));
        throw data::Abort();
    }
}

} // namespace acesso

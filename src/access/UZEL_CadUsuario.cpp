/*
 * Maintains the rows of ZEL_USUARIO in a register window. The constructor builds the search bar
 * and three datasets: the users, plus read-only profile and yes/no lists that feed two lookup
 * columns. It also routes the users dataset's insert, post and delete events to the member hooks.
 * BBuscaClick rebuilds and reopens all three datasets on each search. The post hook checks the
 * fields, refuses a duplicate login or the loss of the last privileged user, and hashes the
 * password. The delete hook and the post hook share outroPrevilegiado for the privileged-user
 * rule.
 */
#include "access/UZEL_CadUsuario.h"
#include "access/GrupoOrdem.h"
#include "platform/data/PasswordHash.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/Unicidade.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace acesso {

TFZEL_CadUsuario::TFZEL_CadUsuario(data::Connection& c, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção do Usuário")), conn_(c) {
    setObjectName(QStringLiteral("FZEL_CadUsuario"));
    // the same words when two workstations save one login at the same instant (db/07_unicos.sql)
    data::registraMensagemDeUnicidade(QStringLiteral("UX_ZEL_USUARIO_LOGIN"),
                                      QStringLiteral("Atenção: Login já utilizado por outro usuário!!!"));
    Panel1 = new widgets::SearchBar(this, QStringLiteral("Pesquisa"), QStringLiteral("&Busca"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    GDes = Panel1->GDes;
    BBusca = Panel1->BBusca;
    // Index 0 is the name order and index 1 the code order; BBuscaClick orders by code only for
    // index 1 and by upper-cased name for anything else.
    GOrd = new GrupoOrdem(QStringLiteral("Ordem"), {QStringLiteral("Nome"), QStringLiteral("Código ")}, Panel1);
    GOrd->setObjectName(QStringLiteral("GOrd"));
    Panel1->row->addWidget(GOrd);
    addBar(Panel1);

    // Both lookup sources are read-only: they only supply descriptions for the Perfil and Previl
    // columns of the user rows.
    fdqPerfil = new data::Dataset(&c, this);
    fdqPerfil->setObjectName(QStringLiteral("fdqPerfil"));
    fdqPerfil->readOnly = true;
    fdqSimNao = new data::Dataset(&c, this);
    fdqSimNao->setObjectName(QStringLiteral("fdqSimNao"));
    fdqSimNao->readOnly = true;

    fdqUsuario = new data::Dataset(&c, this);
    fdqUsuario->setObjectName(QStringLiteral("fdqUsuario"));
    // Perfil shows the DESCRICAO of the fdqPerfil row whose COD_PERFIL equals the user's
    // COD_PERFIL; Previl does the same with PREVILEGIADO against TIPO_SN in fdqSimNao.
    fdqUsuario->addLookupField(QStringLiteral("Perfil"), QStringLiteral("COD_PERFIL"), fdqPerfil,
                               QStringLiteral("COD_PERFIL"), QStringLiteral("DESCRICAO"), 30);
    fdqUsuario->addLookupField(QStringLiteral("Previl"), QStringLiteral("PREVILEGIADO"), fdqSimNao,
                               QStringLiteral("TIPO_SN"), QStringLiteral("DESCRICAO"), 10);
    // Set after an open because BBuscaClick closes and reopens the dataset on every search.
    fdqUsuario->afterOpen = [](data::Dataset& ds) {
        ds[QStringLiteral("COD_PERFIL")].displayLabel = QStringLiteral("Cod.Perfil");
        ds[QStringLiteral("PREVILEGIADO")].displayLabel = QStringLiteral("Previlegiado");
        // the list never shows a password, stored in clear or as its hash
        ds[QStringLiteral("SENHA")].onGetText = [](const data::Field& f, int row) {
            // An empty password shows as empty rather than as asterisks, so a user without a
            // password is still visible in the list.
            return f.valueAt(row).toString().isEmpty() ? QString() : QStringLiteral("******");
        };
    };
    fdqUsuario->afterInsert = [this](data::Dataset& ds) { fdqUsuarioAfterInsert(ds); };
    fdqUsuario->beforePost = [this](data::Dataset& ds) { fdqUsuarioBeforePost(ds); };
    fdqUsuario->afterPost = [this](data::Dataset& ds) { fdqUsuarioAfterPost(ds); };
    fdqUsuario->beforeDelete = [this](data::Dataset& ds) { fdqUsuarioBeforeDelete(ds); };
    setDataset(fdqUsuario, {{QStringLiteral("COD_USUARIO"), QStringLiteral("Código"), 7, QString(), true},
                            {QStringLiteral("NOME"), QStringLiteral("NOME"), 30},
                            {QStringLiteral("N_USUARIO"), QStringLiteral("Login"), 15},
                            {QStringLiteral("SENHA"), QStringLiteral("Senha"), 12},
                            {QStringLiteral("Perfil"), QStringLiteral("Perfil"), 30},
                            {QStringLiteral("Previl"), QStringLiteral("Previlegiado"), 13}});

    // Changing the order reruns the search at once, just as the search button does.
    connect(Panel1, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(GOrd, &GrupoOrdem::clicked, this, widgets::guarded([this] { BBuscaClick(); }));
    resize(900, 460);
}

// The list is loaded as soon as the window is shown, with no filter text and the current order.
void TFZEL_CadUsuario::FormShow() { BBuscaClick(); }

void TFZEL_CadUsuario::BBuscaClick() {
    // Every later condition is appended with "and", so this base filter holds for every search.
    QString sql = QStringLiteral(" SELECT * FROM ZEL_USUARIO Where COD_USUARIO>1");
    const QString texto = GDes->text();
    if (!texto.isEmpty())
        sql += QStringLiteral(" and (") + widgets::SearchBar::likeClause(QStringLiteral("upper(Nome)")) +
               QStringLiteral(")");
    // For example, text "ana" with the code order gives "... COD_USUARIO>1 and (<like on
    // upper(Nome)>) Order by COD_USUARIO".
    sql += GOrd->itemIndex() == 1 ? QStringLiteral(" Order by COD_USUARIO") : QStringLiteral(" Order by Upper(Nome)");

    // The two lookup sources are opened before fdqUsuario, which opens last, so both are open when
    // the user rows are read.
    fdqSimNao->close();
    fdqSimNao->setSql(QStringLiteral("SELECT * FROM Z_SIMNAO"));
    fdqSimNao->open();
    fdqUsuario->close();
    fdqUsuario->setSql(sql);
    // The PESQ parameter exists in the SQL only when the like clause was added, so it is bound
    // under the same condition, upper-cased like upper(Nome).
    if (!texto.isEmpty())
        fdqUsuario->setParam(QStringLiteral("PESQ"), widgets::SearchBar::likeAnywhere(texto.toUpper()));
    fdqPerfil->close();
    fdqPerfil->setSql(QStringLiteral("SELECT * FROM ZEL_Perfil\nOrder By Cod_Perfil"));
    fdqPerfil->open();
    fdqUsuario->open();
}

// A new row starts with code 0, empty texts, profile 1 and not privileged; with code 0, the login
// check in the post hook compares against every stored user.
void TFZEL_CadUsuario::fdqUsuarioAfterInsert(data::Dataset& ds) {
    ds[QStringLiteral("COD_USUARIO")].setValue(0);
    ds[QStringLiteral("NOME")].setValue(QString());
    ds[QStringLiteral("N_USUARIO")].setValue(QString());
    ds[QStringLiteral("SENHA")].setValue(QString());
    ds[QStringLiteral("COD_PERFIL")].setValue(1);
    ds[QStringLiteral("PREVILEGIADO")].setValue(QStringLiteral("N"));
}

// Each refusal shows its message and throws data::Abort out of the hook, which ends the post and
// skips the later checks.
void TFZEL_CadUsuario::fdqUsuarioBeforePost(data::Dataset& ds) {
    const auto recusa = [](const char* texto) {
        widgets::showMessage(QString::fromUtf8(texto));
        throw data::Abort();
    };
    // At least two characters: "A" is refused and "Al" passes.
    if (ds[QStringLiteral("NOME")].asString().size() < 2) recusa("Atenção: Nome Incompleto!!!");
    if (ds[QStringLiteral("N_USUARIO")].asString().isEmpty()) recusa("Atenção: Login Incompleto!!!");
    if (ds[QStringLiteral("SENHA")].asString().isEmpty()) recusa("Atenção: Senha Incompleta!!!");
    // Only null or non-positive codes are refused here; whether the profile exists is not checked.
    if (ds[QStringLiteral("COD_PERFIL")].isNull() || ds[QStringLiteral("COD_PERFIL")].asInt() <= 0)
        recusa("Atenção: Código do Perfil inválido!!!");
    // one account per login: the sign-in could not tell two apart (the support
    // account counts too, though this window does not list it)
    data::Query q(conn_, QStringLiteral(
        "select first 1 COD_USUARIO from ZEL_USUARIO where N_USUARIO = :Login and COD_USUARIO <> :Codigo"));
    q.setParam(QStringLiteral("Login"), ds[QStringLiteral("N_USUARIO")].asString());
    // The row's own code is excluded, so saving an unchanged login on an existing user does not
    // count as a clash.
    q.setParam(QStringLiteral("Codigo"), ds[QStringLiteral("COD_USUARIO")].asInt());
    q.open();
    const bool usado = !q.eof();
    q.close();
    if (usado) recusa("Atenção: Login já utilizado por outro usuário!!!");
    // Any value other than S or N, including empty, is stored as N.
    const QString previlegiado = ds[QStringLiteral("PREVILEGIADO")].asString();
    if (previlegiado != QLatin1String("S") && previlegiado != QLatin1String("N"))
        ds[QStringLiteral("PREVILEGIADO")].setValue(QStringLiteral("N"));
    // the last privileged user taken down to an ordinary one locks the users out as a delete would
    const int codigo = ds[QStringLiteral("COD_USUARIO")].asInt();
    // Refused only when all of these hold: the new value is not S, the row is a stored user other
    // than 1, its stored value is S, and no other privileged user exists. For example, with user 2
    // as S and user 3 as N, setting user 2 to N is refused.
    if (ds[QStringLiteral("PREVILEGIADO")].asString() != QLatin1String("S") && codigo > 1 &&
        conn_.scalar(QStringLiteral("select PREVILEGIADO from ZEL_USUARIO where COD_USUARIO = :Codigo"),
                     {{QStringLiteral("Codigo"), codigo}})
                .toString() == QLatin1String("S") &&
        !outroPrevilegiado(codigo))
        recusa("Atenção: último usuário previlegiado, não pode deixar de ser previlegiado!!!");
    // a password typed here is stored as its hash; the hash read with the row stays
    const QString senha = ds[QStringLiteral("SENHA")].asString();
    // For a new row (code 0), no stored row is expected, so lida is empty.
    const QVariant lida = conn_.scalar(QStringLiteral("select SENHA from ZEL_USUARIO where COD_USUARIO = :Codigo"),
                                       {{QStringLiteral("Codigo"), ds[QStringLiteral("COD_USUARIO")].asInt()}});
    // The value is kept only when it already looks like a hash and equals the stored one, as when
    // an unchanged row is saved. Any typed text is hashed, as is a hash-looking text that differs
    // from the stored value.
    if (!(data::isPasswordHash(senha) && lida.toString() == senha)) ds[QStringLiteral("SENHA")].setValue(data::hashPassword(senha));
}

// Rereads after each save, so the grid shows the stored values, such as the hashed password.
void TFZEL_CadUsuario::fdqUsuarioAfterPost(data::Dataset& ds) { ds.refresh(); }

// Whoever is deleted, someone must still be able to administer the users: not the
// signed-in user, and not the last privileged user (the support account aside).
void TFZEL_CadUsuario::fdqUsuarioBeforeDelete(data::Dataset& ds) {
    const auto recusa = [](const QString& texto) {
        widgets::showMessage(texto);
        throw data::Abort();
    };
    const int codigo = ds[QStringLiteral("COD_USUARIO")].asInt();
    if (codigo == 1) recusa(QStringLiteral("Atenção: Usuário Master, não pode ser excluido!!!"));
    // usuarioConectado stays 0 unless the opener sets it, and no listed row has code 0, so the
    // check only matters once it is set.
    if (codigo == usuarioConectado)
        recusa(QStringLiteral("Atenção: o usuário conectado não pode excluir a si mesmo!!!"));
    // Uses the PREVILEGIADO of the row as loaded in the dataset, not a fresh read.
    if (ds[QStringLiteral("PREVILEGIADO")].asString() == QLatin1String("S") && !outroPrevilegiado(codigo))
        recusa(QStringLiteral("Atenção: último usuário previlegiado, não pode ser excluido!!!"));
}

// Looks for at most one row: privileged, not user 1 and not codigo. For example, with only user 2
// privileged, outroPrevilegiado(2) is false and outroPrevilegiado(3) is true.
bool TFZEL_CadUsuario::outroPrevilegiado(int codigo) {
    data::Query q(conn_, QStringLiteral("select first 1 COD_USUARIO from ZEL_USUARIO where PREVILEGIADO = 'S' "
                                        "and COD_USUARIO > 1 and COD_USUARIO <> :Codigo"));
    q.setParam(QStringLiteral("Codigo"), codigo);
    q.open();
    return !q.eof();
}

} // namespace acesso

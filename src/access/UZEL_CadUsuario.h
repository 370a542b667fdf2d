#pragma once
#include "platform/data/Connection.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/SearchBar.h"

class QLineEdit;
class QPushButton;

namespace data {
class Dataset;
}

namespace acesso {

class GrupoOrdem;

// The users (the support account, user 1, is never listed): name, login, password,
// profile and whether the user is privileged, searched by name as the text is typed.
class TFZEL_CadUsuario : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFZEL_CadUsuario(data::Connection& c, QWidget* parent = nullptr);

    widgets::SearchBar* Panel1;
    QLineEdit* GDes;
    QPushButton* BBusca;
    GrupoOrdem* GOrd;
    data::Dataset* fdqUsuario;
    data::Dataset* fdqPerfil;   // feeds the Perfil lookup
    data::Dataset* fdqSimNao;   // feeds the Previl lookup
    int usuarioConectado = 0;   // the signed-in user, who cannot delete their own user

    void FormShow() override;
    void BBuscaClick();
    void fdqUsuarioAfterInsert(data::Dataset& ds);
    void fdqUsuarioBeforePost(data::Dataset& ds);
    void fdqUsuarioAfterPost(data::Dataset& ds);
    void fdqUsuarioBeforeDelete(data::Dataset& ds);

private:
    // whether a privileged user other than `codigo` (and the support account) exists
    bool outroPrevilegiado(int codigo);
    data::Connection& conn_;
};

} // namespace acesso

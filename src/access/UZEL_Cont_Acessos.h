#pragma once
#include "access/ListaAcessos.h"

namespace acesso {

// The grants of one user beyond those of the user's profile: an entry the profile
// grants stays so; a double click grants a blocked entry to the user or takes the
// user's grant away; Grava writes them.
class TFZEL_Cont_Acessos : public JanelaAcessos {
    Q_OBJECT
public:
    explicit TFZEL_Cont_Acessos(data::Connection& c, QWidget* parent = nullptr);

    QPushButton* CTDoc;

    int usuarioEditado() const { return usuario_; }  // 0 while none is loaded

    void CTDocClick();
    // loads the user whose code is in GUsu
    void carregaUsuario();
    void DBGrid1DblClick() override;
    void BGravaClick() override;

protected:
    void recarrega() override;

private:
    int usuario_ = 0;
    int perfil_ = 0;
};

} // namespace acesso

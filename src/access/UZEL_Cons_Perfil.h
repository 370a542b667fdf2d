#pragma once
#include "access/Consulta.h"

namespace acesso {

// Search of a profile by description or by the digits of its code; the chosen
// COD_PERFIL is codigoEscolhido().
class TFZEL_Cons_Perfil : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TFZEL_Cons_Perfil(data::Connection& c, QWidget* parent = nullptr);

protected:
    QString instrucao(bool alfabetica) const override;
};

} // namespace acesso

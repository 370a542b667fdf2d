#pragma once
#include "access/Consulta.h"

namespace acesso {

// Search of a user by name or login (the support account included); the chosen
// COD_USUARIO is codigoEscolhido().
class TFZEL_Cons_Usuario : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TFZEL_Cons_Usuario(data::Connection& c, QWidget* parent = nullptr);

protected:
    QString instrucao(bool alfabetica) const override;
};

} // namespace acesso

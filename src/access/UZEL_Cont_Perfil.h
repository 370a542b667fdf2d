#pragma once
#include "access/ListaAcessos.h"

namespace acesso {

// The grants of a profile: every menu entry, blocked or granted; a double click
// switches an entry with its branch; Grava writes them.
class TFZEL_Cont_Perfil : public JanelaAcessos {
    Q_OBJECT
public:
    explicit TFZEL_Cont_Perfil(data::Connection& c, QWidget* parent = nullptr);

    QPushButton* BUsu;
    QPushButton* BLibera;
    QPushButton* BBloqueia;

    int perfilEditado() const { return perfil_; }  // 0 while none is loaded

    void GUsuExit();
    void BUsuClick();
    void BLiberaClick();
    void BBloqueiaClick();
    void DBGrid1DblClick() override;
    void BGravaClick() override;

protected:
    void recarrega() override;

private:
    void todas(const QString& estado);
    int perfil_ = 0;
    QString lido_;  // the code as GUsuExit last read it
};

} // namespace acesso

#pragma once
#include "platform/data/Connection.h"
#include <QDialog>

class QAction;
class QLabel;
class QMenuBar;

namespace acesso {

// The access control of the privileged users: its own menu opens the profiles, the
// users and the two permission editors, each as a modal window.
class TFZEL_Principal : public QDialog {
    Q_OBJECT
public:
    explicit TFZEL_Principal(data::Connection& c, QWidget* parent = nullptr);

    QMenuBar* MainMenu1;
    QAction* Perfil1;
    QAction* Usurio1;
    QAction* Perfil2;
    QAction* Usurio2;
    QLabel* Image1;  // the background picture, set by whoever opens the window
    int usuarioConectado = 0;  // the signed-in user, handed to the users' window

    void Perfil1Click();
    void Usurio1Click();
    void Perfil2Click();
    void Usurio2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Connection& conn_;
    bool mostrada_ = false;
};

} // namespace acesso

#pragma once
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {

// The controls every window builds the same way, named as the window names them.

// A button that Enter does not press behind the user's back (Enter moves the focus).
QPushButton* botao(QWidget* parent, const QString& nome, const QString& texto);
QLineEdit* campo(QWidget* parent, const QString& nome);
// A password edit; the program's style shows its characters as "*".
QLineEdit* campoSenha(QWidget* parent, const QString& nome);
// A row of buttons aligned to the right.
QHBoxLayout* botoesADireita(std::initializer_list<QPushButton*> botoes);

} // namespace widgets

/*
 * Creates common Qt controls with an object name and a parent, so the parent owns each one.
 * campoSenha builds on campo, and botoesADireita returns a layout with no parent, which the caller
 * must install.
 */
#include "platform/widgets/Controles.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

QPushButton* botao(QWidget* parent, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* campo(QWidget* parent, const QString& nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    return e;
}

QLineEdit* campoSenha(QWidget* parent, const QString& nome) {
    QLineEdit* e = campo(parent, nome);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QHBoxLayout* botoesADireita(std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    // The stretch goes first and takes the free space to the left of the buttons.
    linha->addStretch();
    for (QPushButton* b : botoes) linha->addWidget(b);
    return linha;
}

} // namespace widgets

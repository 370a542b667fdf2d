/*
 * Puts one radio button per item in a group box, each with an id equal to its index. itemIndex
 * therefore returns the checked index, which is 0 at start unless the list is empty. escolhe
 * clicks by index and ignores an index with no button. Every click, whether by the user or by
 * escolhe, is re-emitted as clicked(id).
 */
#include "access/GrupoOrdem.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace acesso {

GrupoOrdem::GrupoOrdem(const QString& titulo, const QStringList& itens, QWidget* parent) : QGroupBox(titulo, parent) {
    grupo_ = new QButtonGroup(this);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], this);
        b->setChecked(i == 0);
        grupo_->addButton(b, i);
        linha->addWidget(b);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, &GrupoOrdem::clicked);
}

int GrupoOrdem::itemIndex() const { return grupo_->checkedId(); }

void GrupoOrdem::escolhe(int item) {
    if (QAbstractButton* b = grupo_->button(item)) b->click();
}

} // namespace acesso

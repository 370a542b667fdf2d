#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace acesso {

// A titled group of radio buttons side by side that chooses the order of a list
// (it is not tied to a field). The first item starts selected.
class GrupoOrdem : public QGroupBox {
    Q_OBJECT
public:
    GrupoOrdem(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
    int itemIndex() const;
    // selects an item as a click does (clicked is emitted)
    void escolhe(int item);

signals:
    void clicked(int item);

private:
    QButtonGroup* grupo_;
};

} // namespace acesso

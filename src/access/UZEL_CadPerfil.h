#pragma once
#include "platform/data/Connection.h"
#include "platform/widgets/JanelaCadastro.h"

namespace data {
class Dataset;
}

namespace acesso {

// The profiles: code (given by the database) and description. Profile 1, the
// administrators', and profiles that users still have cannot be deleted.
class TFZEL_CadPerfil : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFZEL_CadPerfil(data::Connection& c, QWidget* parent = nullptr);

    data::Dataset* fdqPerfil;

    void FormShow() override;
    void fdqPerfilAfterInsert(data::Dataset& ds);
    void fdqPerfilAfterPost(data::Dataset& ds);
    void fdqPerfilBeforeDelete(data::Dataset& ds);

private:
    data::Connection& conn_;
};

} // namespace acesso

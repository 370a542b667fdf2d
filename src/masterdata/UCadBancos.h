#pragma once
#include "platform/widgets/JanelaCadastro.h"
#include <QVariant>
#include <functional>

namespace data {
class Connection;
class Dataset;
}

// Banks: number and name. A bank that still has accounts keeps its number and cannot be
// deleted; a new name is copied to every account of the bank.
class TFCadBancos : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadBancos(data::Connection& conexao, QWidget* parent = nullptr);

    data::Dataset* FDQuery;

    void FormShow() override;
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    void FDQueryBeforeDelete(data::Dataset& ds);

    static QString msgTemAgencias();  // "Existe Agências com este Banco."

private:
    bool temAgencias(const QVariant& codigo) const;
    void gravaBanco(data::Dataset& ds, const std::function<void()>& grava);

    data::Connection& conexao_;
    QVariant codigoLido_;    // COD_BANCO of the row in edit as it was read; null for a new row
    QVariant codigoGravado_; // the same, kept by the last post for the step after it
    QString nomeGravado_;    // NOME of the last post
};

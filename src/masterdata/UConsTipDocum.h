#pragma once
#include "masterdata/Pesquisa.h"
#include "platform/widgets/JanelaCadastro.h"
#include <optional>

class QLineEdit;
class QPushButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class SearchBar;
}

// Search of a document type: the caller shows it modally; a double click on a row sets
// OK and closes it, and the caller then reads the row (codigoEscolhido, or FDQuery).
class TFConsTipDocum : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFConsTipDocum(data::Connection& conexao, QWidget* parent = nullptr);

    // the ordering chosen by the title clicks; every opening starts by the description
    static inline pesquisa::Ordem ordem = pesquisa::Ordem::Nenhuma;
    static const pesquisa::Esquema esquema;

    bool OK = false;
    widgets::SearchBar* Pesquisa;
    QLineEdit* GDes;
    QPushButton* BBusca;
    data::Dataset* FDQuery;
    data::Dataset* FDQDebCred;

    void FormShow() override;
    void BBuscaClick();
    void DBGrid1TitleClick();
    void DBGrid1DblClick();

    // COD_TPDOCUM of the row chosen; nothing when the dialog was closed without a choice
    std::optional<int> codigoEscolhido() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool foiMostrada_ = false;
};

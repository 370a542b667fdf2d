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

// Search of an active standard history: the caller shows it modally; a double click on
// a row sets OK and closes it, and the caller then reads the row (historicoEscolhido,
// or FDQuery).
class TFConsHistor : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFConsHistor(data::Connection& conexao, QWidget* parent = nullptr);

    // the ordering chosen by the title clicks; kept while the program runs
    static inline pesquisa::Ordem ordem = pesquisa::Ordem::Nenhuma;
    static const pesquisa::Esquema esquema;

    bool OK = false;
    widgets::SearchBar* Pesquisa;
    QLineEdit* GDes;
    QPushButton* BBusca;
    QPushButton* BGera;
    data::Dataset* FDQuery;
    data::Dataset* FDQTpDocum;

    void FormShow() override;
    void BBuscaClick();
    void BGeraClick();
    void DBGrid1TitleClick();
    void DBGrid1DblClick();

    // HISTORICO of the row chosen; nothing when the dialog was closed without a choice
    std::optional<QString> historicoEscolhido() const;

private:
    data::Connection& conexao_;
};

#pragma once
#include "masterdata/Pesquisa.h"
#include "platform/widgets/JanelaCadastro.h"

class QLineEdit;
class QPushButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class SearchBar;
}

// Standard histories: texts offered when a statement entry is typed, each under a
// document type, active or not. The list can be filled from the texts already used in
// the statement (BGera).
class TFCadHistor : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadHistor(data::Connection& conexao, QWidget* parent = nullptr);

    // the ordering chosen by the title clicks; kept while the program runs
    static inline pesquisa::Ordem ordem = pesquisa::Ordem::Nenhuma;
    static const pesquisa::Esquema esquema;

    widgets::SearchBar* Pesquisa;
    QLineEdit* GDes;
    QPushButton* BBusca;
    QPushButton* BGera;
    data::Dataset* FDQuery;
    data::Dataset* FDQTpDocum;  // the types offered by "Tipo de Documento"
    data::Dataset* FDQSimNao;   // the answers offered by "Ativo"

    void FormShow() override;
    void BBuscaClick();
    void BGeraClick();
    void DBGrid1TitleClick();
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);

private:
    data::Connection& conexao_;
};

namespace historicos {

// The button that fills the histories from the statement: caption, hint and name.
QPushButton* botaoGera(QWidget* parent);
// Runs P_GERA_HISTORICOS with the button disabled and showing "Gerando...", gives the
// button back (also when the procedure fails) and reads the list again.
void gera(data::Connection& conexao, QPushButton& BGera, data::Dataset& lista);
// Moves GEN_Historicos to the highest SEQUENCIA in use.
void ressincronizaGerador(data::Connection& conexao);

} // namespace historicos

/*
 * Runs a read-only search of active standard histories, with a search bar, a generate button and a
 * row-selecting grid. FormShow clears OK, opens the document-type list for the TDocum column and
 * runs the search. A double click on a non-empty result sets OK and accepts the dialog.
 * historicoEscolhido then reads HISTORICO from the query's current row.
 */
#include "masterdata/UConsHistor.h"
#include "masterdata/UCadHistor.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/SearchBar.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// Histories with a type code of 0 or below, and inactive ones, are excluded. The search runs over
// the type code joined with the upper-cased text.
const pesquisa::Esquema TFConsHistor::esquema{
    QStringLiteral("SELECT * FROM Historicos Where COD_TPDOCUM>0 and ATIVO='S'"),
    QStringLiteral("(COD_TPDOCUM||upper(HISTORICO))"), QStringLiteral(" Order By HISTORICO,COD_TPDOCUM,Sequencia"),
    QStringLiteral(" Order By COD_TPDOCUM,HISTORICO")};

// The navigator offers only the move buttons and refresh, so there is no insert, edit or delete.
TFConsHistor::TFConsHistor(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Consulta de Históricos"),
                     widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh)),
      conexao_(conexao) {
    setObjectName(QStringLiteral("FConsHistor"));
    Pesquisa = new widgets::SearchBar(this);
    GDes = Pesquisa->GDes;
    BBusca = Pesquisa->BBusca;
    // The generate button sits in the search bar's own row, next to the search field.
    BGera = historicos::botaoGera(Pesquisa);
    Pesquisa->row->addWidget(BGera);
    addBar(Pesquisa);

    FDQTpDocum = new data::Dataset(&conexao, this);
    FDQTpDocum->setObjectName(QStringLiteral("FDQTpDocum"));
    FDQTpDocum->setSql(QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));
    FDQTpDocum->readOnly = true;

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->readOnly = true;
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    setDataset(FDQuery, {{QStringLiteral("TDocum"), QStringLiteral("Tipo de Documento"), 18},
                         {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 42}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);

    connect(Pesquisa, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(BGera, &QPushButton::clicked, this, widgets::guarded([this] { BGeraClick(); }));
    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, widgets::guarded([this] { DBGrid1TitleClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, widgets::guarded([this] { DBGrid1DblClick(); }));
    resize(560, 440);
}

void TFConsHistor::FormShow() {
    OK = false;
    FDQTpDocum->open();
    BBuscaClick();
}

void TFConsHistor::BBuscaClick() { pesquisa::executa(*FDQuery, esquema, GDes->text(), ordem); }

void TFConsHistor::BGeraClick() { historicos::gera(conexao_, *BGera, *FDQuery); }

void TFConsHistor::DBGrid1TitleClick() {
    ordem = pesquisa::aposClique(ordem);
    BBuscaClick();
}

// When the result is closed or empty, nothing happens: OK stays false and the dialog stays open.
void TFConsHistor::DBGrid1DblClick() {
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    OK = true;
    accept();
}

// Reads the row current at call time. OK must be set and the query still open and non-empty, or
// the result is nothing.
std::optional<QString> TFConsHistor::historicoEscolhido() const {
    if (!OK || !FDQuery->isActive() || FDQuery->isEmpty()) return std::nullopt;
    return FDQuery->field(QStringLiteral("HISTORICO")).asString();
}

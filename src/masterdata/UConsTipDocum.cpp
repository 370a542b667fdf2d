/*
 * Runs a read-only search of document types that returns a chosen code to the caller. Each
 * FormShow clears OK, sets the ordering back to Primeira, opens the debit/credit list for the DC
 * column and searches. A double click on a non-empty result sets OK and accepts, and
 * codigoEscolhido then reads COD_TPDOCUM from the current row. The focus goes to the search field
 * only on the first show that the program itself requests.
 */
#include "masterdata/UConsTipDocum.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/SearchBar.h"
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

const pesquisa::Esquema TFConsTipDocum::esquema{QStringLiteral("SELECT * FROM TP_DOCUM Where COD_TPDOCUM>0"),
                                                QStringLiteral("(COD_TPDOCUM||upper(DESCRICAO))"),
                                                QStringLiteral(" Order By DESCRICAO"),
                                                QStringLiteral(" Order By COD_TPDOCUM")};

TFConsTipDocum::TFConsTipDocum(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Consulta de Tipos de Documento "),
                     widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh)) {
    setObjectName(QStringLiteral("FConsTipDocum"));
    Pesquisa = new widgets::SearchBar(this);
    GDes = Pesquisa->GDes;
    BBusca = Pesquisa->BBusca;
    addBar(Pesquisa);

    FDQDebCred = new data::Dataset(&conexao, this);
    FDQDebCred->setObjectName(QStringLiteral("FDQDebCred"));
    FDQDebCred->setSql(QStringLiteral("SELECT * FROM Z_DEB_CRED\nOrder By DESCRICAO"));
    FDQDebCred->readOnly = true;

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->readOnly = true;
    FDQuery->addLookupField(QStringLiteral("DC"), QStringLiteral("TIPO_DC"), FDQDebCred, QStringLiteral("TIPO_DC"),
                            QStringLiteral("DESCRICAO"), 15);
    setDataset(FDQuery, {{QStringLiteral("COD_TPDOCUM"), QStringLiteral("Código"), 7, QStringLiteral("0000")},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 18},
                         {QStringLiteral("DC"), QStringLiteral("Deb/Cred"), 17}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);

    connect(Pesquisa, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, widgets::guarded([this] { DBGrid1TitleClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, widgets::guarded([this] { DBGrid1DblClick(); }));
    resize(460, 420);
}

void TFConsTipDocum::FormShow() {
    OK = false;
    // ordem is static, but it is reset here on every opening. A title click changes it only until
    // the next FormShow.
    ordem = pesquisa::Ordem::Primeira;
    FDQDebCred->open();
    BBuscaClick();
}

// primeira is worked out before the base class runs, and spontaneous shows from the window system
// do not count. foiMostrada_ then limits the focus move to a single time.
void TFConsTipDocum::showEvent(QShowEvent* e) {
    const bool primeira = !foiMostrada_ && !e->spontaneous();
    JanelaCadastro::showEvent(e);
    if (primeira) {
        foiMostrada_ = true;
        GDes->setFocus();
    }
}

void TFConsTipDocum::BBuscaClick() { pesquisa::executa(*FDQuery, esquema, GDes->text(), ordem); }

void TFConsTipDocum::DBGrid1TitleClick() {
    ordem = pesquisa::aposClique(ordem);
    BBuscaClick();
}

// An empty or closed result leaves OK false and the dialog open.
void TFConsTipDocum::DBGrid1DblClick() {
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    OK = true;
    accept();
}

// Gives the code of the row current at call time, or nothing unless OK is set and rows are
// present.
std::optional<int> TFConsTipDocum::codigoEscolhido() const {
    if (!OK || !FDQuery->isActive() || FDQuery->isEmpty()) return std::nullopt;
    return FDQuery->field(QStringLiteral("COD_TPDOCUM")).asInt();
}

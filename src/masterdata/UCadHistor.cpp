/*
 * Maintains the standard histories of the document types above zero. A search bar filters and
 * orders the list through pesquisa::executa, and a title click moves to the next ordering, which
 * is kept in the static ordem. The Gera button runs a stored procedure that builds histories from
 * the statement and then re-reads the list. FormShow opens the two lookup lists for the type
 * description and the active answer, brings GEN_Historicos up to the highest SEQUENCIA, and then
 * runs the first search.
 */
#include "masterdata/UCadHistor.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/SearchBar.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace historicos {

QPushButton* botaoGera(QWidget* parent) {
    QPushButton* b = widgets::botao(parent, QStringLiteral("BGera"), QStringLiteral("&Gera"));
    b->setToolTip(QStringLiteral("Gera históricos a partir dos lançamentos do extrato."));
    return b;
}

void gera(data::Connection& conexao, QPushButton& BGera, data::Dataset& lista) {
    {
        const QString legenda = BGera.text();
        struct Devolve {
            QPushButton& b;
            QString legenda;
            ~Devolve() {
                b.setText(legenda);
                b.setEnabled(true);
            }
        } devolve{BGera, legenda};
        BGera.setEnabled(false);
        BGera.setText(QStringLiteral("Gerando..."));
        // Paints the new caption at once, because the procedure call below keeps the event loop
        // busy until it ends.
        BGera.repaint();
        conexao.execute(QStringLiteral("EXECUTE PROCEDURE P_GERA_HISTORICOS"));
    }
    lista.refresh();
}

// Forward only: a generator moved back could hand out a number another workstation
// holds in an insert not yet committed.
void ressincronizaGerador(data::Connection& conexao) {
    // GEN_ID(GEN_Historicos, 0) reads the current value, and the outer GEN_ID adds the difference,
    // floored at 0. With MAX(Sequencia) 120 and the generator at 100, it adds 20. With the
    // generator at 130, it adds 0 and the generator stays put.
    conexao.scalar(QStringLiteral("SELECT GEN_ID(GEN_Historicos, MAXVALUE(0, COALESCE((SELECT MAX(Sequencia) FROM "
                                  "Historicos), 0) - GEN_ID(GEN_Historicos, 0))) FROM RDB$DATABASE"));
}

} // namespace historicos

// Handed to pesquisa::executa together with the typed text and the ordering: the base SELECT, an
// expression joining the type code to the upper-cased history, and two ORDER BY clauses.
const pesquisa::Esquema TFCadHistor::esquema{QStringLiteral("SELECT * FROM Historicos Where COD_TPDOCUM>0"),
                                             QStringLiteral("(COD_TPDOCUM||upper(HISTORICO))"),
                                             QStringLiteral(" Order By HISTORICO,COD_TPDOCUM,Sequencia"),
                                             QStringLiteral(" Order By COD_TPDOCUM,HISTORICO")};

TFCadHistor::TFCadHistor(data::Connection& conexao, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Manutenção de Históricos")), conexao_(conexao) {
    setObjectName(QStringLiteral("FCadHistor"));
    Pesquisa = new widgets::SearchBar(this);
    // GDes and BBusca point at the search bar's own controls.
    GDes = Pesquisa->GDes;
    BBusca = Pesquisa->BBusca;
    BGera = historicos::botaoGera(Pesquisa);
    Pesquisa->row->addWidget(BGera);
    addBar(Pesquisa);

    FDQTpDocum = new data::Dataset(&conexao, this);
    FDQTpDocum->setObjectName(QStringLiteral("FDQTpDocum"));
    FDQTpDocum->setSql(QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));
    FDQTpDocum->readOnly = true;
    FDQSimNao = new data::Dataset(&conexao, this);
    FDQSimNao->setObjectName(QStringLiteral("FDQSimNao"));
    FDQSimNao->setSql(QStringLiteral("SELECT * FROM Z_SimNao\nOrder By DESCRICAO"));
    FDQSimNao->readOnly = true;

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // The TDocum and Reg_Ativo columns show the DESCRICAO that matches COD_TPDOCUM and ATIVO in
    // the two read-only lists.
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    FDQuery->addLookupField(QStringLiteral("Reg_Ativo"), QStringLiteral("ATIVO"), FDQSimNao, QStringLiteral("TIPO_SN"),
                            QStringLiteral("DESCRICAO"), 3);
    FDQuery->afterInsert = [this](data::Dataset& ds) { FDQueryAfterInsert(ds); };
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };
    setDataset(FDQuery, {{QStringLiteral("TDocum"), QStringLiteral("Tipo de Documento"), 18},
                         {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 42},
                         {QStringLiteral("Reg_Ativo"), QStringLiteral("Ativo"), 6}});

    connect(Pesquisa, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(BGera, &QPushButton::clicked, this, widgets::guarded([this] { BGeraClick(); }));
    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, widgets::guarded([this] { DBGrid1TitleClick(); }));
    resize(640, 460);
}

void TFCadHistor::FormShow() {
    // The lookup lists are opened before the first search, so the grid's descriptions have rows to
    // resolve against.
    FDQTpDocum->open();
    FDQSimNao->open();
    historicos::ressincronizaGerador(conexao_);
    BBuscaClick();
}

void TFCadHistor::BBuscaClick() { pesquisa::executa(*FDQuery, esquema, GDes->text(), ordem); }

void TFCadHistor::BGeraClick() { historicos::gera(conexao_, *BGera, *FDQuery); }

void TFCadHistor::DBGrid1TitleClick() {
    // ordem is static, so the ordering chosen here stays for every later window of this class.
    ordem = pesquisa::aposClique(ordem);
    BBuscaClick();
}

void TFCadHistor::FDQueryAfterInsert(data::Dataset& ds) {
    // A row left at type 0 falls outside the esquema's COD_TPDOCUM>0 filter the next time the list
    // is read.
    ds[QStringLiteral("SEQUENCIA")].setValue(0);
    ds[QStringLiteral("COD_TPDOCUM")].setValue(0);
    ds[QStringLiteral("HISTORICO")].setValue(QString());
    ds[QStringLiteral("ATIVO")].setValue(QStringLiteral("S"));
}

void TFCadHistor::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

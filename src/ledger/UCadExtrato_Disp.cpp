/*
 * Shows the balances of the active accounts up to a chosen date: totals of forecast and settled
 * balances and open cheques, plus, when a house account is among them, a panel with difference,
 * returned cheques, savings and total. BRecalcClick runs two stored procedures, then rereads the
 * accounts and P_CHQABERTO inside one retried transaction. It keeps the results in members, and
 * mostraValores writes them to the fields. FormShow runs it once on the first show, then hands
 * BRecalc and the cheque and account names to ledger::destacaQuandoMudar.
 */
#include "ledger/UCadExtrato_Disp.h"
#include "ledger/ExtratoAoVivo.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Builds a right-aligned, read-only display field that takes no focus and is owned by dono.
QLineEdit* valor(QWidget* dono, const char* nome) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// the approval (a green tick) and refusal (a red cross) pictures
QPixmap figura(bool aprovado) {
    // A 60-pixel disc inside a transparent 64×64 pixmap, with a white tick or cross drawn over it.
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor cor = aprovado ? QColor(0, 150, 60) : QColor(200, 30, 30);
    g.setBrush(cor);
    g.setPen(Qt::NoPen);
    g.drawEllipse(2, 2, 60, 60);
    g.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (aprovado) {
        g.drawPolyline(QPolygon({QPoint(17, 33), QPoint(28, 44), QPoint(47, 21)}));
    } else {
        g.drawLine(21, 21, 43, 43);
        g.drawLine(43, 21, 21, 43);
    }
    return p;
}

} // namespace

TFCadExtrato_Disp::TFCadExtrato_Disp(data::Connection& conexao, const QDate& CDta, QWidget* parent)
    : QDialog(parent), conexao_(conexao), CDta_(CDta) {
    setObjectName(QStringLiteral("FCadExtrato_Disp"));
    setWindowTitle(QStringLiteral("Disponibilidades nas contas"));
    GDtD = new widgets::DateEdit(this);
    GDtD->setObjectName(QStringLiteral("GDtD"));
    GSNor = valor(this, "GSNor");
    GSBai = valor(this, "GSBai");
    GChq = valor(this, "GChq");
    BRecalc = new QPushButton(QStringLiteral("&Recalcula"), this);
    BRecalc->setObjectName(QStringLiteral("BRecalc"));
    BRecalc->setAutoDefault(false);
    auto* esquerda = new QFormLayout;
    esquerda->addRow(QStringLiteral("Até a Data"), GDtD);
    esquerda->addRow(QStringLiteral("Saldo Previsto"), GSNor);
    esquerda->addRow(QStringLiteral("Saldo Baixado"), GSBai);
    esquerda->addRow(QStringLiteral("Chq.em Aberto"), GChq);
    esquerda->addRow(BRecalc);

    PDireita = new QGroupBox(this);
    PDireita->setObjectName(QStringLiteral("PDireita"));
    GDif = valor(PDireita, "GDif");
    GChDev = valor(PDireita, "GChDev");
    GPoup = valor(PDireita, "GPoup");
    GSTot = valor(PDireita, "GSTot");
    ImOK = new QLabel(PDireita);
    ImOK->setObjectName(QStringLiteral("ImOK"));
    ImOK->setPixmap(figura(true));
    ImNao = new QLabel(PDireita);
    ImNao->setObjectName(QStringLiteral("ImNao"));
    ImNao->setPixmap(figura(false));
    auto* figuras = new QGridLayout;
    figuras->addWidget(ImOK, 0, 0, Qt::AlignCenter);
    // Both pictures share one cell; mostraValores decides which of them shows.
    figuras->addWidget(ImNao, 0, 0, Qt::AlignCenter);  // the same place, over the approval
    ImNao->raise();
    auto* direita = new QFormLayout;
    direita->addRow(QStringLiteral("Diferença"), GDif);
    direita->addRow(QStringLiteral("Chq.Devolvidos"), GChDev);
    direita->addRow(QStringLiteral("Poupança"), GPoup);
    direita->addRow(QStringLiteral("Saldo Total"), GSTot);
    auto* pd = new QHBoxLayout(PDireita);
    pd->addLayout(direita);
    pd->addLayout(figuras);

    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // FDQuery only feeds the grid and the totals; nothing here edits it.
    FDQuery->readOnly = true;
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(FDQuery, {{QStringLiteral("COD_CTREDUZ"), QStringLiteral("Reduz"), 5, QStringLiteral("000")},
                                  {QStringLiteral("COD_BANCO"), QStringLiteral("Banco"), 5, QStringLiteral("0000")},
                                  {QStringLiteral("COD_AGENCIA"), QStringLiteral("Agên"), 5, QStringLiteral("0000")},
                                  {QStringLiteral("NOME_BANAGE"), QStringLiteral("Agência/Conta"), 30},
                                  {QStringLiteral("SALDO_PREV"), QStringLiteral("Saldo Previsto"), 14,
                                   QStringLiteral("###,###,##0.00")},
                                  {QStringLiteral("SALDO_REAL"), QStringLiteral("Saldo Real"), 14,
                                   QStringLiteral("###,###,##0.00")}});

    auto* topo = new QHBoxLayout;
    topo->addLayout(esquerda);
    topo->addWidget(PDireita);
    topo->addStretch(1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(DBGrid1, 1);
    widgets::installFocusKeys(this);
    connect(BRecalc, &QPushButton::clicked, this, widgets::guarded([this] { BRecalcClick(); }));
    resize(760, 520);
}

void TFCadExtrato_Disp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

bool TFCadExtrato_Disp::contaDaCasa(int banco, int agencia, const QString& nome) {
    // Only bank 1, agency 1, with CASA anywhere in the name in any case, counts: "Caixa da Casa"
    // at agency 1 does, and the same name at agency 2 does not.
    return banco == 1 && agencia == 1 && nome.toUpper().contains(QStringLiteral("CASA"));
}

void TFCadExtrato_Disp::FormShow() {
    // Both pictures stay hidden until the first calculation shows them.
    ImOK->hide();
    ImNao->hide();
    // An invalid working date falls back to today.
    GDtD->setDate(CDta_.isValid() ? CDta_ : QDate::currentDate());
    FDQuery->setSql(QStringLiteral(" select * from Agencias Where CC_Ativa='S' Order By Cod_Banco, Cod_Agencia"));
    // The SQL is set before BRecalcClick, which is what opens FDQuery.
    BRecalcClick();
    // another workstation's entry or cheque: Recalcula is offered, nothing read by itself
    QStringList avisos{QStringLiteral("CHEQUES")};
    // One watched name for each active account read by that first calculation, plus CHEQUES.
    for (int row = 0; row < FDQuery->recordCount(); ++row)
        avisos << ledger::nomeDaConta(FDQuery->field(QStringLiteral("COD_BANCO")).valueAt(row).toInt(),
                                      FDQuery->field(QStringLiteral("COD_AGENCIA")).valueAt(row).toInt());
    ledger::destacaQuandoMudar(BRecalc, conexao_, avisos);
}

void TFCadExtrato_Disp::BRecalcClick() {
    // Disabled while running; the scope guard turns it back on only if completo was reached, so a
    // failed recalculation leaves it off.
    BRecalc->setEnabled(false);
    // enabled again only when the recalculation completes
    bool completo = false;
    auto fim = qScopeGuard([&] { BRecalc->setEnabled(completo); });
    // An invalid date in the field falls back to today.
    const QDate dia = GDtD->date().isValid() ? GDtD->date() : QDate::currentDate();
    data::Money nor, bai, chq, dif, dev, poup;
    bool casa = false;
    // One transaction: the balances stored for this date are the ones read back. The
    // active accounts are locked first, so that another workstation storing another
    // date waits for this one instead of changing rows between the two steps.
    conexao_.retrying([&] {
        // Reset at each attempt, so a retry does not add to the sums of a failed attempt.
        nor = bai = chq = dif = dev = poup = data::Money();
        casa = false;
        conexao_.execute(QStringLiteral("update AGENCIAS set DT_SALDO = DT_SALDO where CC_ATIVA = 'S'"));
        {
            // Both procedures are only opened, and their rows are not read; the reads that follow
            // see what they stored.
            data::Query q(conexao_, QStringLiteral("select * from P_CONTALANCAM"));
            q.open();
        }
        {
            data::Query q(conexao_, QStringLiteral("select * from p_disponibil(:Dta)"));
            q.setParam(QStringLiteral("Dta"), dia);
            q.open();
        }
        // entrePassos, when set, runs between the stored procedures and the reread.
        if (entrePassos) entrePassos();
        FDQuery->close();
        FDQuery->open();
        for (int row = 0; row < FDQuery->recordCount(); ++row) {
            auto v = [&](const char* f) { return FDQuery->field(QLatin1String(f)).valueAt(row); };
            const data::Money real = data::toMoney(v("SALDO_REAL")), prev = data::toMoney(v("SALDO_PREV"));
            if (contaDaCasa(v("COD_BANCO").toInt(), v("COD_AGENCIA").toInt(), v("NOME_BANAGE").toString())) {
                casa = true;
                continue;  // the house cash adds nothing to the totals
            }
            // Every other account adds SALDO_REAL to the settled total and SALDO_PREV to the
            // forecast: accounts with 100.00/120.00 and 50.00/40.00 give 150.00 settled and 160.00
            // forecast.
            bai += real;
            nor += prev;
        }
        data::Query q(conexao_, QStringLiteral("select * from P_CHQABERTO"));
        q.open();
        // Only the first row is read; with none, the four values stay zero.
        if (!q.eof()) {
            dif = q.asMoney(QStringLiteral("Difer"));
            chq = q.asMoney(QStringLiteral("Valor"));
            dev = q.asMoney(QStringLiteral("Vr_DEV"));
            poup = q.asMoney(QStringLiteral("Vr_Poup"));
        }
    });
    // Puts the grid back on the first account after the reread.
    FDQuery->first();
    SNor = nor;
    SBai = bai;
    Chq = chq;
    Dif = dif;
    ChDev = dev;
    Poup = poup;
    // Forecast 1,000.00 with 200.00 in open cheques and 50.00 returned gives 1,250.00, whatever
    // the savings.
    STot = nor + chq + dev;  // savings are shown, not added
    Casa = casa;
    mostraValores();
    completo = true;
}

void TFCadExtrato_Disp::mostraValores() {
    // The three fields on the left carry R$; the panel values do not.
    const QString rs = QStringLiteral("R$###,###,##0.00"), fmt = QStringLiteral("###,###,##0.00");
    GSNor->setText(formato::formatFloat(rs, SNor));
    GSBai->setText(formato::formatFloat(rs, SBai));
    GChq->setText(formato::formatFloat(rs, Chq));
    GDif->setText(formato::formatFloat(fmt, Dif));
    GChDev->setText(formato::formatFloat(fmt, ChDev));
    GPoup->setText(formato::formatFloat(fmt, Poup));
    GSTot->setText(formato::formatFloat(fmt, STot));
    // The right panel appears only when a house account was found.
    PDireita->setVisible(Casa);
    ImOK->show();
    // The tick always shows; a non-zero difference puts the cross over it.
    ImNao->setVisible(!Dif.isZero());
    if (!Dif.isZero()) ImNao->raise();
}

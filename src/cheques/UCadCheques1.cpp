/*
 * Captures one cheque: FDQuery holds the CHEQUES row picked by SEQUENCIA, and the form controls
 * are bound to its fields. On first show FormShow appends a blank row or opens the requested one,
 * and Carrega then adjusts the widgets that depend on the row. Leaving a field by Tab, mouse or
 * shortcut makes eventFilter run that field's exit handler from a zero-delay timer, after the
 * control has stored its text. Enter in the code-line field runs GCMC7Exit to open or start the
 * row a reading names. BConfClick posts and starts a new row, and closing drops a row not
 * confirmed.
 */
#include "cheques/UCadCheques1.h"
#include "cheques/CodigoCMC7.h"
#include "cheques/RegrasCheque.h"
#include "cheques/SetaDatas.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Decodes UTF-8 literals, since the captions carry accents.
QString s(const char* texto) { return QString::fromUtf8(texto); }

// The 'N'/'S' codes stored in the flag fields; the flag comparisons and writes below use these
// two.
const QString kNao = QStringLiteral("N");
const QString kSim = QStringLiteral("S");

void negrito(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// a-z in capitals, nothing else touched
QString maiusculas(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

} // namespace

TFCadCheques1::TFCadCheques1(data::Connection& conexao, cheques::ValoresPrincipal principal, QWidget* parent)
    : QDialog(parent), conexao_(conexao), principal_(std::move(principal)) {
    setObjectName(QStringLiteral("FCadCheques1"));
    setWindowTitle(s("Cadastro de Cheques"));
    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // The one parameter SEQUENCIA decides the row: abreCheque sets a register number, and
    // novaLinha sets 0 before appending.
    FDQuery->setSql(QStringLiteral("select *  from CHEQUES\nwhere SEQUENCIA = :SEQUENCIA"));
    // the register number as shown, "000000"
    FDQuery->addCalculatedField(QStringLiteral("SEQ_TXT"), data::DataType::String, 10).readOnly = true;
    // Recomputed per row: SEQUENCIA 42 shows as "000042", and a null one shows as empty text.
    FDQuery->onCalcFields = [](data::Dataset& ds) {
        const data::Field& seq = ds[QStringLiteral("SEQUENCIA")];
        ds[QStringLiteral("SEQ_TXT")].setValue(seq.isNull() ? QString() : formato::formatFloat(QStringLiteral("000000"), seq.asLargeInt()));
    };
    // The money format is applied after each open, so it is set again whenever abreCheque or
    // novaLinha reopen the query.
    FDQuery->afterOpen = [](data::Dataset& ds) {
        ds[QStringLiteral("VALOR")].displayFormat = QStringLiteral("###,###,##0.00");
    };

    QList<QWidget*> ordem;
    // Creates the bound control, stores it in the member passed by reference and returns it, so
    // the call can go straight into addRow.
    auto edit = [&](widgets::DBEdit*& e, const char* nome, const char* coluna) {
        e = new widgets::DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(FDQuery, QLatin1String(coluna));
        return e;
    };
    auto data = [&](widgets::DBDateEdit*& e, const char* nome, const char* coluna) {
        e = new widgets::DBDateEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(FDQuery, QLatin1String(coluna));
        return e;
    };

    // the code-line field on top; a reader types the digits followed by Enter
    auto* lCmc7 = new QLabel(s("Código de Barras do Cheque"), this);
    negrito(lCmc7);
    GCMC7 = widgets::campo(this, QStringLiteral("GCMC7"));
    GCMC7->setMaxLength(60);
    lCmc7->setBuddy(GCMC7);
    LCMC7 = new QLabel(this);
    LCMC7->setObjectName(QStringLiteral("LCMC7"));
    LCMC7->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LCMC7->setWordWrap(true);
    LCMC7->hide();

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // The register number is shown but never focused, since it is the read-only calculated field.
    edit(GCod, "GCod", "SEQ_TXT")->setFocusPolicy(Qt::NoFocus);
    GCod->setMaximumWidth(90);
    form->addRow(s("Sequencia"), GCod);
    edit(GBan, "GBan", "COD_BANCO")->setMaximumWidth(70);
    LBanco = new QLabel(this);
    LBanco->setObjectName(QStringLiteral("LBanco"));
    LBanco->setMinimumWidth(200);
    LBanco->setStyleSheet(QStringLiteral("QLabel { color: white; background: #000080; font-weight: bold; padding: 2px 6px; }"));
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(GBan);
    linhaBanco->addWidget(LBanco, 1);
    form->addRow(s("Banco"), linhaBanco);
    form->addRow(s("Agência"), edit(GAge, "GAge", "COD_AGENCIA"));
    form->addRow(s("Conta Corrente"), edit(GCC, "GCC", "CONTACORR"));
    form->addRow(s("Núm.Cheque"), edit(GChq, "GChq", "NUMCHEQUE"));
    GVal = new widgets::DBMoneyEdit(this);
    GVal->setObjectName(QStringLiteral("GVal"));
    GVal->bind(FDQuery, QStringLiteral("VALOR"));
    GVal->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; color: black; font-weight: bold; }"));
    form->addRow(s("Valor"), GVal);
    form->addRow(s("Nome"), edit(GNom, "GNom", "NOME"));
    form->addRow(s("Telefone"), edit(GFone, "GFone", "FONE"));
    form->addRow(s("Dt.Recebimento"), data(GDta, "GDta", "DT_RECEB"));
    form->addRow(s("Bom para"), data(GBom, "GBom", "DT_PRE"));
    // Not bound to a field; only TemChqDevolvido fills it, with the issuer's open total.
    GTotPess = new widgets::MoneyEdit(this);
    GTotPess->setObjectName(QStringLiteral("GTotPess"));
    GTotPess->setReadOnly(true);
    GTotPess->setFocusPolicy(Qt::NoFocus);
    GTotPess->setStyleSheet(QStringLiteral("QLineEdit { color: blue; font-weight: bold; }"));
    GTotPess->setValue(data::Money());
    form->addRow(s("Total desta pessoa"), GTotPess);
    for (QWidget* w : {static_cast<QWidget*>(GAge), static_cast<QWidget*>(GCC), static_cast<QWidget*>(GChq),
                       static_cast<QWidget*>(GVal), static_cast<QWidget*>(GTotPess)})
        w->setMaximumWidth(160);
    // Index 0 writes kNao and index 1 writes kSim into SITUACAO; RBaiClick relies on index 1
    // meaning Sim.
    RBai = new widgets::DBRadioGroup(s("Baixado"), {s("Não"), s("Sim")}, {kNao, kSim}, this);
    RBai->setObjectName(QStringLiteral("RBai"));
    RBai->bind(FDQuery, QStringLiteral("SITUACAO"));
    form->addRow(RBai);

    // the write-off block, shown while the cheque is written off
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* baixa = new QFormLayout(Panel4);
    baixa->setLabelAlignment(Qt::AlignRight);
    // D means deposit and R means transfer to another party; MostraRepasse shows the rows of
    // Panel4 according to this code.
    RDes = new widgets::DBRadioGroup(s("Destino"), {s("Depósito"), s("Repasse")}, {QStringLiteral("D"), QStringLiteral("R")},
                                     Panel4);
    RDes->setObjectName(QStringLiteral("RDes"));
    RDes->bind(FDQuery, QStringLiteral("TIPO_DEP_REP"));
    baixa->addRow(RDes);
    GDBan = new widgets::DBEdit(Panel4);
    GDAge = new widgets::DBEdit(Panel4);
    GRepass = new widgets::DBEdit(Panel4);
    GDtB = new widgets::DBDateEdit(Panel4);
    // The DBEdits are created above so the tuples can name them; here each one gets its name and
    // field.
    for (auto [w, nome, coluna] : {std::tuple{GDBan, "GDBan", "DEP_BANCO"}, std::tuple{GDAge, "GDAge", "DEP_AGENCIA"},
                                   std::tuple{GRepass, "GRepass", "REPASSE"}}) {
        w->setObjectName(QLatin1String(nome));
        w->bind(FDQuery, QLatin1String(coluna));
    }
    GDtB->setObjectName(QStringLiteral("GDtB"));
    GDtB->bind(FDQuery, QStringLiteral("DT_BAIXA"));
    baixa->addRow(s("Banco de Depós."), GDBan);
    baixa->addRow(s("Agência de Depós."), GDAge);
    baixa->addRow(s("Repassado p/"), GRepass);
    baixa->addRow(s("Dt.Baixa"), GDtB);
    GDevolv = new widgets::DBCheckBox(s("Devolvido"), Panel4);
    GReapr1 = new widgets::DBCheckBox(s("Reapresentado 1a vez"), Panel4);
    GReapr2 = new widgets::DBCheckBox(s("Devolv.2a vez"), Panel4);
    for (auto [w, nome, coluna] : {std::tuple{GDevolv, "GDevolv", "DEVOLVIDO"}, std::tuple{GReapr1, "GReapr1", "REAPRESENTADO1"},
                                   std::tuple{GReapr2, "GReapr2", "REAPRESENTADO2"}}) {
        w->setObjectName(QLatin1String(nome));
        w->bind(FDQuery, QLatin1String(coluna));
        baixa->addRow(w);
    }
    // The values are listed Sim first, so index 0 stores 'S', the reverse of RBai.
    GDev_Sit = new widgets::DBComboBox({s("Sim"), s("Não")}, {kSim, kNao}, Panel4);
    GDev_Sit->setObjectName(QStringLiteral("GDev_Sit"));
    GDev_Sit->bind(FDQuery, QStringLiteral("DEV_SITUACAO"));
    baixa->addRow(s("Chq.Dev.Pago?"), GDev_Sit);

    BConf = widgets::botao(this, QStringLiteral("BConf"), s("&Confirma"));
    connect(BConf, &QPushButton::clicked, this, widgets::guarded([this] { BConfClick(); }));

    LBancos = new QListWidget(this);
    LBancos->setObjectName(QStringLiteral("LBancos"));
    LBancos->addItems(cheques::listaBancos());
    // ClickFocus keeps the list out of the Tab chain; a bank is taken only by double-click.
    LBancos->setFocusPolicy(Qt::ClickFocus);
    LBancos->setMinimumWidth(300);
    LBancos->setStyleSheet(QStringLiteral("QListWidget { color: #000080; background: #f0f4ff; }"));
    connect(LBancos, &QListWidget::itemDoubleClicked, this, widgets::guarded([this] { LBancosDblClick(); }));

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(lCmc7);
    esquerda->addWidget(GCMC7);
    esquerda->addWidget(LCMC7);
    esquerda->addLayout(form);
    esquerda->addWidget(Panel4);
    esquerda->addStretch(1);
    esquerda->addLayout(widgets::botoesADireita({BConf}));
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 3);
    tudo->addWidget(LBancos, 2);

    ordem << GCMC7 << GBan << GAge << GCC << GChq << GVal << GNom << GFone << GDta << GBom << RBai << RDes << GDBan
          << GDAge << GRepass << GDtB << GDevolv << GReapr1 << GReapr2 << GDev_Sit << BConf;
    // Chains each control to the next, from the code line to Confirma. LBancos and the
    // non-focusable fields are left out.
    for (int i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // the operator's choices on the radio groups, after the group has written its field
    connect(RBai->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, widgets::guarded([this] { RBaiClick(); }));
    connect(RDes->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, widgets::guarded([this] { RDesClick(); }));

    widgets::installFocusKeys(this, true);
    // installed after the focus keys, so a reader's Enter reaches the code line first
    GCMC7->installEventFilter(this);
    // Maps each watched object to the handler run when the operator leaves it. For GBom the inner
    // line edit is watched, because that is what holds the focus.
    saidas_ = {{GBan, &TFCadCheques1::GBanExit}, {GCC, &TFCadCheques1::GCCExit}, {GNom, &TFCadCheques1::GNomExit},
               {GBom->lineEdit(), &TFCadCheques1::GBomExit}};
    // Leaving any radio button of RDes counts as leaving the destination group.
    for (QRadioButton* b : RDes->findChildren<QRadioButton*>()) saidas_.insert(b, &TFCadCheques1::RDesExit);
    // Every key of the map gets this dialog's filter, which looks up the handler again by the
    // watched object.
    for (QObject* o : saidas_.keys()) o->installEventFilter(this);
    new cheques::SetaDatas(this, {GDta, GBom, GDtB});
    resize(860, 640);
}

QString TFCadCheques1::invalido() { return s("Código CMC-7 inválido: confira a leitura do cheque."); }

void TFCadCheques1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show the program itself causes does the setup. A spontaneous show, such as a
    // restore from minimised, is skipped, so the row is not reset.
    if (shown_ || e->spontaneous()) return;
    shown_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

bool TFCadCheques1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GCMC7 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // lendo_ is true while GCMC7Exit runs, so an Enter arriving then skips this branch.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !lendo_) {
            // an empty (or short, now cleared) field lets Enter move on as usual;
            // a line that was not read stays selected for the next reading
            bool lida = false;
            widgets::guard([&] { lida = GCMC7Exit(); });
            // Returning true consumes Enter so the focus keys do not act on it; false lets them
            // move on.
            return lida || !GCMC7->text().isEmpty();
        }
    }
    // Exit handlers run only while a row is being edited; with the query merely open, nothing is
    // checked.
    if (event->type() == QEvent::FocusOut && FDQuery->isEditing()) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Only moves the operator makes count. The code's own setFocus calls use OtherFocusReason,
        // so they never trigger an exit handler.
        const bool saiu = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                          r == Qt::ShortcutFocusReason;
        if (saiu && watched == GCMC7 && !lendo_ && !GCMC7->text().isEmpty()) {
            // A reading typed and then left by Tab or mouse is still processed, from a zero-delay
            // timer after the focus has moved.
            QTimer::singleShot(0, this, widgets::guarded([this] { GCMC7Exit(); }));
        } else if (saiu) {
            const auto it = saidas_.constFind(watched);
            // after the control has written what was typed into its field
            if (it != saidas_.constEnd()) {
                auto saida = it.value();
                // The editing state is checked again when the timer fires, because Confirma or
                // closing may have ended the edit in between.
                QTimer::singleShot(0, this, widgets::guarded([this, saida] {
                    if (FDQuery->isEditing()) (this->*saida)();
                }));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening and the current row

void TFCadCheques1::FormShow() {
    // the generator is never moved back (another workstation may hold the next number in an
    // insert not yet committed); the key trigger skips numbers in use
    if (principal_.Chq_Novo) {
        Novo();
    } else {
        abreCheque(principal_.Chq_Seq);
        // a cheque removed meanwhile by another workstation: a blank new one instead
        if (FDQuery->isEmpty()) Novo();
        else Carrega();
    }
    // Focus starts on the bank code, not on the code line.
    GBan->setFocus(Qt::OtherFocusReason);
}

// A line read replaces the row not confirmed (the reader's pile goes on).
void TFCadCheques1::abreCheque(int sequencia) {
    // cancel drops whatever the current row had not posted before the query is reopened on the
    // given register number.
    FDQuery->cancel();
    FDQuery->close();
    FDQuery->setParam(QStringLiteral("SEQUENCIA"), sequencia);
    FDQuery->open();
    // When no row is found the dataset stays open and empty, which FormShow checks.
    if (!FDQuery->isEmpty()) FDQuery->edit();
}

void TFCadCheques1::novaLinha() {
    data::Dataset& q = *FDQuery;
    q.cancel();
    q.close();
    // The query is reopened on 0 before appending, so the blank row starts from a fresh result
    // rather than from the previous cheque.
    q.setParam(QStringLiteral("SEQUENCIA"), 0);
    q.open();
    q.append();
    q[QStringLiteral("SEQUENCIA")].assignRaw(0);  // numbered by the database
    // Numeric fields start at 0, the receipt and good-for dates at today, and texts empty. The
    // destination is D with deposit agency 1, and every flag is N, so a new cheque starts open and
    // not returned.
    for (const char* c : {"COD_BANCO", "COD_AGENCIA", "CONTACORR", "NUMCHEQUE", "DEP_BANCO"}) q[QLatin1String(c)].setValue(0);
    q[QStringLiteral("DT_RECEB")].setValue(QDate::currentDate());
    q[QStringLiteral("DT_PRE")].setValue(QDate::currentDate());
    q[QStringLiteral("NOME")].setValue(QString(QLatin1String("")));
    q[QStringLiteral("FONE")].setValue(QString(QLatin1String("")));
    q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
    q[QStringLiteral("TIPO_DEP_REP")].setValue(QStringLiteral("D"));
    q[QStringLiteral("DEP_AGENCIA")].setValue(1);
    q[QStringLiteral("REPASSE")].setValue(QString(QLatin1String("")));
    for (const char* c : {"SITUACAO", "TRANFMOVIM", "DEVOLVIDO", "REAPRESENTADO1", "REAPRESENTADO2", "DEV_SITUACAO"})
        q[QLatin1String(c)].setValue(kNao);
}

void TFCadCheques1::Novo() {
    novaLinha();
    Carrega();
}

// Only adjusts widgets from the row and writes no field. Clearing the reading field and its
// warning means any change of row ends the previous reading.
void TFCadCheques1::Carrega() {
    data::Dataset& q = *FDQuery;
    GCMC7->clear();
    LCMC7->clear();
    LCMC7->hide();
    GCMC7->setToolTip(QString());
    // A new row has SEQUENCIA 0, not null, so its bank name is refreshed too.
    if (!q[QStringLiteral("SEQUENCIA")].isNull()) mostraBanco();
    pintaNome(q[QStringLiteral("DEVOLVIDO")].asString() == kSim);
    // The write-off block appears for any SITUACAO other than 'N'.
    if (q[QStringLiteral("SITUACAO")].asString() == kNao) {
        Panel4->hide();
    } else {
        Panel4->show();
        MostraRepasse();
    }
}

void TFCadCheques1::mostraBanco() {
    const data::Field& banco = (*FDQuery)[QStringLiteral("COD_BANCO")];
    // For example, COD_BANCO 237 shows "Banco Bradesco S.A.", and a code not in the list shows
    // nothing.
    LBanco->setText(banco.isNull() ? QString() : cheques::nomeBanco(banco.asInt()));
}

void TFCadCheques1::pintaNome(bool devolvido) {
    // Red marks an issuer with a returned cheque; the same flag is also stored as the dynamic
    // property devolvido.
    GNom->setStyleSheet(devolvido ? QStringLiteral("QLineEdit { background: red; color: white; }") : QString());
    GNom->setProperty("devolvido", devolvido);
}

// ---------------------------------------------------------------- the code line

void TFCadCheques1::naoLida(const QString& aviso, const QString& dica) {
    LCMC7->setText(aviso);
    LCMC7->setToolTip(dica);
    // An empty warning hides the label and skips the beep. GCMC7Exit uses that for a line it could
    // not read but that has no listed fault.
    LCMC7->setVisible(!aviso.isEmpty());
    GCMC7->setToolTip(dica);
    if (!aviso.isEmpty()) QApplication::beep();
    // the next reading replaces the text; the operator may still leave the field
    GCMC7->selectAll();
}

bool TFCadCheques1::GCMC7Exit() {
    // With fewer than 20 characters after cleaning, the field is cleared without a warning, so
    // Enter moves on.
    const QString linha = cheques::limpaCMC7(GCMC7->text());
    if (linha.size() < 20) {
        GCMC7->clear();
        return false;
    }
    // A line that fails the check keeps its text and shows the fault's description as a tooltip.
    if (const cheques::FalhaCMC7 falha = cheques::confereCMC7(linha); falha != cheques::FalhaCMC7::Nenhuma) {
        naoLida(invalido(), cheques::descreve(falha));
        return false;
    }
    const std::optional<cheques::LeituraCMC7> lido = cheques::leCMC7(linha);
    if (!lido) {
        naoLida(QString(), QString());
        return false;
    }
    // lendo_ stays true until this method returns by any path, since Fim's destructor resets it;
    // meanwhile the filter ignores the code line.
    lendo_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{lendo_};
    // Looks for a cheque with the same bank, agency, account and number.
    data::Query q(conexao_, QStringLiteral(" select First 1 SEQUENCIA from cheques Where cod_banco=:BANCO"
                                           "   and cod_agencia=:AGENCIA   and contacorr=:CONTA   and NUMCHEQUE=:NUMERO"));
    q.setParam(QStringLiteral("BANCO"), lido->banco);
    q.setParam(QStringLiteral("AGENCIA"), lido->agencia);
    q.setParam(QStringLiteral("CONTA"), lido->conta);
    q.setParam(QStringLiteral("NUMERO"), lido->cheque);
    q.open();
    // Unknown cheque: a blank row gets the four values read, GCCExit may bring in a known issuer's
    // name, and focus goes to the value.
    if (q.eof()) {
        q.close();
        novaLinha();
        data::Dataset& c = *FDQuery;
        c[QStringLiteral("COD_BANCO")].setValue(lido->banco);
        c[QStringLiteral("COD_AGENCIA")].setValue(lido->agencia);
        c[QStringLiteral("CONTACORR")].setValue(lido->conta);
        c[QStringLiteral("NUMCHEQUE")].setValue(lido->cheque);
        Carrega();
        GCCExit();
        GVal->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QVariant seq = q.value(0);
    q.close();
    // A found row without a usable register number is treated as not read.
    if (seq.isNull() || seq.toInt() == 0) return false;
    abreCheque(seq.toInt());
    Carrega();
    GCCExit();
    // Known cheque: it is opened for editing, and the field is emptied and refocused for the next
    // reading.
    GCMC7->clear();
    GCMC7->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---------------------------------------------------------------- leaving the fields

void TFCadCheques1::GBanExit() {
    LBanco->clear();
    mostraBanco();
}

void TFCadCheques1::GCCExit() {
    data::Dataset& c = *FDQuery;
    // Takes any earlier name for the same bank, agency and account, but fills NOME only while it
    // is still empty, so a typed name is kept.
    data::Query q(conexao_, QStringLiteral(" select First 1 Nome from cheques Where cod_banco=:BANCO"
                                           "   and cod_agencia=:AGENCIA   and contacorr=:CONTA"));
    q.setParam(QStringLiteral("BANCO"), c[QStringLiteral("COD_BANCO")].value());
    q.setParam(QStringLiteral("AGENCIA"), c[QStringLiteral("COD_AGENCIA")].value());
    q.setParam(QStringLiteral("CONTA"), c[QStringLiteral("CONTACORR")].value());
    q.open();
    if (!q.eof() && !q.isNull(QStringLiteral("NOME")) && c[QStringLiteral("NOME")].asString().isEmpty())
        c[QStringLiteral("NOME")].setValue(q.asString(QStringLiteral("NOME")));
    q.close();
    // Then checks for returned cheques and the open total under whatever name NOME now holds.
    TemChqDevolvido();
}

void TFCadCheques1::GNomExit() { TemChqDevolvido(); }

void TFCadCheques1::TemChqDevolvido() {
    // the name is a parameter (a quote in it is just a letter) and both sides go through
    // the database's UPPER, so accented letters in either case compare alike
    const QString nome = maiusculas((*FDQuery)[QStringLiteral("NOME")].asString());
    // Cleared first, so an empty or unknown name never keeps the previous issuer's total.
    GTotPess->setValue(data::Money());
    if (nome.trimmed().isEmpty()) {  // no issuer yet: nothing to warn about
        pintaNome(false);
        return;
    }
    const QVariantMap p{{QStringLiteral("NOME"), nome}};
    // Any row with Devolvido='S' for the name, compared through UPPER on both sides, paints the
    // name red.
    const QVariant dev = conexao_.scalar(
        QStringLiteral("select First 1 Devolvido from cheques Where Devolvido='S' and Upper(Nome)=Upper(:NOME)"), p);
    pintaNome(dev.toString() == kSim);
    // Totals this issuer's cheques still open (Situacao='N'). SUM gives null when no row matches,
    // and only a positive total is shown.
    data::Query q(conexao_, QStringLiteral("select SUM(Valor) from cheques Where Situacao='N' and Upper(Nome)=Upper(:NOME)"));
    q.setParams(p);
    q.open();
    const data::Money soma = data::toMoney(q.value(0));
    if (!q.value(0).isNull() && soma > data::Money()) GTotPess->setValue(soma);
    q.close();
}

void TFCadCheques1::GBomExit() {
    data::Field& pre = (*FDQuery)[QStringLiteral("DT_PRE")];
    if (pre.isNull()) return;
    // For example, a good-for date on a Saturday becomes the Monday two days later; the field is
    // written only when the date moved.
    const QDate d = cheques::bomPara(pre.asDate());
    if (d != pre.asDate()) pre.setValue(d);
}

void TFCadCheques1::LBancosDblClick() {
    const QListWidgetItem* item = LBancos->currentItem();
    if (!item) return;
    // The first three characters are the code: "641-Banco Alvorada S.A." gives 641.
    const int codigo = item->text().left(3).toInt();
    data::Dataset& c = *FDQuery;
    // While the drawee bank is still 0 it takes the chosen code; once it is set, a double-click
    // fills the deposit bank instead.
    if (c[QStringLiteral("COD_BANCO")].asInt() == 0) {
        c[QStringLiteral("COD_BANCO")].setValue(codigo);
        GBan->setFocus(Qt::OtherFocusReason);
    } else {
        c[QStringLiteral("DEP_BANCO")].setValue(codigo);
        // GDAge gets focus only when its row is shown, which needs the write-off block open and
        // destination D.
        if (GDAge->isVisibleTo(this)) GDAge->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- write-off

void TFCadCheques1::RBaiClick() {
    data::Dataset& c = *FDQuery;
    const bool sim = RBai->itemIndex() == 1;
    c[QStringLiteral("SITUACAO")].setValue(sim ? kSim : kNao);
    // When the cheque is not written off, the write-off date is cleared. When it is written off as
    // a deposit with no deposit bank, bank and agency 0, today's date and DEV_SITUACAO 'S' are
    // filled in.
    if (!sim) {
        c[QStringLiteral("DT_BAIXA")].clear();
    } else if (c[QStringLiteral("DEP_BANCO")].asInt() == 0 && c[QStringLiteral("TIPO_DEP_REP")].asString() == QLatin1String("D")) {
        c[QStringLiteral("DEP_BANCO")].setValue(0);
        c[QStringLiteral("DEP_AGENCIA")].setValue(0);
        c[QStringLiteral("DT_BAIXA")].setValue(QDate::currentDate());
        c[QStringLiteral("DEV_SITUACAO")].setValue(kSim);
    }
    // Carrega then shows or hides the write-off block according to the new SITUACAO.
    Carrega();
    if (sim) RDes->setFocus(Qt::OtherFocusReason);
}

void TFCadCheques1::RDesClick() {
    const int i = RDes->itemIndex();
    // itemIndex is -1 while no button is chosen, and then the field is left as it was.
    if (i >= 0) (*FDQuery)[QStringLiteral("TIPO_DEP_REP")].setValue(i == 0 ? QStringLiteral("D") : QStringLiteral("R"));
    MostraRepasse();
}

void TFCadCheques1::RDesExit() {
    MostraRepasse();
    data::Dataset& c = *FDQuery;
    // Applies the same defaults as writing off in RBaiClick, except DEV_SITUACAO, whenever the
    // destination group is left.
    if (c[QStringLiteral("DEP_BANCO")].asInt() == 0 && c[QStringLiteral("TIPO_DEP_REP")].asString() == QLatin1String("D")) {
        c[QStringLiteral("DEP_BANCO")].setValue(0);
        c[QStringLiteral("DEP_AGENCIA")].setValue(0);
        c[QStringLiteral("DT_BAIXA")].setValue(QDate::currentDate());
    }
}

void TFCadCheques1::MostraRepasse() {
    const bool deposito = (*FDQuery)[QStringLiteral("TIPO_DEP_REP")].asString() == QLatin1String("D");
    auto* f = static_cast<QFormLayout*>(Panel4->layout());
    // setRowVisible hides each label together with its field: deposits show bank and agency, and
    // transfers show only the recipient.
    f->setRowVisible(GDBan, deposito);
    f->setRowVisible(GDAge, deposito);
    f->setRowVisible(GRepass, !deposito);
}

// ---------------------------------------------------------------- confirming and closing

bool TFCadCheques1::gravaDigitado() {
    // Each bound edit stores its typed text first; the first one that cannot stops the
    // confirmation.
    for (widgets::DBEdit* e : findChildren<widgets::DBEdit*>())
        if (!e->flush()) return false;
    return GVal->flush();
}

void TFCadCheques1::BConfClick() {
    if (!gravaDigitado()) return;
    data::Dataset& c = *FDQuery;
    // The zero check runs after the flush, so a value just typed counts.
    if (c[QStringLiteral("VALOR")].asMoney().isZero()) {
        widgets::showError(s("Valor não informado !!!"));
        GVal->setFocus(Qt::OtherFocusReason);
        return;
    }
    c.post();
    // After posting, a blank row replaces the posted one and the dialog stays open for the next
    // cheque.
    Novo();
    GBan->setFocus(Qt::OtherFocusReason);
}

void TFCadCheques1::done(int r) {
    // the row being typed is dropped
    if (FDQuery->isEditing()) widgets::guard([this] { FDQuery->cancel(); });
    QDialog::done(r);
}

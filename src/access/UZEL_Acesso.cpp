#include "access/UZEL_Acesso.h"
#include "platform/data/PasswordHash.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Posicao.h"
#include "platform/widgets/Messages.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace acesso {

TFZEL_Acesso::TFZEL_Acesso(data::Connection& c, QWidget* parent) : QDialog(parent), conn_(c) {
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* grid = new QGridLayout(this);
    auto* lUsu = new QLabel(QStringLiteral("Usuário"), this);
    GUsu = widgets::campo(this, QStringLiteral("GUsu"));
    lUsu->setBuddy(GUsu);
    auto* lSen = new QLabel(QStringLiteral("Senha"), this);
    GSen = widgets::campoSenha(this, QStringLiteral("GSen"));
    lSen->setBuddy(GSen);
    BConf = widgets::botao(this, QStringLiteral("BConf"), QStringLiteral("&Confirma"));
    BSai = widgets::botao(this, QStringLiteral("BSai"), QStringLiteral("&Saída"));

    grid->addWidget(lUsu, 0, 0);
    grid->addWidget(GUsu, 0, 1);
    grid->addWidget(lSen, 1, 0);
    grid->addWidget(GSen, 1, 1);
    grid->addLayout(widgets::botoesADireita({BConf, BSai}), 2, 0, 1, 2);
    GUsu->setMinimumWidth(200);

    setTabOrder(GUsu, GSen);
    setTabOrder(GSen, BConf);
    setTabOrder(BConf, BSai);

    connect(BConf, &QPushButton::clicked, this, &TFZEL_Acesso::BConfClick);
    connect(BSai, &QPushButton::clicked, this, &TFZEL_Acesso::BSaiClick);
    widgets::installFocusKeys(this);
}

void TFZEL_Acesso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    FormShow();  // may widen the window for the first-run caption
    widgets::centraNaTela(*this);
}

// The sign-in window is left only by signing in, by Saída or by the close box.
void TFZEL_Acesso::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFZEL_Acesso::FormShow() {
    tentativas_ = 0;
    saida_ = false;
    const int usuarios = conn_.scalar(QStringLiteral("select Count(COD_USUARIO) from ZEL_USUARIO ")).toInt();
    if (usuarios == 0) {
        criaUsuariosIniciais();
        widgets::showMessage(QStringLiteral(
            "Primeira vez!!! Anote e preencha Usuário: [tv] e a Senha: [tv], pronto, pode começar!!!"));
        GUsu->setText(QStringLiteral("tv"));
        GSen->clear();
        setWindowTitle(QStringLiteral("Anote Usuário: tv   Senha: tv"));
        // wide enough for the whole caption next to the title-bar buttons
        resize(qMax(width(), fontMetrics().horizontalAdvance(windowTitle()) + 180), height());
    }
    GUsu->selectAll();
    GUsu->setFocus();
}

// The support account (key given by the database: 1 on an empty table) and the first
// operator (2). Both go in one transaction: a database is never left with only one
// of them, and when another workstation made them at the same moment ours is undone.
void TFZEL_Acesso::criaUsuariosIniciais() {
    struct Conta {
        int cod;
        QString nome, login, senha;
    };
    const Conta contas[] = {
        {0, QStringLiteral("Tornive"), QStringLiteral("k"), QStringLiteral("k")},
        {2, QString::fromUtf8(kPrimeiroOperador), QStringLiteral("tv"), QStringLiteral("tv")},
    };
    try {
        data::Transaction tx(conn_);
        data::Dataset ds(&conn_);
        ds.setSql(QStringLiteral("SELECT * FROM ZEL_USUARIO"));
        ds.open();
        for (const Conta& k : contas) {
            ds.append();
            ds[QStringLiteral("COD_USUARIO")].setValue(k.cod);
            ds[QStringLiteral("NOME")].setValue(k.nome);
            ds[QStringLiteral("N_USUARIO")].setValue(k.login);
            ds[QStringLiteral("SENHA")].setValue(data::hashPassword(k.senha));
            ds[QStringLiteral("COD_PERFIL")].setValue(1);
            ds[QStringLiteral("PREVILEGIADO")].setValue(QStringLiteral("S"));
            ds.post();
        }
        tx.commit();
    } catch (const data::DbError&) {
        if (conn_.scalar(QStringLiteral("select Count(COD_USUARIO) from ZEL_USUARIO ")).toInt() == 0) throw;
    }
}

void TFZEL_Acesso::BConfClick() {
    usuario_ = 0;
    senhaConhecida_ = false;
    const QString usuario = GUsu->text(), senha = GSen->text();
    int codigo = 0;
    QString guardada;
    // A login or password longer than its column belongs to nobody: a wrong answer
    // like any other (the database would refuse the parameter instead).
    if (cabe(usuario, senha)) {
        data::Query q(conn_, QStringLiteral("select * from ZEL_USUARIO  where N_USUARIO=:Usuario"));
        q.setParam(QStringLiteral("Usuario"), usuario);
        // The database's equality ignores trailing blanks ('tv' = 'tv '); the login must
        // be exactly what was typed, so the row found is confirmed here. The password is
        // compared with what is stored (its hash, or the password of a database not yet
        // upgraded), never in SQL.
        for (q.open(); !q.eof(); q.next()) {
            if (q.asString(QStringLiteral("N_USUARIO")) != usuario) continue;
            guardada = q.asString(QStringLiteral("SENHA"));
            if (!q.isNull(QStringLiteral("SENHA")) && data::checkPassword(senha, guardada)) {
                codigo = q.asInt(QStringLiteral("COD_USUARIO"));
                break;
            }
        }
        q.close();
    }
    if (codigo != 0) {
        senhaConhecida_ = senha == usuario;
        if (!data::isPasswordHash(guardada)) cifraNaEntrada(codigo, guardada, senha);
    }
    if (codigo == 0) {
        widgets::showMessage(QStringLiteral("Atenção: Usuário ou senha inválido !!!"));
        ++tentativas_;
        if (tentativas_ <= 3) {
            GUsu->setFocus();
            return;
        }
        saida_ = true;
        reject();
        return;
    }
    usuario_ = codigo;
    saida_ = false;
    accept();
}

// A password still in clear is replaced by its hash once its owner has proved it. Only
// the value just read is replaced (another workstation may have changed it meanwhile);
// a database user without the right to write it just keeps the clear one.
void TFZEL_Acesso::cifraNaEntrada(int codigo, const QString& guardada, const QString& senha) {
    try {
        conn_.execute(QStringLiteral("update ZEL_USUARIO set SENHA = :Nova where COD_USUARIO = :Cod and SENHA = :Velha"),
                      {{QStringLiteral("Nova"), data::hashPassword(senha)},
                       {QStringLiteral("Cod"), codigo},
                       {QStringLiteral("Velha"), guardada}});
    } catch (const data::DbError& e) {
        qWarning("A senha do usuário %d continua sem resumo: %s", codigo, qPrintable(e.text()));
    }
}

bool TFZEL_Acesso::cabe(const QString& usuario, const QString& senha) {
    if (tamanhoLogin_ == 0) {
        data::Dataset colunas(&conn_);
        colunas.setSql(QStringLiteral("select N_USUARIO, SENHA from ZEL_USUARIO where 1=0"));
        colunas.open();
        tamanhoLogin_ = colunas[QStringLiteral("N_USUARIO")].size();
        tamanhoSenha_ = colunas[QStringLiteral("SENHA")].size();
    }
    return usuario.size() <= tamanhoLogin_ && senha.size() <= tamanhoSenha_;
}

void TFZEL_Acesso::BSaiClick() {
    usuario_ = 0;
    saida_ = true;
    reject();
}

void TFZEL_Acesso::done(int r) {
    if (usuario_ == 0) {
        saida_ = true;
        r = QDialog::Rejected;
    }
    QDialog::done(r);
}

} // namespace acesso

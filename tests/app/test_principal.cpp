// The main window: its menu and bars, the show sequence (sign-in, audit row, company,
// title, status bar, style), the user change, the sign-out row and the windows it opens.
#include "access/UZEL_Acesso.h"
#include "access/UZEL_Principal.h"
#include "access/UZEL_TrocaSenha.h"
#include "app/Estilos.h"
#include "app/UCalendario.h"
#include "app/UPrincipal.h"
#include "periphery/USobre.h"
#include "periphery/UWebTeste.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/os/Workstation.h"
#include "platform/widgets/Messages.h"
#include "reports/URelExtrato.h"
#include "reports/URelExtratoContas.h"
#include "support/TestDb.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

// What the person at the sign-in window does.
struct Entrada {
    // Login and password typed into the sign-in window, in the order the window asks for them.
    QString usuario, senha;
    bool sai = false;               // "&Saída" instead of signing in
    int apagaUsuario = 0;           // the accepted user's row disappears before it is read
};

// User 7, Ana (login ana, password s7, profile 1, privileged 'S'), exists in every test.
// endProgram records its codes in fins, so ending the program is observed rather than performed.
class PrincipalTest : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    std::deque<Entrada> entradas;
    QStringList abertas;            // object names of the other windows opened modally
    std::vector<int> fins;          // codes endProgram was called with
    QString novaSenha;              // typed into the password change window (empty: Saída)
    std::unique_ptr<TFPrincipal> w;

    void SetUp() override {
        // Each sign-in dialog consumes the front Entrada. An unexpected one fails the test and
        // leaves by Saída so the show sequence cannot loop. The user row is deleted after
        // BConfClick accepts it, so it is gone when the main window reads it.
        widgets::setModalHandler([this](QDialog& d) -> int {
            if (auto* a = dynamic_cast<acesso::TFZEL_Acesso*>(&d)) {
                a->FormShow();
                if (entradas.empty()) {
                    ADD_FAILURE() << "unexpected sign-in";
                    a->BSaiClick();
                    return a->result();
                }
                const Entrada e = entradas.front();
                entradas.pop_front();
                if (e.sai) {
                    a->BSaiClick();
                } else {
                    a->GUsu->setText(e.usuario);
                    a->GSen->setText(e.senha);
                    a->BConfClick();
                    if (e.apagaUsuario)
                        c.execute(QStringLiteral("delete from ZEL_USUARIO where COD_USUARIO = :c"),
                                  {{QStringLiteral("c"), e.apagaUsuario}});
                }
                return a->result();
            }
            // Every other dialog is recorded as "Class/objectName". The password change is
            // recorded by class name only, and it is rejected when novaSenha is empty.
            abertas << QString::fromUtf8(d.metaObject()->className()) + QStringLiteral("/") + d.objectName();
            if (auto* t = dynamic_cast<acesso::TFZEL_TrocaSenha*>(&d)) {
                abertas.last() = QStringLiteral("TFZEL_TrocaSenha");
                if (novaSenha.isEmpty()) return QDialog::Rejected;
                t->FormShow();
                t->GSen->setText(novaSenha);
                t->BConfClick();
                return t->result();
            }
            return QDialog::Rejected;
        });
        usuario(7, QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("s7"), 1, QStringLiteral("S"));
        w = std::make_unique<TFPrincipal>(c);
        w->endProgram = [this](int codigo) { fins.push_back(codigo); };
    }
    void TearDown() override {
        w.reset();
        widgets::setModalHandler({});
    }

    // previlegiado and estilo are QVariants so a null can be stored; estilo defaults to an empty
    // QVariant, a user with no style.
    void usuario(int cod, const QString& nome, const QString& login, const QString& senha, int perfil,
                 const QVariant& previlegiado, const QVariant& estilo = QVariant()) {
        c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, "
                                 "PREVILEGIADO, ESTILO) values (:c, :n, :l, :s, :p, :v, :e)"),
                  {{QStringLiteral("c"), cod},
                   {QStringLiteral("n"), nome},
                   {QStringLiteral("l"), login},
                   {QStringLiteral("s"), senha},
                   {QStringLiteral("p"), perfil},
                   {QStringLiteral("v"), previlegiado},
                   {QStringLiteral("e"), estilo}});
    }
    QVariant estiloDe(int cod) {
        return c.scalar(QStringLiteral("select ESTILO from ZEL_USUARIO where COD_USUARIO = :c"),
                        {{QStringLiteral("c"), cod}});
    }
    struct Log {
        int sequencia = 0;
        QDate data;
        QString hora, nome, ip, situacao, gravado, host, user;
        int usuario = 0;
    };
    // Rows come back in SEQUENCIA order, so l[0] is the oldest entry in the log.
    std::vector<Log> logs() {
        std::vector<Log> r;
        data::Query q(c, QStringLiteral("select * from ZEL_LOG order by SEQUENCIA"));
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.asInt(QStringLiteral("SEQUENCIA")), q.asDate(QStringLiteral("DATA")),
                         q.asString(QStringLiteral("HORA")), q.asString(QStringLiteral("NOME")),
                         q.asString(QStringLiteral("IP")), q.asString(QStringLiteral("SITUACAO")),
                         q.asString(QStringLiteral("GRAVADO")), q.asString(QStringLiteral("NOMENETHOST")),
                         q.asString(QStringLiteral("NOMENETUSER")), q.asInt(QStringLiteral("COD_USUARIO"))});
        return r;
    }
    // Panels are numbered from 1 as on screen: painel(1) reads Panels[0].
    QString painel(int n) const { return w->Panels[size_t(n - 1)]->text(); }
    // signs in on the first showing
    void entraComo(const QString& login, const QString& senha) {
        // Queues one sign-in and runs the first showing, then requires that the program was not
        // ended and that the queued entry was used.
        entradas.push_back({login, senha});
        w->FormShow();
        ASSERT_TRUE(fins.empty());
        ASSERT_TRUE(entradas.empty());
    }
};

// The entries of a menu as "level:name:caption", depth first.
void percorre(const QList<QAction*>& acoes, int nivel, QStringList& out) {
    // Separators are skipped, and each submenu is walked one level deeper, so the cheque entries
    // appear at level 3 under Cheques Recebidos.
    for (QAction* a : acoes) {
        if (a->isSeparator()) continue;
        out << QStringLiteral("%1:%2:%3").arg(nivel).arg(a->objectName(), a->text());
        if (a->menu()) percorre(a->menu()->actions(), nivel + 1, out);
    }
}

} // namespace

TEST_F(PrincipalTest, WindowContract) {
    QStringList menu;
    // Walking starts at the menu bar as level 1, giving "level:objectName:caption" per entry in
    // menu order.
    percorre(w->menuBar()->actions(), 1, menu);
    const QStringList esperado{
        "1:Cadastros1:&Cadastros",
        "2:Bancos1:&Bancos",
        "2:Agncias1:&Agências",
        "2:iposdeDocumento1:&Tipos de Documento ",
        "2:LanamentosPadres1:&Lançamentos Padrões",
        "2:Histricos1:&Históricos",
        "2:ResumodasMovimentaes1:&Resumo das Movimentações",
        "2:Parmetros1:&Parâmetros",
        "1:Movimentao1:&Movimentação",
        "2:MovimentaoBancria1:&Movimentação Bancária",
        "2:AtualizaLanamentosPadres1:&Atualiza Lançamentos Padrões",
        "2:LanamentoemParcelas1:&Lançamento em Parcelas",
        "2:ChequesRecebidos1:&Cheques Recebidos",
        "3:ManutenodeCheques1:&Manutenção de Cheques",
        "3:ManutenodeFeriados1:Manutenção de &Feriados",
        "1:Relatrios1:&Relatórios",
        "2:Extrato1:&Extrato",
        "2:ExtratoporContas1:Extrato por &Contas",
        "2:Disponibilidades1:&Disponibilidades",
        "2:RelaodeBancos1:&Relação por Tipo de Documento",
        "2:otaispTDocumento1:&Totais por Tipo de Documento",
        "2:RelEvoluoDespesasResumido1:Rel.E&volução Despesas-Resumido",
        "2:RelEvoluoDespesasDetalhado1:Rel.Ev&olução Despesas-Detalhado",
        "1:Administrao1:&Administração",
        "2:ControledeUsurios1:&Controle de Usuários",
        "2:rocadeUsurio1:&Troca de Senha",
        "2:WebTeste1:WebTeste",
        "2:CopiadeSeguranca1:Cópia de &Segurança",
    };
    EXPECT_EQ(menu, esperado);
    EXPECT_EQ(w->Relatrios1, w->findChild<QAction*>(QStringLiteral("Relatrios1")));

    // tool icons left to right, 60 x 53, with their hints (and their keys)
    const std::pair<QToolButton*, const char*> icones[] = {
        {w->ImCalc, "Calculadora (Ctrl+Shift+C)"},     {w->ImNotas, "Bloco de Notas (Ctrl+Shift+N)"},
        {w->ImCalend, "Calendário (Ctrl+Shift+L)"},    {w->BMovBanc, "Movimentação (Ctrl+Shift+M)"},
        {w->ImLogOff, "Troca de Usuário (Ctrl+Shift+U)"}, {w->ImSobre, "Sobre o Sistema (Ctrl+Shift+O)"},
        {w->ImSaida, "Saída (Ctrl+Shift+Q)"}};
    // Starting at -1 lets the first icon sit at any layout index. Each later icon must come after
    // the one before, and the style combo after all seven.
    int anterior = -1;
    for (const auto& [b, dica] : icones) {
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(dica));
        EXPECT_EQ(b->size(), QSize(60, 53));
        EXPECT_FALSE(b->icon().isNull());
        const int pos = w->Panel1->layout()->indexOf(b);
        EXPECT_GT(pos, anterior) << dica;
        anterior = pos;
    }
    EXPECT_GT(w->Panel1->layout()->indexOf(w->cbxVclStyles), anterior);
    EXPECT_EQ(w->Panel1->height(), 60);
    EXPECT_EQ(w->LEstilo->text(), QStringLiteral("Estilo"));
    QStringList estilos;
    for (int i = 0; i < w->cbxVclStyles->count(); ++i) estilos << w->cbxVclStyles->itemText(i);
    EXPECT_EQ(estilos, QStringList({"Windows", "Auric", "Lavender Classico", "Windows10 Blue", "Windows10 Dark"}));
    EXPECT_FALSE(w->Logo->pixmap().isNull());

    // Status panels 1 to 6 have fixed minimum widths. Before any sign-in, panel 1 holds the
    // initial version text and panels 5 and 6 hold "***".
    const int larguras[6] = {250, 150, 150, 200, 100, 10};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->Panels[size_t(i)]->minimumWidth(), larguras[i]);
    EXPECT_EQ(painel(1), QStringLiteral("Versão 1.0 - 01/09/2005"));
    EXPECT_EQ(painel(5), QStringLiteral("***"));
    EXPECT_EQ(painel(6), QStringLiteral("***"));
    EXPECT_TRUE(w->M1->isHidden());
    EXPECT_TRUE(w->TreeView1->isHidden());
    EXPECT_EQ(w->objectName(), QStringLiteral("FPrincipal"));
    // The global FPrincipal points at this window while it exists.
    EXPECT_EQ(FPrincipal, w.get());
}

TEST_F(PrincipalTest, FirstShowingSignsInWritesTheSignInRowAndFillsTheWindow) {
    // The clock is read as hh:nn before and after the sign-in. The HORA stored must equal one of
    // them, which still holds when a minute boundary passes in between.
    const QString antes = formato::hhnn(QTime::currentTime());
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    const QString depois = formato::hhnn(QTime::currentTime());

    EXPECT_EQ(w->CodigoDoUsuario, 7);
    EXPECT_EQ(w->VNomeDoOperador, QStringLiteral("Ana"));
    EXPECT_EQ(w->Perfil, 1);
    EXPECT_TRUE(w->Master);
    EXPECT_FALSE(w->SaidaAcesso);
    EXPECT_FALSE(w->VEMPRESA.isEmpty());
    // Ver, Versao and the panel 1 text are filled only by a completed showing; TSer keeps the same
    // text as panel 1.
    EXPECT_EQ(w->Ver, 404);
    EXPECT_EQ(w->Versao, QStringLiteral("4.04 - 16/01/2019"));
    EXPECT_EQ(w->Dono, QStringLiteral("EMPRESA NÃO CADASTRADA"));
    EXPECT_EQ(painel(1), QStringLiteral("VERSÃO: 4.04 - 16/01/2019"));
    EXPECT_EQ(painel(2), QStringLiteral("USUARIO: 007 Ana"));
    EXPECT_EQ(painel(3), QStringLiteral("EMPRESA NÃO CADASTRADA"));
    // Panel 4 shows the database path cut to its first 50 characters.
    EXPECT_EQ(painel(4), db.path().left(50));
    EXPECT_EQ(w->TSer, painel(1));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Velorin"));
    EXPECT_EQ(w->Dt_TrabSy, QDate::currentDate());
    // The company mark starts one day behind, so the first use that runs the company check reads
    // the record.
    EXPECT_EQ(w->Dt_Chk_Empr, QDate::currentDate().addDays(-1));
    EXPECT_GT(w->WWidth, 0);
    EXPECT_GT(w->WHeight, 0);
    // the menu was registered and the grants applied: profile 1 may use everything
    EXPECT_TRUE(w->M1->toPlainText().contains(QStringLiteral("-Relatrios1")));
    // every entry of the real menu, by its position: (1,0,0) "Cadastros" ... (4,3,0) "WebTeste"
    {
        QStringList registro;
        data::Query q(c, QStringLiteral("select * from ZEL_MENU order by NIVEL1, NIVEL2, NIVEL3"));
        for (q.open(); !q.eof(); q.next())
            registro << QStringLiteral("%1,%2,%3 %4 %5").arg(q.asString("NIVEL1"), q.asString("NIVEL2"),
                                                          q.asString("NIVEL3"), q.asString("DESCRICAO"),
                                                          q.asString("ITEM_MENU"));
        // All 28 menu entries are registered by position NIVEL1,NIVEL2,NIVEL3. Cadastros is 1,0,0
        // and Bancos 1,1,0, so index 2 is Agências at 1,2,0; Cópia de Segurança, at 4,4,0, sorts
        // last.
        ASSERT_EQ(registro.size(), 28);
        EXPECT_EQ(registro.first(), QStringLiteral("1,0,0 Cadastros Cadastros1"));
        EXPECT_EQ(registro[2], QString::fromUtf8("1,2,0 Agências Agncias1"));
        EXPECT_TRUE(registro.contains(QString::fromUtf8("3,0,0 Relatórios Relatrios1")));
        EXPECT_EQ(registro[26], QStringLiteral("4,3,0 WebTeste WebTeste1"));
        EXPECT_EQ(registro.last(), QString::fromUtf8("4,4,0 Cópia de Segurança CopiadeSeguranca1"));
        // Profile 1 is granted every registered entry, as rows with COD_USUARIO 0 and NUM_ATU 1.
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_ACESSO where COD_PERFIL = 1 and COD_USUARIO = 0 "
                                          "and NUM_ATU = 1 and COD_MENU in (select COD_MENU from ZEL_MENU)")).toInt(), 28);
    }
    EXPECT_TRUE(w->Bancos1->isEnabled());
    EXPECT_TRUE(w->Relatrios1->isEnabled());

    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_GT(l[0].sequencia, 0);
    EXPECT_EQ(l[0].data, QDate::currentDate());
    EXPECT_TRUE(l[0].hora == antes || l[0].hora == depois) << l[0].hora.toStdString();
    EXPECT_EQ(l[0].usuario, 7);
    EXPECT_EQ(l[0].nome, QStringLiteral("Ana"));
    EXPECT_EQ(l[0].ip, os::localIpAddress());
    // The sign-in row has SITUACAO 'E' and GRAVADO 'N'; host and workstation user names are cut to
    // 30 characters.
    EXPECT_EQ(l[0].situacao, QStringLiteral("E"));
    EXPECT_EQ(l[0].gravado, QStringLiteral("N"));
    EXPECT_EQ(l[0].host, os::hostName().left(30));
    EXPECT_EQ(l[0].user, os::userName().left(30));
    EXPECT_EQ(w->IP, os::localIpAddress());

    // a later showing neither signs in again nor writes another row; panel 4 keeps 50 characters
    const QString caminho = c.params.database;
    // A path of 7 + 60 + 11 = 78 characters is shown as its first 50: "/dados/" plus 43 x's. The
    // real path is restored before the log is read.
    c.params.database = QStringLiteral("/dados/") + QString(60, QLatin1Char('x')) + QStringLiteral("/Quelto.GDB");
    w->FormShow();
    EXPECT_EQ(painel(4), QStringLiteral("/dados/") + QString(43, QLatin1Char('x')));
    c.params.database = caminho;
    EXPECT_EQ(logs().size(), 1u);
    EXPECT_EQ(w->CodigoDoUsuario, 7);
}

TEST_F(PrincipalTest, CompanyNameAndTradeNameComeFromTheParameters) {
    // The names carry apostrophes and accents and are bound as parameters, so they arrive as
    // typed.
    c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, RAZAOSOC, FANTASIA) values (1, :r, :f)"),
              {{QStringLiteral("r"), QStringLiteral("Padaria Pão D'Ouro Ltda")},
               {QStringLiteral("f"), QStringLiteral("Pão D'Ouro")}});
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    EXPECT_EQ(w->Dono, QStringLiteral("Padaria Pão D'Ouro Ltda"));
    EXPECT_EQ(painel(3), w->Dono);
    // The caption is "Velorin" followed by the trade name in parentheses.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Velorin (Pão D'Ouro)"));

    // the names taken away, or left blank as the default company row stores them:
    // placeholder and plain caption at the next showing, never "Velorin ()"
    for (const char* sql : {"update PARAMETROS set RAZAOSOC = null, FANTASIA = null",
                            "update PARAMETROS set RAZAOSOC = '', FANTASIA = ''",
                            "update PARAMETROS set RAZAOSOC = '  ', FANTASIA = '   '"}) {
        c.execute(QString::fromLatin1(sql));
        w->FormShow();
        EXPECT_EQ(w->Dono, QStringLiteral("EMPRESA NÃO CADASTRADA")) << sql;
        EXPECT_EQ(painel(3), w->Dono) << sql;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Velorin")) << sql;
    }
}

// The log tells who was signed in when: the user leaving signs out, the user
// arriving signs in, and the program's end signs out the last one.
TEST_F(PrincipalTest, UserChangeWritesTheSignOutAndTheSignInAndTheEndSignsOutTheLastUser) {
    // User 8 is not privileged, and both the name and the password contain an apostrophe.
    usuario(8, QStringLiteral("João D'Ávila"), QStringLiteral("joao"), QStringLiteral("j'8"), 1, QStringLiteral("N"));
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    entradas.push_back({QStringLiteral("joao"), QStringLiteral("j'8")});
    // Changing user writes Ana's sign-out, then João's sign-in; Master follows the new user's
    // flag.
    w->ImLogOffClick();
    EXPECT_TRUE(fins.empty());
    EXPECT_EQ(w->CodigoDoUsuario, 8);
    EXPECT_EQ(w->VNomeDoOperador, QStringLiteral("João D'Ávila"));
    EXPECT_FALSE(w->Master);
    EXPECT_EQ(painel(2), QStringLiteral("USUARIO: 008 João D'Ávila"));
    EXPECT_EQ(painel(3), QStringLiteral("EMPRESA NÃO CADASTRADA"));

    // Closing writes the sign-out of the user still signed in. That gives four rows, E7, S7, E8,
    // S8, with rising SEQUENCIA and an hh:nn HORA of 5 characters.
    w->FormClose();
    const auto l = logs();
    ASSERT_EQ(l.size(), 4u);
    const std::pair<const char*, int> esperados[] = {{"E", 7}, {"S", 7}, {"E", 8}, {"S", 8}};
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].situacao, QLatin1String(esperados[i].first)) << i;
        EXPECT_EQ(l[i].usuario, esperados[i].second) << i;
        EXPECT_EQ(l[i].gravado, QStringLiteral("N"));
        EXPECT_EQ(l[i].data, QDate::currentDate());
        EXPECT_EQ(l[i].hora.size(), 5);
        if (i > 0) {
            EXPECT_GT(l[i].sequencia, l[i - 1].sequencia);
        }
        // the same workstation throughout
        EXPECT_EQ(l[i].ip, l[0].ip);
        EXPECT_EQ(l[i].host, l[0].host);
        EXPECT_EQ(l[i].user, l[0].user);
    }
    EXPECT_EQ(l[1].nome, QStringLiteral("Ana"));
    EXPECT_EQ(l[2].nome, QStringLiteral("João D'Ávila"));
    EXPECT_EQ(l[3].nome, QStringLiteral("João D'Ávila"));
}

TEST_F(PrincipalTest, EndingTheProgramStopsTheSequenceWithoutAuditRows) {
    // left without a user, and an accepted user whose row is gone before it is read
    const Entrada casos[] = {{QString(), QString(), true, 0}, {QStringLiteral("ana"), QStringLiteral("s7"), false, 7}};
    for (const Entrada& e : casos) {
        fins.clear();
        // Each case gets a new window and a new endProgram hook, so fins holds only this case's
        // call.
        w = std::make_unique<TFPrincipal>(c);
        w->endProgram = [this](int codigo) { fins.push_back(codigo); };
        entradas.push_back(e);
        w->FormShow();
        ASSERT_EQ(fins.size(), 1u);
        EXPECT_TRUE(w->programaEncerrado());
        // Ver stays 0, the panel keeps its initial text and no user code is set, because nothing
        // after the end of the program ran.
        EXPECT_EQ(w->Ver, 0);                                           // nothing after it ran
        EXPECT_EQ(painel(1), QStringLiteral("Versão 1.0 - 01/09/2005"));
        EXPECT_EQ(w->CodigoDoUsuario, 0);
        if (e.sai) {
            EXPECT_TRUE(w->SaidaAcesso);
        }
        w->FormClose();
        // Closing a window whose program was ended writes no sign-out, so the log stays empty.
        EXPECT_TRUE(logs().empty());
    }
}

TEST_F(PrincipalTest, ADatabaseErrorDuringTheSignInEndsTheProgram) {
    // the grants cannot be read: the menu would stay open to anyone
    c.executeImmediate(QStringLiteral("drop table ZEL_ACESSO"));
    entradas.push_back({QStringLiteral("ana"), QStringLiteral("s7")});
    w->FormShow();
    ASSERT_EQ(fins.size(), 1u);
    // The end code is nonzero, and one error message is shown.
    EXPECT_NE(fins[0], 0);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(w->SaidaAcesso);
    EXPECT_EQ(w->Ver, 0);
    w->FormClose();
    EXPECT_TRUE(logs().empty());
}

// Left by Saída, or the accepted user gone before it is read: the program ends with
// the sign-out of the user who left, written once.
TEST_F(PrincipalTest, UserChangeAbandonedEndsTheProgramAfterOneSignOutRow) {
    // Leaving by Saída, or accepting Bia and deleting her row before it is read. Each case clears
    // the log, recreates Bia and starts a new window signed in as Ana.
    const Entrada casos[] = {{QString(), QString(), true, 0}, {QStringLiteral("bia"), QStringLiteral("b"), false, 9}};
    for (const Entrada& e : casos) {
        c.execute(QStringLiteral("delete from ZEL_LOG"));
        c.execute(QStringLiteral("delete from ZEL_USUARIO where COD_USUARIO = 9"));
        usuario(9, QStringLiteral("Bia"), QStringLiteral("bia"), QStringLiteral("b"), 1, QStringLiteral("N"));
        fins.clear();
        w = std::make_unique<TFPrincipal>(c);
        w->endProgram = [this](int codigo) { fins.push_back(codigo); };
        entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
        entradas.push_back(e);
        w->ImLogOffClick();
        ASSERT_EQ(fins.size(), 1u);
        EXPECT_TRUE(w->SaidaAcesso);
        // Panel 2 still names Ana, the user who left.
        EXPECT_EQ(painel(2), QStringLiteral("USUARIO: 007 Ana"));
        w->FormClose();
        const auto l = logs();
        // Only Ana's E and S rows are written. The S row is not repeated when the window closes
        // after the end.
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].situacao, QStringLiteral("E"));
        EXPECT_EQ(l[1].situacao, QStringLiteral("S"));
        EXPECT_EQ(l[1].usuario, 7);
    }
}

// "Controle de Usuários" opens the access control for privileged users only.
TEST_F(PrincipalTest, UserControlOpensOnlyForPrivilegedUsers) {
    // Caixa is a non-privileged user; Ana, who signs in here, is privileged.
    usuario(8, QStringLiteral("Caixa"), QStringLiteral("caixa"), QStringLiteral("c"), 1, QStringLiteral("N"));
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    bool comFigura = false;
    // This handler replaces the fixture's. It records class names and whether the access window's
    // Image1 carries a picture.
    widgets::setModalHandler([&](QDialog& d) {
        abertas << QString::fromUtf8(d.metaObject()->className());
        if (auto* p = dynamic_cast<acesso::TFZEL_Principal*>(&d)) comFigura = !p->Image1->pixmap().isNull();
        return int(QDialog::Rejected);
    });
    w->ControledeUsurios1->trigger();
    EXPECT_EQ(abertas, QStringList{"acesso::TFZEL_Principal"});
    EXPECT_TRUE(comFigura);
    abertas.clear();
    // Master alone gates the entry: with it false, nothing opens and no message is shown.
    w->Master = false;  // as after signing in as caixa
    w->ControledeUsurios1->trigger();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, NoConnectionEndsTheProgramAtTheFirstShowing) {
    // With the connection closed, the first showing ends the program with a nonzero code before
    // the company name is read, and panel 1 keeps its initial text.
    c.close();
    w->FormShow();
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_NE(fins[0], 0);
    EXPECT_TRUE(w->VEMPRESA.isEmpty());
    EXPECT_EQ(painel(1), QStringLiteral("Versão 1.0 - 01/09/2005"));
}

TEST_F(PrincipalTest, StyleIsStoredPerUser) {
    ASSERT_TRUE(app::aplicaEstilo(QStringLiteral("Windows10 Blue")));
    {
        // The blocker keeps this setCurrentText from running the combo's change handler, so the
        // combo matches the style already applied without storing anything.
        const QSignalBlocker b(w->cbxVclStyles);
        w->cbxVclStyles->setCurrentText(QStringLiteral("Windows10 Blue"));
    }
    // a user without a style gets the one in use
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    // Ana's stored ESTILO was null, so the sign-in writes the style in use.
    EXPECT_EQ(estiloDe(7).toString(), QStringLiteral("Windows10 Blue"));
    EXPECT_EQ(w->Estilo, QStringLiteral("Windows10 Blue"));

    // a choice in the combo is applied and stored for the user
    w->cbxVclStyles->setCurrentText(QStringLiteral("Lavender Classico"));
    EXPECT_EQ(app::estiloAtivo(), QStringLiteral("Lavender Classico"));
    EXPECT_EQ(w->Estilo, QStringLiteral("Lavender Classico"));
    EXPECT_EQ(estiloDe(7).toString(), QStringLiteral("Lavender Classico"));

    // a stored style is loaded and applied at the showing; an unknown one is replaced
    struct Caso {
        QVariant guardado;
        QString esperado;
    };
    // Cases run in order. The unknown "Estilo Antigo" is replaced by the style in use, Windows10
    // Dark from the case before, and that name is written back to ESTILO.
    const Caso casos[] = {{QStringLiteral("Windows10 Dark"), QStringLiteral("Windows10 Dark")},
                          {QStringLiteral("Estilo Antigo"), QStringLiteral("Windows10 Dark")},
                          {QStringLiteral("Auric"), QStringLiteral("Auric")}};
    for (const Caso& k : casos) {
        c.execute(QStringLiteral("update ZEL_USUARIO set ESTILO = :e where COD_USUARIO = 7"),
                  {{QStringLiteral("e"), k.guardado}});
        w->FormShow();
        EXPECT_EQ(w->Estilo, k.esperado);
        EXPECT_EQ(w->cbxVclStyles->currentText(), k.esperado);
        EXPECT_EQ(app::estiloAtivo(), k.esperado);
        EXPECT_EQ(estiloDe(7).toString(), k.esperado);
    }
    // the user change does not reload the style
    usuario(9, QStringLiteral("Bia"), QStringLiteral("bia"), QStringLiteral("b"), 1, QStringLiteral("S"),
            QStringLiteral("Windows"));
    entradas.push_back({QStringLiteral("bia"), QStringLiteral("b")});
    w->ImLogOffClick();
    // After the change to Bia, Auric stays active and Bia's stored Windows is left as it was.
    EXPECT_EQ(app::estiloAtivo(), QStringLiteral("Auric"));
    EXPECT_EQ(estiloDe(9).toString(), QStringLiteral("Windows"));
}

TEST_F(PrincipalTest, IconsAndEntriesOpenTheirWindows) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    w->ImCalend->click();
    w->ImSobre->click();
    w->WebTeste1->trigger();
    w->rocadeUsurio1->trigger();
    w->CopiadeSeguranca1->trigger();
    // The password change window appears by class name only, and is rejected because novaSenha is
    // empty.
    EXPECT_EQ(abertas, QStringList({"TFCalendario/FCalendario", "TFSobre/FSobre", "TFWebTeste/FWebTeste",
                                    "TFZEL_TrocaSenha", "TFCopiaSeguranca/FCopiaSeguranca"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, RegisterEntriesOpenTheirWindows) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    for (QAction* a : {w->Bancos1, w->Agncias1, w->iposdeDocumento1, w->LanamentosPadres1, w->Histricos1,
                       w->ResumodasMovimentaes1, w->ManutenodeFeriados1})
        a->trigger();
    QStringList classes;
    // Keeps only the class part of each "Class/objectName" entry.
    for (const QString& a : abertas) classes << a.section(QLatin1Char('/'), 0, 0);
    EXPECT_EQ(classes, QStringList({"TFCadBancos", "TFCadAgencias", "TFCadTipDocum", "TFCadLancPadrao", "TFCadHistor",
                                    "TFCadResumo", "TFCadFeriados"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

// The icons take no focus: their keys reach them from anywhere in the window.
TEST_F(PrincipalTest, EachIconsKeyRunsTheIcon) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    // the desktop's calculator and editor are not started here: their clicks are counted
    QObject::disconnect(w->ImCalc, nullptr, w.get(), nullptr);
    QObject::disconnect(w->ImNotas, nullptr, w.get(), nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The keys go to the combo, which has focus, and must still reach the icons.
    w->cbxVclStyles->setFocus();  // focus on a control of the tool bar, as a user leaves it
    struct Caso {
        QToolButton* icone;
        Qt::Key tecla;
        QStringList abertas;
    };
    // With no company row, the check behind Movimentação opens the company window, then the
    // statement window. The user change opens only the sign-in dialog, which is not listed in
    // abertas, so it needs one queued entry.
    const Caso casos[] = {
        {w->ImCalc, Qt::Key_C, {}},
        {w->ImNotas, Qt::Key_N, {}},
        {w->ImCalend, Qt::Key_L, {"TFCalendario/FCalendario"}},
        // no company record yet: the check opens it, then the statement window opens
        {w->BMovBanc, Qt::Key_M, {"TFCadParam/FCadParam", "TFCadExtrato/FCadExtrato"}},
        {w->ImLogOff, Qt::Key_U, {}},
        {w->ImSobre, Qt::Key_O, {"TFSobre/FSobre"}},
    };
    for (const Caso& c : casos) {
        abertas.clear();
        if (c.icone == w->ImLogOff) entradas.push_back({QStringLiteral("ana"), QStringLiteral("s7")});
        QSignalSpy cliques(c.icone, &QToolButton::clicked);
        QTest::keyClick(w->cbxVclStyles, c.tecla, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(cliques.count(), 1) << c.icone->objectName().toStdString();
        EXPECT_EQ(abertas, c.abertas) << c.icone->objectName().toStdString();
    }
    EXPECT_TRUE(entradas.empty()) << "the user change did not open the sign-in window";
    EXPECT_TRUE(fins.empty());
    const size_t antes = logs().size();
    // Ctrl+Shift+Q hides the window the way the exit icon does, and that closing writes one 'S'
    // row.
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w->isVisible());
    // closed as by the icon: the sign-out row is written
    ASSERT_EQ(logs().size(), antes + 1);
    EXPECT_EQ(logs().back().situacao, QStringLiteral("S"));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, StatementReportEntryOpensTheReportWindowOverTheProgramsFolder) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    QStringList vistas;
    widgets::setModalHandler([&](QDialog& d) {
        if (auto* r = dynamic_cast<TFRelExtrato*>(&d)) vistas << r->objectName() + QLatin1Char('|') + r->DirAplic();
        return int(QDialog::Rejected);
    });
    // The folder is set on the main window before the entry runs; the report window must see it
    // through its own DirAplic.
    w->DirAplic = QStringLiteral("/opt/quelto/");
    w->Extrato1->trigger();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("FRelExtrato|/opt/quelto/")});
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, EachReportEntryOpensItsReportWindow) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    QStringList vistas;
    widgets::setModalHandler([&](QDialog& d) {
        // Each report window is caught by its base class, reports::FrameRelatorio. The expected
        // names follow the order the entries are triggered.
        if (auto* r = dynamic_cast<reports::FrameRelatorio*>(&d)) vistas << r->objectName() + QLatin1Char('|') + r->DirAplic();
        return int(QDialog::Rejected);
    });
    w->DirAplic = QStringLiteral("/opt/quelto/");
    for (QAction* a : {w->ExtratoporContas1, w->Disponibilidades1, w->RelaodeBancos1, w->otaispTDocumento1,
                       w->RelEvoluoDespesasResumido1, w->RelEvoluoDespesasDetalhado1})
        a->trigger();
    EXPECT_EQ(vistas, (QStringList{"FRelExtratoContas|/opt/quelto/", "FRelDisponibilidades|/opt/quelto/",
                                   "FRelTTDoc|/opt/quelto/", "FRelRTDoc|/opt/quelto/", "FRelEvDesp|/opt/quelto/",
                                   "FRelEvDespDetalhe|/opt/quelto/"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, BatchEntriesOpenTheirWindows) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    w->AtualizaLanamentosPadres1->trigger();
    w->LanamentoemParcelas1->trigger();
    QStringList classes;
    for (const QString& a : abertas) classes << a.section(QLatin1Char('/'), 0, 0);
    EXPECT_EQ(classes, QStringList({"TFAtuLancPadr", "TFAtuLancParcelas"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrincipalTest, AboutBoxShowsTheCompanyAndTheStatusText) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    QString dono, serie, versao;
    widgets::setModalHandler([&](QDialog& d) {
        // Labels are read inside the handler while the about box exists. Returning Accepted closes
        // it as the operator would.
        auto* s = dynamic_cast<TFSobre*>(&d);
        if (s) {
            dono = s->LDono->text();
            serie = s->LSerie->text();
            versao = s->LVersao->text();
        }
        return int(QDialog::Accepted);
    });
    w->ImSobreClick();
    EXPECT_TRUE(dono.contains(QStringLiteral("EMPRESA NÃO CADASTRADA")));
    // LSerie shows the same text as panel 1, and LVersao contains Versao.
    EXPECT_EQ(serie, QStringLiteral("VERSÃO: 4.04 - 16/01/2019"));
    EXPECT_TRUE(versao.contains(QStringLiteral("4.04 - 16/01/2019")));
}

TEST_F(PrincipalTest, ProfileWithoutGrantsSeesTheRegisteredEntriesDisabled) {
    // Caixa has profile 2, which has no grant rows; only profile 1 is granted when the menu is
    // registered.
    usuario(5, QStringLiteral("Caixa"), QStringLiteral("caixa"), QStringLiteral("c"), 2, QStringLiteral("N"));
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));   // registers the menu
    entradas.push_back({QStringLiteral("caixa"), QStringLiteral("c")});
    w->ImLogOffClick();
    EXPECT_FALSE(w->Master);
    EXPECT_EQ(w->Perfil, 2);
    EXPECT_FALSE(w->Cadastros1->isEnabled());
    EXPECT_FALSE(w->WebTeste1->isEnabled());
    EXPECT_FALSE(w->CopiadeSeguranca1->isEnabled());
    // Called directly, bypassing the disabled entry, the handler still opens nothing because
    // Master is false.
    w->CopiadeSeguranca1Click();  // only a privileged user copies the database
    EXPECT_TRUE(abertas.isEmpty());
    // the tool icons are not menu entries
    EXPECT_TRUE(w->ImCalend->isEnabled());
}

// A user who signs in with a password equal to the login (the first-run accounts) is
// told why and must change it before the main window is his; leaving the change ends
// the program without a sign-in row.
TEST_F(PrincipalTest, AKnownPasswordMustBeChangedFirst) {
    // Shown when the password equals the login, case for case: login teo, password teo.
    const QString porque = QStringLiteral(
        "Atenção: Sua senha é igual ao seu login e qualquer um pode usá-la. Troque a senha agora para continuar !!!");
    usuario(8, QStringLiteral("Teo"), QStringLiteral("teo"), QStringLiteral("teo"), 1, QStringLiteral("S"));
    entradas.push_back({QStringLiteral("teo"), QStringLiteral("teo")});
    // With novaSenha empty the change window is rejected. The program ends with code 0 after one
    // message, and no sign-in row is written.
    w->FormShow();
    EXPECT_EQ(fins, std::vector<int>{0});
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TFZEL_TrocaSenha")});
    EXPECT_EQ(rec.texts(), QStringList{porque});
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_LOG")).toInt(), 0);

    // a new start: the change is made, then the main window is his
    fins.clear();
    abertas.clear();
    rec.clear();
    // A new window, and this time the change is confirmed with nova-senha. The sign-in completes,
    // writing one log row.
    w = std::make_unique<TFPrincipal>(c);
    w->endProgram = [this](int codigo) { fins.push_back(codigo); };
    novaSenha = QStringLiteral("nova-senha");
    entraComo(QStringLiteral("teo"), QStringLiteral("teo"));
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TFZEL_TrocaSenha")});
    EXPECT_EQ(rec.texts(), (QStringList{porque, QStringLiteral("Nova senha gravada !!!")}));
    EXPECT_EQ(w->CodigoDoUsuario, 8);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_LOG")).toInt(), 1);

    // the next sign-in, with the new password, goes straight in
    abertas.clear();
    // The new password differs from the login, so the change window is not opened again.
    entradas.push_back({QStringLiteral("teo"), QStringLiteral("nova-senha")});
    w->ImLogOffClick();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(w->CodigoDoUsuario, 8);
}

// With no window open the focus rests on the window's body, never on the style box,
// so keys typed after a window closes cannot change the user's style.
TEST_F(PrincipalTest, TheBodyHoldsTheFocusNotTheStyleBox) {
    entraComo(QStringLiteral("ana"), QStringLiteral("s7"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Once shown, the window's focus sits on the central widget.
    EXPECT_EQ(QApplication::focusWidget(), w->centralWidget());
    // Without tab focus the combo cannot receive focus by tabbing. A Down key sent to the focused
    // body leaves the style unchanged.
    EXPECT_FALSE(w->cbxVclStyles->focusPolicy() & Qt::TabFocus);
    const QString estilo = w->cbxVclStyles->currentText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w->cbxVclStyles->currentText(), estilo);
}

// Opening the shared connection without freezing the program: a server that never
// answers is given up after the connection's timeout, the program keeps serving its
// events meanwhile, and a request to end it is obeyed at once.
#include "app/Conexao.h"
#include "platform/os/Sinais.h"
#include "support/Ports.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
data::ConnectionParams noServidor(const QString& servidor, int timeout) {
    data::ConnectionParams p;
    p.server = servidor;
    p.database = QStringLiteral("/dados/Quelto.GDB");
    p.password = QStringLiteral("bluefinch");
    p.connectTimeoutSeconds = timeout;
    return p;
}
} // namespace

TEST(AbreConexao, ASilentServerIsGivenUpAfterTheTimeoutAndNamedWhileEventsAreServed) {
    testsupport::SilentServer mudo;
    data::Connection c;
    c.params = noServidor(mudo.address(), 1);
    int tiques = 0;
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start();
    QElapsedTimer espera;
    espera.start();
    try {
        app::abreConexao(c);
        ADD_FAILURE() << "opened";
    } catch (const data::DbError& e) {
        EXPECT_EQ(app::mensagemNaoConectou(mudo.address() + QStringLiteral(":/dados/Quelto.GDB"), e),
                  QStringLiteral("Não conectou em %1:/dados/Quelto.GDB\nO servidor %1 não respondeu em 1 segundo.")
                      .arg(mudo.address()));
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_GT(tiques, 0) << "the event loop did not run during the wait";
    // its own timeout, not the client library's three minutes (a wide margin for a busy machine)
    EXPECT_LT(espera.elapsed(), 60000);
}

TEST(AbreConexao, TheReasonFollowsTheMessageOnItsOwnLine) {
    data::Connection c;
    c.params = noServidor(QStringLiteral("127.0.0.1/%1").arg(testsupport::closedPort()), 15);
    try {
        app::abreConexao(c);
        ADD_FAILURE() << "opened";
    } catch (const data::DbError& e) {
        const QStringList linhas = app::mensagemNaoConectou(QStringLiteral("x:/y"), e).split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[0], QStringLiteral("Não conectou em x:/y"));
        EXPECT_EQ(linhas[1], QStringLiteral("Nenhum servidor de banco de dados atende em %1.").arg(c.params.server));
    }
    // a failure of no known kind: the engine's text takes the reason's place
    EXPECT_EQ(app::mensagemNaoConectou(QStringLiteral("x:/y"), data::DbError(QStringLiteral("texto do banco"))),
              QStringLiteral("Não conectou em x:/y\ntexto do banco"));
}

TEST(AbreConexaoDeathTest, ARequestToEndTheProgramDuringTheWaitEndsItAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            os::blockTerminationSignals();
            os::onTerminationSignal([] { QCoreApplication::exit(0); });
            testsupport::SilentServer mudo;
            data::Connection c;
            c.params = noServidor(mudo.address(), 60);
            // Ctrl-C, a while after the wait began
            QTimer::singleShot(300, [] { ::raise(SIGINT); });
            try {
                app::abreConexao(c);
            } catch (const data::DbError&) {
            }
            std::fputs("the wait ran to its end: the request to end the program was not heard\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

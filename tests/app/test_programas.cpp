// Helper programs and workstation values of src/platform/os.
#include "platform/os/Programs.h"
#include "platform/os/Workstation.h"
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Writes an owner-only executable script at the given path; the default body just exits with
// status 0, and a failed open aborts the calling test through ASSERT_TRUE.
void programa(const QString& caminho, const QByteArray& corpo = "#!/bin/sh\nexit 0\n") {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(corpo);
    f.close();
    // Permissions are set after closing so the owner execute bit is present, which is what
    // separates a program from the plain kcalc file below.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

TEST(Programas, TheFirstCandidateInstalledIsStarted) {
    QTemporaryDir dir;
    // The search path holds only the temporary directory, so only files created here can be found.
    const QStringList busca{dir.path()};
    const QStringList candidatos = os::calculatorCandidates();
    ASSERT_EQ(candidatos.value(0), QStringLiteral("gnome-calculator"));

    // none installed: not started, and the message names what would do
    os::Started r = os::startFirst(candidatos, QStringLiteral("Nenhuma calculadora."), busca);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Nenhuma calculadora.\n")));
    for (const QString& c : candidatos) EXPECT_TRUE(r.message.contains(c)) << c.toStdString();

    // the preferred one wins over one later in the list; a plain file is not a program
    programa(dir.path() + QStringLiteral("/xcalc"));
    // Created without the execute bit, so findFirstProgram skips it.
    QFile(dir.path() + QStringLiteral("/kcalc")).open(QIODevice::WriteOnly);
    EXPECT_EQ(os::findFirstProgram(candidatos, busca), dir.path() + QStringLiteral("/xcalc"));
    const QString marca = dir.path() + QStringLiteral("/iniciado");
    // The script writes a marker file once it runs; being found ahead of xcalc shows galculator
    // comes earlier in the candidate list.
    programa(dir.path() + QStringLiteral("/galculator"), "#!/bin/sh\necho ok > '" + marca.toUtf8() + "'\n");
    EXPECT_EQ(os::findFirstProgram(candidatos, busca), dir.path() + QStringLiteral("/galculator"));

    r = os::startFirst(candidatos, QStringLiteral("Nenhuma calculadora."), busca);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.program, dir.path() + QStringLiteral("/galculator"));
    EXPECT_GT(r.pid, 0);
    // The program is started without waiting for it, so the test polls up to 10 seconds for the
    // marker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 10000));

    EXPECT_EQ(os::textEditorCandidates().value(0), QStringLiteral("gedit"));
    EXPECT_EQ(os::textEditorCandidates().size(), 9);
}

TEST(Estacao, AddressHostAndUser) {
    const QHostAddress ip(os::localIpAddress());
    ASSERT_FALSE(ip.isNull()) << os::localIpAddress().toStdString();
    EXPECT_EQ(ip.protocol(), QAbstractSocket::IPv4Protocol);
    // loopback only as the fallback when no interface has another address
    if (ip.isLoopback()) {
        EXPECT_EQ(os::localIpAddress(), QStringLiteral("127.0.0.1"));
    }
    EXPECT_FALSE(os::hostName().isEmpty());
    EXPECT_FALSE(os::userName().isEmpty());
}

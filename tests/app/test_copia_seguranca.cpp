// Administração > Cópia de Segurança: the backup of the open database into a chosen file.
#include "app/UCopiaSeguranca.h"
#include "platform/data/Query.h"
#include "platform/data/Services.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Builds one "TABLE=count" entry per user table, in the order data::userTables gives them. Two
// databases compare equal only when every table holds the same number of rows; a BANCOS with one
// row gives "BANCOS=1".
QStringList contagens(data::Connection& c) {
    QStringList r;
    for (const QString& t : data::userTables(c))
        r << t + QLatin1Char('=') + c.scalar(QStringLiteral("select count(*) from %1").arg(t)).toString();
    return r;
}

} // namespace

TEST(CopiaSeguranca, WritesTheOpenDatabaseIntoTheChosenFile) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    // This bank row, code 237, is looked up again in the restored copy. It shows that rows written
    // before the backup are carried into the file.
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (237, 'BANCO DE TESTE')"));
    widgets::MessageRecorder rec;
    TFCopiaSeguranca f(c.params);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cópia de Segurança"));
    EXPECT_TRUE(f.GArquivo->text().endsWith(QLatin1String(".fbk"))) << f.GArquivo->text().toStdString();

    const QString arquivo = db.dir() + QStringLiteral("/copia.fbk");
    // The save-file asker is swapped so BEscolheClick gets the test path without a dialog. It is
    // emptied again right after, so later code meets the default asker.
    report::setSaveFileAsker([&](QWidget*, const QString&, const QString&, const QString&) { return arquivo; });
    f.BEscolheClick();
    report::setSaveFileAsker({});
    EXPECT_EQ(f.GArquivo->text(), arquivo);

    f.BGravaClick();  // while the program itself has the database open
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    // The bar ends full, and its maximum is above 10, so the backup advances in more than ten
    // steps rather than jumping from empty to full.
    EXPECT_EQ(f.PBar->value(), f.PBar->maximum());
    EXPECT_GT(f.PBar->maximum(), 10);
    EXPECT_TRUE(f.LResultado->text().startsWith(QStringLiteral("Cópia gravada em ") + arquivo))
        << f.LResultado->text().toStdString();
    EXPECT_EQ(rec.texts(), QStringList{f.LResultado->text()});
    // Only copia.fbk matches copia* in the folder, so nothing else is left beside the copy.
    EXPECT_EQ(QDir(db.dir()).entryList({QStringLiteral("copia*")}, QDir::Files), QStringList{QStringLiteral("copia.fbk")});

    // the copy holds the database
    data::ConnectionParams p = c.params;
    // The backup is restored into a new file, restaurado.fdb, and opened with its own connection.
    // It is then compared table by table with the live database.
    p.database = db.dir() + QStringLiteral("/restaurado.fdb");
    data::restoreDatabase(p, arquivo);
    data::Connection r;
    r.params = p;
    r.open();
    EXPECT_EQ(contagens(r), contagens(c));
    EXPECT_EQ(r.scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO = 237")).toString(),
              QStringLiteral("BANCO DE TESTE"));
}

TEST(CopiaSeguranca, NothingIsWrittenWithoutAFileOrItsFolder) {
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    TFCopiaSeguranca f(db.conn().params);
    const struct {
        QString arquivo, mensagem;
    } casos[] = {
        {QString(), QStringLiteral("Atenção: Informe o arquivo da cópia !!!")},
        {db.dir() + QStringLiteral("/nada/copia.fbk"),
         QStringLiteral("Atenção: A pasta %1/nada não existe !!!").arg(db.dir())},
    };
    // An empty path gives the "Informe o arquivo" warning. A path inside a missing folder names
    // that folder. In both cases the bar stays at 0, and rec is cleared so each case sees only its
    // own message.
    for (const auto& k : casos) {
        rec.clear();
        f.GArquivo->setText(k.arquivo);
        f.BGravaClick();
        EXPECT_EQ(rec.texts(), QStringList{k.mensagem});
        EXPECT_EQ(f.PBar->value(), 0);
    }
    // The missing folder is reported, never created.
    EXPECT_FALSE(QFileInfo::exists(db.dir() + QStringLiteral("/nada")));
}

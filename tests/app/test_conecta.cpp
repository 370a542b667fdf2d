// The database chooser: reading the connections file (both layouts), keeping this
// system's entries, and switching the shared connection.
#include "app/UConecta.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Linha = QStringList;

// Builds a data packet text: one string FIELD per name, then one ROW per line whose attributes
// pair names and values by position. Widths are 50 for Endereco and EndBackUp, 1 for BackUp and 20
// otherwise, which is why a 51-character Endereco is too long in the unreadable-files test.
QString pacote(const QStringList& campos, const QList<Linha>& linhas) {
    QString x = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (const QString& c : campos)
        x += QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"string\" WIDTH=\"%2\"/>")
                 .arg(c)
                 .arg(c == QStringLiteral("Endereco") || c == QStringLiteral("EndBackUp") ? 50 : c == QStringLiteral("BackUp") ? 1 : 20);
    x += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const Linha& l : linhas) {
        x += QStringLiteral("<ROW");
        // Values are HTML-escaped so a quote or ampersand in a value keeps the attribute well
        // formed.
        for (int i = 0; i < l.size(); ++i) x += QStringLiteral(" %1=\"%2\"").arg(campos[i], l[i].toHtmlEscaped());
        x += QStringLiteral("/>");
    }
    return x + QStringLiteral("</ROWDATA></DATAPACKET>\n");
}

// The current layout adds the two backup columns to the five of the older layout below.
const QStringList kAtual = {"Sistema", "Arquivo_ini", "Nome_GDB", "Servidor", "Endereco", "EndBackUp", "BackUp"};
const QStringList kAntigo = {"Sistema", "Arquivo_ini", "Nome_GDB", "Servidor", "Endereco"};

void grava(const QString& nome, const QString& texto) {
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// Flattens a dataset into rows of strings in field order, so whole contents compare in one
// EXPECT_EQ.
QList<Linha> linhas(data::Dataset& ds) {
    QList<Linha> r;
    for (int i = 0; i < ds.recordCount(); ++i) {
        Linha l;
        for (int c = 0; c < ds.fieldCount(); ++c) l << ds.field(c).valueAt(i).toString();
        r << l;
    }
    return r;
}

// Each test makes its own temporary folder current, because with no folder in PARAMETROS the form
// reads Sistemas.xml from the current folder; TearDown restores the previous one. The recorder
// collects the messages the form would show.
class Conecta : public ::testing::Test {
protected:
    testsupport::TestDb db;
    QTemporaryDir pasta;
    QString anterior = QDir::currentPath();
    widgets::MessageRecorder rec;
    void SetUp() override { QDir::setCurrent(pasta.path()); }
    void TearDown() override { QDir::setCurrent(anterior); }
    // Inserts the company record with PASTA_CONECTA set to the given folder.
    void pastaConecta(const QVariant& p) {
        db.conn().execute(QStringLiteral("insert into PARAMETROS (NUMERO1, PASTA_CONECTA) values (1, :p)"), {{"p", p}});
    }
};

} // namespace

// Estoque is dropped, and the two remaining entries come out Quelto before quelto-filial although
// the file lists them the other way round.
TEST_F(Conecta, KeepsThisSystemsEntriesSortedAndShowsFiveColumns) {
    grava(QStringLiteral("Sistemas.xml"),
          pacote(kAtual, {{"quelto-filial", "q2.ini", "Q2.GDB", "srv2", "/dados/filial/", "/bak/2/", "N"},
                          {"Estoque", "est.ini", "EST.GDB", "srv", "/dados/est/", "/bak/", "S"},
                          {"Quelto", "Quelto.ini", "Quelto.GDB", "srv", "/dados/", "/bak/", "S"}}));
    TFConecta f(db.conn());
    EXPECT_TRUE(rec.entries.empty());
    // The dataset keeps all seven columns, while the grid's model shows only the first five.
    EXPECT_EQ(linhas(*f.lista), (QList<Linha>{{"Quelto", "Quelto.ini", "Quelto.GDB", "srv", "/dados/", "/bak/", "S"},
                                              {"quelto-filial", "q2.ini", "Q2.GDB", "srv2", "/dados/filial/", "/bak/2/", "N"}}));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Banco de Dados"));
    const QAbstractItemModel* m = f.DBGrid1->model();
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Endereco"));
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("quelto-filial"));
    // The Endereco column is shown wider than twice the Sistema column.
    EXPECT_GT(f.DBGrid1->columnWidth(4), 2 * f.DBGrid1->columnWidth(0));
    EXPECT_EQ(f.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(f.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
}

// PASTA_CONECTA names the folder, with or without its final separator; a quote in it is
// only part of a file name
TEST_F(Conecta, ReadsTheFileOfTheFolderInTheCompanyRecord) {
    const QString dir = pasta.path() + QStringLiteral("/d'Ávila");
    QDir().mkpath(dir);
    grava(dir + QStringLiteral("/Sistemas.xml"), pacote(kAtual, {{"Quelto", "a", "b", "srv", "/x/", "/b/", "S"}}));
    // The folder with and without its final separator must give the same file; its name holds an
    // apostrophe and an accented letter.
    for (const QString& p : {dir, dir + QLatin1Char('/')}) {
        SCOPED_TRACE(p.toStdString());
        db.conn().execute(QStringLiteral("delete from PARAMETROS"));
        pastaConecta(p);
        TFConecta f(db.conn());
        EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
        // arquivo() reports the path with the platform's native separators.
        EXPECT_EQ(f.arquivo(), QDir::toNativeSeparators(dir + QStringLiteral("/Sistemas.xml")));
        EXPECT_EQ(f.lista->recordCount(), 1);
    }
}

TEST_F(Conecta, OlderLayoutIsConvertedInMemoryThroughTheTemplate) {
    const QString antigo = pacote(kAntigo, {{"Estoque", "e.ini", "E.GDB", "srv", "/est/"},
                                            {"Quelto Matriz", "q.ini", "Q.GDB", "srv", "/matriz/"}});
    grava(QStringLiteral("Sistemas.xml"), antigo);
    grava(QStringLiteral("SistemasNew.xml"), pacote(kAtual, {{"Quelto", "Quelto.ini", "Quelto.GDB", "srv", "/dados/", "/bak/", "N"},
                                                             {"Folha", "f.ini", "F.GDB", "srv", "/folha/", "/bak/", "S"}}));
    TFConecta f(db.conn());
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(linhas(*f.lista), (QList<Linha>{{"Quelto", "Quelto.ini", "Quelto.GDB", "srv", "/dados/", "/bak/", "N"},
                                              {"Quelto Matriz", "q.ini", "Q.GDB", "srv", "/matriz/", "C:\\Bak\\", "S"}}));
    // The conversion stays in memory: the old file on disk is left byte for byte as written.
    QFile disco(QStringLiteral("Sistemas.xml"));
    ASSERT_TRUE(disco.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(disco.readAll()), antigo);
}

// every file that cannot give a list: one message, an empty chooser
TEST_F(Conecta, UnreadableFilesGiveAMessageAndAnEmptyList) {
    struct Caso {
        const char* nome;
        // A null string means the file is not written at all, which differs from an empty file.
        QString sistemas;   // null: no file
        QString modelo;     // null: no template
        QString mensagem;   // the message starts with this
    };
    const Caso casos[] = {
        {"no file", QString(), QString(), QStringLiteral("Não Existe o Arquivo Sistemas.xml!!!")},
        {"not XML", QStringLiteral("Sistema;Servidor\nQuelto;srv\n"), QString(),
         QStringLiteral("O arquivo Sistemas.xml não pôde ser lido: não é um XML válido")},
        {"cut short", pacote(kAtual, {{"Quelto", "a", "b", "c", "d", "e", "S"}}).left(150), QString(),
         QStringLiteral("O arquivo Sistemas.xml não pôde ser lido: não é um XML válido")},
        {"other XML", QStringLiteral("<html><body/></html>"), QString(),
         QStringLiteral("O arquivo Sistemas.xml não pôde ser lido: não é um pacote de dados")},
        {"other columns", pacote({"Nome", "Caminho"}, {{"Quelto", "/x/"}}), QString(),
         QStringLiteral("O arquivo Sistemas.xml não está no formato")},
        {"value too long", pacote(kAtual, {{"Quelto", "a", "b", "c", QString(51, 'x'), "e", "S"}}), QString(),
         QStringLiteral("O arquivo Sistemas.xml não pôde ser lido: ")},
        {"old layout, no template", pacote(kAntigo, {{"Quelto", "a", "b", "c", "/d/"}}), QString(),
         QStringLiteral("Não Existe o Arquivo SistemasNew.xml!!!")},
        {"old layout, template not a list", pacote(kAntigo, {{"Quelto", "a", "b", "c", "/d/"}}),
         QStringLiteral("nada"), QStringLiteral("O arquivo SistemasNew.xml não pôde ser lido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both files are removed before each case so one case's files cannot feed the next.
        QFile::remove(QStringLiteral("Sistemas.xml"));
        QFile::remove(QStringLiteral("SistemasNew.xml"));
        if (!c.sistemas.isNull()) grava(QStringLiteral("Sistemas.xml"), c.sistemas);
        if (!c.modelo.isNull()) grava(QStringLiteral("SistemasNew.xml"), c.modelo);
        rec.clear();
        TFConecta f(db.conn());
        // Exactly one error per case, including the cases where both files are read.
        ASSERT_EQ(rec.entries.size(), 1u) << rec.texts().join('|').toStdString();
        EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(rec.entries[0].text.startsWith(c.mensagem)) << rec.entries[0].text.toStdString();
        EXPECT_EQ(f.lista->recordCount(), 0);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
        // With an empty list a double-click must leave the open connection as it is.
        f.DBGrid1DblClick();   // nothing to choose: the connection stays as it is
        EXPECT_TRUE(db.conn().isOpen());
    }
}

// The first entry has spaces around its server and folder and nothing listening on that port; the
// message shows both trimmed, joined with Quelto.GDB, the connection is left closed and the dialog
// rejected. The second entry has no server and points at a folder holding a real database, so the
// switch succeeds.
TEST_F(Conecta, ChoosingAnEntrySwitchesTheConnectionOrLeavesItClosed) {
    // a second database in a folder of its own, as the entry's Quelto.GDB
    const QString outra = pasta.path() + QStringLiteral("/outra/");
    QDir().mkpath(outra);
    {
        testsupport::TestDb modelo;
        modelo.conn().execute(QStringLiteral("insert into PARAMETROS (NUMERO1, RAZAOSOC) values (1, 'Outra')"));
        // Closed before the copy so the file on disk is complete; the scope then ends this
        // database's own use.
        modelo.conn().close();
        ASSERT_TRUE(QFile::copy(modelo.path(), outra + QStringLiteral("Quelto.GDB")));
    }
    grava(QStringLiteral("Sistemas.xml"),
          pacote(kAtual, {{"Quelto A", "a", "b", " 127.0.0.1/1 ", " /nada/d'x/ ", "", "S"},
                          {"Quelto B", "a", "b", "", outra, "", "S"}}));
    {
        TFConecta f(db.conn());
        // The row is what is chosen; the column of the current index does not matter, as the later
        // choice uses column 0.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 2));
        f.DBGrid1DblClick();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Não conectou em 127.0.0.1/1:/nada/d'x/Quelto.GDB\n"
                                                          "Nenhum servidor de banco de dados atende em 127.0.0.1/1.")});
        EXPECT_FALSE(db.conn().isOpen());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    // opened again by hand, as a later choice would
    db.conn().params.server.clear();
    db.conn().params.database = db.path();
    db.conn().open();
    rec.clear();
    TFConecta f(db.conn());
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    f.DBGrid1DblClick();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
    ASSERT_TRUE(db.conn().isOpen());
    EXPECT_EQ(db.conn().params.database, outra + QStringLiteral("Quelto.GDB"));
    // RAZAOSOC 'Outra' exists only in the copied database, proving the connection now reaches it.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select RAZAOSOC from PARAMETROS")).toString(), QStringLiteral("Outra"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// Two workstations editing one row: the later post is refused when a column it changes
// was changed by the other since it was read, and the row is read again; changes of
// other columns do not collide. Refusals of unique indexes read as the windows say them.
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/Unicidade.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

namespace {

const QString kAlterado = QStringLiteral("Este registro foi alterado por outra estação. Os dados foram relidos.");

class Estacoes : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    std::unique_ptr<data::Connection> outra = db.openAnother();
    void SetUp() override {
        c.executeImmediate(QStringLiteral("create table T_ITEM (COD integer not null primary key, NOME varchar(10), "
                                          "VALOR numeric(18,2), NOTA blob sub_type text)"));
        c.execute(QStringLiteral("insert into T_ITEM (COD, NOME, VALOR) values (1, 'um', 1.50)"));
    }
    QVariant coluna(const char* col) {
        return c.scalar(QStringLiteral("select %1 from T_ITEM where COD = 1").arg(QString::fromLatin1(col)));
    }
};

} // namespace

TEST_F(Estacoes, AnUpdateOfAColumnChangedElsewhereIsRefusedAndTheRowReadAgain) {
    struct Caso {
        const char* outraMuda;  // the other workstation's UPDATE, after this one read the row
        const char* campo;      // what this workstation then changes
        QVariant valor;
        bool recusa;
        const char* nomeFinal;  // NOME in the database afterwards
    };
    const Caso casos[] = {
        {"NOME = 'dois'", "NOME", QStringLiteral("tres"), true, "dois"},
        {"NOME = NULL", "NOME", QStringLiteral("tres"), true, ""},
        {"VALOR = 9", "NOME", QStringLiteral("tres"), false, "tres"},           // other columns do not collide
        {"NOME = 'um'", "NOME", QStringLiteral("tres"), false, "tres"},         // the same value written again
        {"NOTA = 'texto'", "NOME", QStringLiteral("tres"), false, "tres"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.outraMuda);
        c.execute(QStringLiteral("update T_ITEM set NOME = 'um', VALOR = 1.50, NOTA = NULL where COD = 1"));
        data::Dataset ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM T_ITEM"));
        ds.open();
        outra->execute(QStringLiteral("update T_ITEM set %1 where COD = 1").arg(QString::fromLatin1(k.outraMuda)));
        ds.edit();
        ds[QString::fromLatin1(k.campo)].setValue(k.valor);
        if (k.recusa) {
            try {
                ds.post();
                ADD_FAILURE() << "post accepted";
            } catch (const data::DbError& e) {
                EXPECT_EQ(e.text(), kAlterado);
            }
            EXPECT_EQ(ds.state(), data::DsState::Browse);
            EXPECT_EQ(ds[QStringLiteral("NOME")].asString(), QString::fromLatin1(k.nomeFinal));  // read again
        } else {
            EXPECT_NO_THROW(ds.post());
        }
        EXPECT_EQ(coluna("NOME").toString(), QString::fromLatin1(k.nomeFinal));
    }
    // a row deleted elsewhere still says so
    data::Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM"));
    ds.open();
    outra->execute(QStringLiteral("delete from T_ITEM"));
    ds.edit();
    ds[QStringLiteral("NOME")].setValue(QStringLiteral("x"));
    try {
        ds.post();
        ADD_FAILURE() << "post accepted";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("O registro não existe mais"))) << e.text().toStdString();
    }
}

TEST_F(Estacoes, AUniqueIndexRefusalReadsAsTheRegisteredMessage) {
    c.executeImmediate(QStringLiteral("create unique index UX_T_ITEM_NOME on T_ITEM (NOME)"));
    c.executeImmediate(QStringLiteral("alter table T_ITEM add constraint UQ_T_ITEM_VALOR unique (VALOR)"));
    const auto erro = [&](const QString& sql) {
        try {
            c.execute(sql);
        } catch (const data::DbError& e) {
            return e.text();
        }
        return QStringLiteral("(aceito)");
    };
    const QString dupNome = QStringLiteral("insert into T_ITEM (COD, NOME) values (2, 'um')");
    const QString dupValor = QStringLiteral("insert into T_ITEM (COD, VALOR) values (3, 1.50)");
    EXPECT_TRUE(erro(dupNome).contains(QStringLiteral("UX_T_ITEM_NOME")));  // nothing registered: the engine's text
    data::registraMensagemDeUnicidade(QStringLiteral("UX_T_ITEM_NOME"), QStringLiteral("Nome já usado."));
    data::registraMensagemDeUnicidade(QStringLiteral("uq_t_item_valor"), QStringLiteral("Valor já usado."));
    EXPECT_EQ(erro(dupNome), QStringLiteral("Nome já usado."));
    EXPECT_EQ(erro(dupValor), QStringLiteral("Valor já usado."));
    data::registraMensagemDeUnicidade(QStringLiteral("UX_T_ITEM_NOME"), QString());
    data::registraMensagemDeUnicidade(QStringLiteral("UQ_T_ITEM_VALOR"), QString());
}

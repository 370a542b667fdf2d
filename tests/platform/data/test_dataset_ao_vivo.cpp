// Reading the tail again while a row is being typed (another workstation changed the
// rows): the typed row stays as typed, the other workstation's rows appear, and an
// edited row's write still starts from what was read when its edit began.
#include "platform/data/Dataset.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

using data::Dataset;
using data::DsState;

class DatasetAoVivo : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    std::unique_ptr<data::Connection> outra;
    Dataset ds{&c};
    const QString sql = QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD");

    void SetUp() override {
        c.executeImmediate(QStringLiteral(
            "create table T_ITEM (COD integer not null primary key, NOME varchar(10), VALOR integer)"));
        for (int i = 1; i <= 3; ++i)
            c.execute(QStringLiteral("insert into T_ITEM values (:c, :n, :v)"),
                      {{"c", i * 10}, {"n", QStringLiteral("n%1").arg(i)}, {"v", i}});
        outra = db.openAnother();
        ds.setSql(sql);
        ds.open();
    }
    bool releTudo() { return ds.refreshTailKeepingEdit(0, sql, {}); }
    QString nomes() {
        QStringList l;
        for (int r = 0; r < ds.recordCount(); ++r) {
            ds.setRecNo(r);
            l << ds[QStringLiteral("NOME")].asString();
        }
        return l.join(QLatin1Char(','));
    }
};

TEST_F(DatasetAoVivo, ANewRowBeingTypedStaysAndTheOtherRowsArrive) {
    ds.append();
    ds[QStringLiteral("COD")].setValue(40);
    ds[QStringLiteral("NOME")].setValue(QStringLiteral("digitando"));
    outra->execute(QStringLiteral("insert into T_ITEM values (15, 'outra', 9)"));
    outra->execute(QStringLiteral("delete from T_ITEM where COD = 30"));

    ASSERT_TRUE(releTudo());
    EXPECT_EQ(ds.state(), DsState::Insert);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds[QStringLiteral("NOME")].asString(), QStringLiteral("digitando"));
    EXPECT_TRUE(ds.isModified());
    ds.post();
    EXPECT_EQ(c.scalar(QStringLiteral("select NOME from T_ITEM where COD = 40")).toString(), QStringLiteral("digitando"));
    ds.refresh();
    EXPECT_EQ(nomes(), QStringLiteral("n1,outra,n2,digitando"));
}

TEST_F(DatasetAoVivo, AnEditedRowKeepsItsTypingAndDoesNotUndoTheOtherWorkstation) {
    ds.setRecNo(2);
    ds.edit();
    ds[QStringLiteral("NOME")].setValue(QStringLiteral("meu"));
    outra->execute(QStringLiteral("update T_ITEM set VALOR = 99 where COD = 30"));
    outra->execute(QStringLiteral("insert into T_ITEM values (5, 'antes', 0)"));

    ASSERT_TRUE(releTudo());
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(ds.recNo(), 3);  // still on its key, one row further down
    EXPECT_EQ(ds[QStringLiteral("NOME")].asString(), QStringLiteral("meu"));
    ds.post();
    // only what the operator typed is written: the other workstation's value stays
    EXPECT_EQ(c.scalar(QStringLiteral("select NOME || '/' || VALOR from T_ITEM where COD = 30")).toString(),
              QStringLiteral("meu/99"));
}

TEST_F(DatasetAoVivo, WithoutARowBeingTypedItIsThePlainTailReRead) {
    ds.setRecNo(1);
    outra->execute(QStringLiteral("update T_ITEM set NOME = 'mudou' where COD = 30"));
    ASSERT_TRUE(ds.refreshTailKeepingEdit(2, QStringLiteral("SELECT * FROM T_ITEM WHERE COD >= 30 ORDER BY COD"), {}));
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(nomes(), QStringLiteral("n1,n2,mudou"));
}

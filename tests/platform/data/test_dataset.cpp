// The updatable dataset: states, events, silent cancel, fields, writes by the key as last read.
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

using data::Abort;
using data::Dataset;
using data::DbError;
using data::DsState;
using data::Money;

// Each test gets a fresh database with T_ITEM holding rows 1 ('um', 1.50, 'D') and 2 ('dois',
// 2.00, 'C'), which most expectations below refer to.
class DatasetTest : public ::testing::Test {
protected:
    testsupport::TestDb db;
    // Members initialize in declaration order, so this reference must stay below db.
    data::Connection& c = db.conn();
    void SetUp() override {
        c.executeImmediate(QStringLiteral(
            "create table T_ITEM (COD integer not null primary key, NOME varchar(10) not null, "
            "VALOR numeric(18,2), DT date, NOTA blob sub_type text, TIPO varchar(1))"));
        c.executeImmediate(QStringLiteral("create generator GEN_T_ITEM"));
        // A COD of 0 is replaced by the next generator value plus 100, so the first such insert in
        // a fresh database gets 101.
        c.executeImmediate(QStringLiteral(
            "create trigger T_ITEM_BI for T_ITEM before insert as begin "
            "if (new.COD = 0) then new.COD = gen_id(GEN_T_ITEM, 1) + 100; end"));
        c.execute(QStringLiteral("insert into T_ITEM (COD, NOME, VALOR, TIPO) values (1, 'um', 1.50, 'D')"));
        c.execute(QStringLiteral("insert into T_ITEM (COD, NOME, VALOR, TIPO) values (2, 'dois', 2.00, 'C')"));
    }
    // Both helpers read the database directly, bypassing any dataset, so they show what was
    // actually written.
    int count() { return c.scalar(QStringLiteral("select count(*) from T_ITEM")).toInt(); }
    QString nameOf(int cod) {
        return c.scalar(QStringLiteral("select NOME from T_ITEM where COD = :c"), {{"c", cod}}).toString();
    }
};

TEST_F(DatasetTest, InsertTakesTheKeyTheDatabaseGives) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    ds.append();
    EXPECT_EQ(ds.state(), DsState::Insert);
    // 0 makes the trigger hand out the key.
    ds["COD"].setValue(0);
    ds["NOME"].setValue(QStringLiteral("três"));
    // 15 characters of text plus 5000 gives 5015, checked after the reopen to prove the blob
    // round-trips.
    ds["NOTA"].setValue(QStringLiteral("uma nota longa ") + QString(5000, 'x'));
    ds.post();
    EXPECT_EQ(ds.state(), DsState::Browse);
    // The row is read back after the post, so the trigger's key is visible without reopening.
    EXPECT_EQ(ds["COD"].asInt(), 101);       // from the trigger, read back at once
    EXPECT_EQ(nameOf(101), QString::fromUtf8("três"));
    ds.close();
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("COD"), 101));
    EXPECT_EQ(ds["NOTA"].asString().size(), 5015);
}

TEST_F(DatasetTest, BeforePostAbortStaysInEditAndWritesNothing) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    int afterPosts = 0;
    bool refuse = true;
    ds.beforePost = [&](Dataset&) { if (refuse) throw Abort(); };
    ds.afterPost = [&](Dataset&) { ++afterPosts; };
    ds.open();
    ds.edit();
    ds["NOME"].setValue(QStringLiteral("UM"));
    // The Abort thrown by beforePost does not reach the caller of post: the dataset stays in Edit,
    // afterPost does not run and nothing is written.
    ds.post();
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(afterPosts, 0);
    EXPECT_EQ(nameOf(1), QStringLiteral("um"));
    refuse = false;
    // With refuse cleared, the same edit posts once and afterPost runs once.
    ds.post();
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(nameOf(1), QStringLiteral("UM"));

    // the same for an insert refused by BeforeInsert and a delete refused by BeforeDelete
    ds.beforeInsert = [](Dataset&) { throw Abort(); };
    // Refused by beforeInsert: the state stays Browse and no blank row is added.
    ds.append();
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(ds.recordCount(), 2);
    ds.beforeDelete = [](Dataset&) { throw Abort(); };
    // Refused by beforeDelete: the database keeps both rows.
    ds.remove();
    EXPECT_EQ(count(), 2);
}

TEST_F(DatasetTest, ValidateRefusesSilentlyAndOnChangeFollows) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    QStringList changes;
    // onValidate sees the proposed value before it is stored; an Abort rejects it without an error
    // reaching the caller.
    ds["VALOR"].onValidate = [](data::Field&, const QVariant& v) {
        if (data::toMoney(v) <= Money()) throw Abort();
    };
    ds["VALOR"].onChange = [&](data::Field& f) { changes << f.displayText(); };
    ds.edit();
    // -3,00 is not above zero, so it is rejected: VALOR keeps 1.50 (150 cents) and onChange does
    // not fire.
    ds["VALOR"].setText(QStringLiteral("-3,00"));
    EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(150));
    EXPECT_TRUE(changes.isEmpty());
    // Text uses a dot for thousands and a comma for decimals: 1.234,50 becomes 123450 cents, and
    // onChange fires once with the same formatting.
    ds["VALOR"].setText(QStringLiteral("1.234,50"));
    EXPECT_EQ(changes, QStringList{QStringLiteral("1.234,50")});
    ds.post();
    EXPECT_EQ(c.scalar(QStringLiteral("select VALOR from T_ITEM where COD = 1")).value<Money>(), Money::fromCents(123450));
}

TEST_F(DatasetTest, ChangedKeyUpdatesTheRowAsLastRead) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("COD"), 2));
    ds.edit();
    // The key changes from 2 to 7; the update finds the row by the COD last read, 2, so the row is
    // renamed and not duplicated.
    ds["COD"].setValue(7);
    ds["NOME"].setValue(QStringLiteral("sete"));
    ds.post();
    EXPECT_EQ(nameOf(7), QStringLiteral("sete"));
    // Row 1 is untouched and the table still has two rows.
    EXPECT_EQ(nameOf(1), QStringLiteral("um"));
    EXPECT_EQ(count(), 2);
    // a row deleted elsewhere: the write says so, nothing is created
    c.execute(QStringLiteral("delete from T_ITEM where COD = 7"));
    ds.edit();
    ds["NOME"].setValue(QStringLiteral("fantasma"));
    // The update matches no row, so the post throws instead of inserting, and the row stays in
    // Edit.
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DsState::Edit);
    ds.cancel();
    // Cancel discards the typed values; only row 1 remains in the table.
    EXPECT_EQ(count(), 1);
}

TEST_F(DatasetTest, BadValuesAreRefusedWithAClearTextAndNothingChanges) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    ds["NOME"].displayLabel = QStringLiteral("Nome");
    // Outside Edit or Insert, setting a value throws.
    EXPECT_THROW(ds["NOME"].setValue(QStringLiteral("x")), DbError);  // not editing
    ds.edit();
    try {
        // Eleven characters exceed varchar(10); the message states the limit.
        ds["NOME"].setValue(QString(11, 'x'));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("máximo é 10"))) << e.text().toStdString();
    }
    // A value with this many integer digits is refused by setText.
    EXPECT_THROW(ds["VALOR"].setText(QStringLiteral("1234567890123456,00")), DbError);
    // Dates are read as day/month/year, and February 31 does not exist.
    EXPECT_THROW(ds["DT"].setText(QStringLiteral("31/02/2024")), DbError);
    // A readOnly field refuses setValue even while editing.
    ds["NOME"].readOnly = true;
    EXPECT_THROW(ds["NOME"].setValue(QStringLiteral("y")), DbError);
    ds.cancel();
    // None of the refused values reached the database.
    EXPECT_EQ(nameOf(1), QStringLiteral("um"));
    // a required column left empty
    ds.append();
    // NOME is not null and is left empty, so the post throws and the cancel below leaves the count
    // at two.
    ds["COD"].setValue(0);
    EXPECT_THROW(ds.post(), DbError);
    ds.cancel();
    EXPECT_EQ(count(), 2);
}

TEST_F(DatasetTest, LookupAndCalculatedFields) {
    // A dataset without a connection that lives only in memory and serves as the lookup source.
    Dataset tipos(nullptr);
    tipos.createInMemory({{QStringLiteral("TIPO_DC"), data::DataType::String, 1},
                          {QStringLiteral("DESCRICAO"), data::DataType::String, 15}});
    for (auto [k, d] : {std::pair{"D", "Débito"}, std::pair{"C", "Crédito"}}) {
        tipos.append();
        tipos["TIPO_DC"].setValue(QString::fromUtf8(k));
        tipos["DESCRICAO"].setValue(QString::fromUtf8(d));
        tipos.post();
    }
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    // DC shows the DESCRICAO of the tipos row whose TIPO_DC equals this row's TIPO; row 1 has 'D',
    // so it shows "Débito".
    ds.addLookupField(QStringLiteral("DC"), QStringLiteral("TIPO"), &tipos, QStringLiteral("TIPO_DC"), QStringLiteral("DESCRICAO"));
    ds.addCalculatedField(QStringLiteral("DOBRO"), data::DataType::Money);
    // onCalcFields fills DOBRO for each row; VALOR 1.50 gives 3,00.
    ds.onCalcFields = [](Dataset& d) { d["DOBRO"].setValue(QVariant::fromValue(d["VALOR"].asMoney() + d["VALOR"].asMoney())); };
    ds.open();
    EXPECT_EQ(ds["DC"].asString(), QString::fromUtf8("Débito"));
    EXPECT_EQ(ds["DOBRO"].displayText(), QStringLiteral("3,00"));
    // Index 1 is the row with COD 2, whose TIPO 'C' shows "Crédito".
    EXPECT_EQ(ds.field(QStringLiteral("DC")).displayTextAt(1), QString::fromUtf8("Crédito"));
    QStringList mudou;
    ds["DC"].onChange = [&](data::Field& f) { mudou << f.asString(); };
    ds.edit();
    // Setting a lookup by its description writes the matching key, 'C', into TIPO, which is
    // checked in the database after the post.
    ds["DC"].setValue(QString::fromUtf8("Crédito"));
    EXPECT_EQ(mudou, QStringList{QString::fromUtf8("Crédito")});  // the lookup's own OnChange runs
    ds["VALOR"].setText(QStringLiteral("10"));
    // Changing VALOR recalculates DOBRO before the post: 10 gives 20,00, i.e. 2000 cents.
    EXPECT_EQ(ds["DOBRO"].asMoney(), Money::fromCents(2000));
    ds.post();
    EXPECT_EQ(c.scalar(QStringLiteral("select TIPO from T_ITEM where COD = 1")).toString(), QStringLiteral("C"));
    // The pick list gives the descriptions in the order the tipos rows were added.
    EXPECT_EQ(ds["DC"].pickList(), (QStringList{QString::fromUtf8("Débito"), QString::fromUtf8("Crédito")}));
}

TEST_F(DatasetTest, InMemorySortLocateAndRefreshKeepsThePlace) {
    Dataset mem;
    mem.createInMemory({{QStringLiteral("Sistema"), data::DataType::String, 20}, {QStringLiteral("N"), data::DataType::Integer}});
    for (auto [s, n] : {std::pair{"quelto-filial", 2}, std::pair{"Estoque", 3}, std::pair{"Quelto", 1}}) {
        mem.append();
        // Field names are matched without regard to case: the field was created as "Sistema".
        mem["SISTEMA"].setValue(QString::fromUtf8(s));
        mem["N"].setValue(n);
        mem.post();
    }
    mem.sortBy(QStringLiteral("Sistema"));
    QStringList order;
    for (mem.first(); !mem.eof(); mem.next()) order << mem["Sistema"].asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Estoque"), QStringLiteral("Quelto"), QStringLiteral("quelto-filial")}));
    // A partial key matched without case finds "quelto-filial" and not "Quelto", since "Quelto"
    // does not start with "QUELTO-F".
    EXPECT_TRUE(mem.locate(QStringLiteral("Sistema"), QStringLiteral("QUELTO-F"), data::LocateCaseInsensitive | data::LocatePartialKey));
    EXPECT_EQ(mem["N"].asInt(), 2);
    // Removes the located row, the one with N = 2.
    mem.remove();
    EXPECT_EQ(mem.recordCount(), 2);

    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM WHERE COD >= :MIN ORDER BY NOME"));
    ds.setParam(QStringLiteral("MIN"), 1);
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("COD"), 1));
    // 'aaa' sorts first by NOME, so COD 1 moves from index 1 to index 2.
    c.execute(QStringLiteral("insert into T_ITEM (COD, NOME) values (3, 'aaa')"));
    // The refresh rereads the rows and brings the cursor back to COD 1 by its key, not by its old
    // position.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds["COD"].asInt(), 1);
}

// A post or a delete writes exactly one row of the right table, or says why it cannot.
TEST_F(DatasetTest, PostsWriteTheOuterTableOrRefuseClearly) {
    c.executeImmediate(QStringLiteral("create table T_OUTRA (COD integer not null primary key, NOME varchar(10))"));
    c.execute(QStringLiteral("insert into T_OUTRA values (1, 'outra')"));
    struct Case { const char* sql; const char* table; };
    // In each statement the dataset must find T_ITEM as the table to write; only the join names it
    // through setUpdateTable.
    const Case writable[] = {
        // a sub-select in the column list names another table first
        {"SELECT (select max(NOME) from T_OUTRA) as MAIOR, T_ITEM.* FROM T_ITEM ORDER BY COD", nullptr},
        // an alias
        {"select i.* from T_ITEM i where i.COD > 0 order by i.COD", nullptr},
        // a sub-select in the WHERE
        {"SELECT * FROM T_ITEM WHERE COD IN (select COD from T_OUTRA) ORDER BY COD", nullptr},
        // a join, the table named
        {"SELECT i.*, o.NOME as OUTRO FROM T_ITEM i LEFT JOIN T_OUTRA o ON o.COD = i.COD ORDER BY i.COD", "T_ITEM"},
    };
    int n = 0;
    for (const Case& k : writable) {
        Dataset ds(&c);
        if (k.table) ds.setUpdateTable(QString::fromLatin1(k.table));
        ds.setSql(QString::fromLatin1(k.sql));
        ds.open();
        ASSERT_TRUE(ds.locate(QStringLiteral("COD"), 1)) << k.sql;
        ds.edit();
        // A different name per case, n1 to n4, so each post is seen on its own.
        const QString nome = QStringLiteral("n%1").arg(++n);
        ds["NOME"].setValue(nome);
        ds.post();
        EXPECT_EQ(nameOf(1), nome) << k.sql;
    }
    // a column of the joined table changed: refused, nothing written, the row stays in edit
    Dataset join(&c);
    join.setUpdateTable(QStringLiteral("T_ITEM"));
    join.setSql(QString::fromLatin1(writable[3].sql));
    join.open();
    join.edit();
    // OUTRO comes from T_OUTRA, not from the update table, so the post refuses instead of writing
    // it.
    join["OUTRO"].setValue(QStringLiteral("mudou"));
    EXPECT_THROW(join.post(), DbError);
    EXPECT_EQ(join.state(), DsState::Edit);
    join.cancel();
    // The joined table was not written.
    EXPECT_EQ(c.scalar(QStringLiteral("select NOME from T_OUTRA where COD = 1")).toString(), QStringLiteral("outra"));
    // a delete of a row another workstation deleted is reported, and the row stays listed
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    // The dataset opened on row 1 and still lists it after this delete.
    c.execute(QStringLiteral("delete from T_ITEM where COD = 1"));
    EXPECT_THROW(ds.remove(), DbError);
    // The failed delete leaves the row listed.
    EXPECT_EQ(ds.recordCount(), 2);
    // a key that does not identify one row: nothing is written
    c.executeImmediate(QStringLiteral("create table T_SEMCHAVE (GRUPO integer, NOME varchar(10))"));
    c.execute(QStringLiteral("insert into T_SEMCHAVE values (1, 'a')"));
    c.execute(QStringLiteral("insert into T_SEMCHAVE values (1, 'a')"));  // identical: nothing tells them apart
    Dataset dup(&c);
    dup.setSql(QStringLiteral("SELECT * FROM T_SEMCHAVE"));
    // GRUPO matches both identical rows, so the write would change two rows and is refused.
    dup.setKeyFields({QStringLiteral("GRUPO")});
    dup.open();
    dup.edit();
    dup["NOME"].setValue(QStringLiteral("z"));
    EXPECT_THROW(dup.post(), DbError);
    // Neither row was changed.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from T_SEMCHAVE where NOME = 'z'")).toInt(), 0);
}

TEST_F(DatasetTest, RefusedPostKeepsTheCursorOnTheRow) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.beforePost = [](Dataset& d) { if (d["NOME"].asString().isEmpty()) throw Abort(); };
    ds.open();
    ds.edit();
    ds["NOME"].setValue(QString());
    // Leaving the row posts it first; beforePost aborts, and for a move the Abort reaches the
    // caller, so the cursor stays on the row being typed.
    EXPECT_THROW(ds.setRecNo(1), Abort);
    EXPECT_THROW(ds.next(), Abort);
    // Row numbers start at 0; 0 is COD 1.
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.state(), DsState::Edit);
    ds["NOME"].setValue(QStringLiteral("ok"));
    // With NOME accepted, next posts the row and then moves to index 1.
    ds.next();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(nameOf(1), QStringLiteral("ok"));
}

TEST_F(DatasetTest, RangeSignalsAndQuietWalks) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    data::Field& cod = ds["COD"];
    cod.displayLabel = QStringLiteral("Dia");
    // The range is checked when text is set, and displayLabel names the field in the message.
    cod.minValue = 1;
    cod.maxValue = 31;
    QList<data::Field*> changed;
    int moves = 0;
    QObject::connect(&ds, &Dataset::fieldChanged, [&](data::Field* f) { changed << f; });
    QObject::connect(&ds, &Dataset::currentRowChanged, [&](int) { ++moves; });
    ds.edit();
    // Entering Edit alone does not mark the row modified.
    EXPECT_FALSE(ds.isModified());
    try {
        cod.setText(QStringLiteral("40"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("40 não é um valor válido para o campo 'Dia'. Os valores permitidos vão de 1 a 31."));
    }
    // The refused 40 left the value at 1 and emitted no fieldChanged.
    EXPECT_EQ(cod.asInt(), 1);
    EXPECT_TRUE(changed.isEmpty());
    ds["NOME"].setValue(QStringLiteral("x"));
    // fieldChanged passes the field that changed.
    EXPECT_EQ(changed, QList<data::Field*>{&ds["NOME"]});
    EXPECT_TRUE(ds.isModified());
    ds.post();
    EXPECT_FALSE(ds.isModified());
    moves = 0;
    // While controls are disabled, moves emit no currentRowChanged; enableControls then emits it
    // once.
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {}
    EXPECT_EQ(moves, 0);
    ds.enableControls();
    EXPECT_EQ(moves, 1);
}

// Re-reading the rows from a position on: a read that fails leaves the list whole.
TEST_F(DatasetTest, PartialRereadThatFailsKeepsEveryRow) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    c.execute(QStringLiteral("update T_ITEM set NOME = 'DOIS' where COD = 2"));
    // This statement returns only COD; the reread from index 1 throws and leaves the rows as they
    // were, so row 1 still shows 'dois' although the table holds 'DOIS'.
    EXPECT_THROW(ds.refreshTail(1, QStringLiteral("SELECT COD FROM T_ITEM WHERE COD >= 2"), {}), DbError);
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("NOME")).valueAt(1).toString(), QStringLiteral("dois"));
    // A full statement replaces the rows from index 1 on: the count stays 2 and row 1 now shows
    // 'DOIS'.
    ds.refreshTail(1, QStringLiteral("SELECT * FROM T_ITEM WHERE COD >= 2 ORDER BY COD"), {});
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("NOME")).valueAt(1).toString(), QStringLiteral("DOIS"));
}

// The row's write and the work that must commit with it: one unit, or nothing at all.
TEST_F(DatasetTest, WriteUnitCommitsWithItsWorkOrLeavesTheRowAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Dataset&)> write;   // on the dataset positioned on row 1
        int countAfter;                        // once the unit goes through
    };
    const Case cases[] = {
        {"insert", [](Dataset& ds) {
             ds.append();
             ds["COD"].setValue(0);
             ds["NOME"].setValue(QStringLiteral("novo"));
             ds.post();
         }, 3},
        {"edit", [](Dataset& ds) {
             ds.edit();
             ds["NOME"].setValue(QStringLiteral("mudado"));
             ds.post();
         }, 2},
        {"delete", [](Dataset& ds) { ds.remove(); }, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Dataset ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
        ds.open();
        bool fail = true;
        int units = 0;
        // writeUnit wraps the dataset's own write; running it inside retrying makes the row write
        // and the extra insert one unit that commits or rolls back together.
        ds.writeUnit = [&](Dataset&, const std::function<void()>& write) {
            c.retrying([&] {
                ++units;
                // The dataset's own write of the row.
                write();
                // the work that goes with the row: a second row, refused while `fail`
                c.execute(QStringLiteral("insert into T_ITEM (COD, NOME) values (:c, 'junto')"), {{"c", fail ? 2 : 50}});
            });
        };
        // While fail is set, the extra insert reuses COD 2, so the unit fails with a unique
        // violation and rolls back the row write with it.
        try {
            k.write(ds);
            ADD_FAILURE() << "the unit should have failed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << e.text().toStdString();
        }
        // A unique violation is not retried, so the unit ran exactly once.
        EXPECT_EQ(units, 1);   // a refused value is not tried again
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(nameOf(1), QStringLiteral("um"));
        // After the rollback, insert and edit stay editing with the typed values; the insert's COD
        // is back to 0 because the trigger's key was rolled back.
        if (ds.isEditing()) {  // the row as typed, without the key the database handed out and took back
            EXPECT_EQ(ds["NOME"].asString(), ds.state() == DsState::Insert ? QStringLiteral("novo") : QStringLiteral("mudado"));
            EXPECT_EQ(ds["COD"].asInt(), ds.state() == DsState::Insert ? 0 : 1);
            fail = false;
            ds.post();
        } else {
            // A failed delete leaves the dataset in Browse with the row still listed.
            EXPECT_EQ(ds.recordCount(), 2);   // the row to delete is still there
            fail = false;
            k.write(ds);
        }
        EXPECT_EQ(ds.state(), DsState::Browse);
        // The extra row with COD 50 is written too, so an insert ends with 3 + 1 rows.
        EXPECT_EQ(count(), k.countAfter + 1);   // with the row that goes with it
        // The table outlives each pass, so the fixture's two rows are restored for the next case.
        c.execute(QStringLiteral("delete from T_ITEM where COD > 2"));
        c.execute(QStringLiteral("update or insert into T_ITEM (COD, NOME, VALOR, TIPO) values (1, 'um', 1.50, 'D') matching (COD)"));
    }
}

// A full re-read that fails part-way (the fourth row cannot be computed) leaves every
// row and the cursor as they were.
TEST_F(DatasetTest, RereadThatFailsPartWayKeepsEveryRow) {
    // Rows 3 to 5 are added, five rows in all.
    for (int cod = 3; cod <= 5; ++cod)
        c.execute(QStringLiteral("insert into T_ITEM (COD, NOME) values (:c, 'n')"), {{"c", cod}});
    Dataset ds(&c);
    // Q is 100 / (COD - Z); with Z = 0 the last row, COD 5, gives 20.
    ds.setSql(QStringLiteral("SELECT T_ITEM.*, 100 / (COD - cast(:Z as integer)) AS Q FROM T_ITEM ORDER BY COD"));
    ds.setParam(QStringLiteral("Z"), 0);
    ds.open();
    ds.last();
    int resets = 0;
    QObject::connect(&ds, &Dataset::reset, [&] { ++resets; });
    // With Z = 4, the row with COD 4 divides by zero, so the reread fails part-way.
    ds.setParam(QStringLiteral("Z"), 4);
    EXPECT_THROW(ds.refresh(), DbError);
    // All five rows, the cursor on the last row and its old Q remain, and no reset was emitted.
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(ds["COD"].asInt(), 5);
    EXPECT_EQ(ds["Q"].asInt(), 20);
    EXPECT_EQ(resets, 0);
}

// Closing, changing the statement or re-reading posts the row being typed first; a
// row that cannot be posted stays, as typed, and the dataset stays open.
TEST_F(DatasetTest, ClosingOrRereadingPostsTheRowBeingTyped) {
    struct Case {
        const char* what;
        std::function<void(Dataset&)> act;
    };
    const std::vector<Case> cases = {
        {"close", [](Dataset& d) { d.close(); }},
        {"setSql", [](Dataset& d) { d.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY NOME")); }},
        {"refresh", [](Dataset& d) { d.refresh(); }},
        {"postPending", [](Dataset& d) { d.postPending(); }},
    };
    int cod = 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Dataset ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
        // A NOME of "recusa" makes beforePost refuse the row.
        ds.beforePost = [](Dataset& d) { if (d["NOME"].asString() == QStringLiteral("recusa")) throw Abort(); };
        ds.open();
        const int rows = ds.recordCount();
        ds.append();
        // A new COD each pass, starting at 11, because rows posted by earlier cases stay in the
        // table.
        ds["COD"].setValue(++cod);
        ds["NOME"].setValue(QStringLiteral("recusa"));
        // Without a reason told, each action surfaces the refusal as Abort.
        EXPECT_THROW(k.act(ds), Abort);
        // with its reason told, the refusal says it; a move to another row stays silent
        ds.whyRefused = [](const Dataset&) { return QStringLiteral("falta o nome"); };
        try {
            k.act(ds);
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("falta o nome"));
        }
        EXPECT_THROW(ds.first(), Abort);
        // The refused row stays in Insert with what was typed, and it is counted among the rows.
        EXPECT_EQ(ds.state(), DsState::Insert);
        EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("recusa"));
        EXPECT_EQ(ds.recordCount(), rows + 1);
        ds["NOME"].setValue(QStringLiteral("aceito"));
        // Once accepted, the action posts the row before doing its own work.
        k.act(ds);
        EXPECT_EQ(nameOf(cod), QStringLiteral("aceito"));
    }
}

// A row posted inside a unit of work that then rolls back: the list does not keep showing
// what the database does not hold. A single post goes back to being typed (a retry posts
// it again, once); a delete comes back; several writes make the list be read again.
TEST_F(DatasetTest, RollbackPutsTheRowsBackAsTheDatabaseHoldsThem) {
    Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM T_ITEM ORDER BY COD"));
    ds.open();
    // Simulates a failure after the writes, so the unit rolls back.
    const auto falha = [] { throw DbError(QStringLiteral("falha depois de gravar")); };

    ds.append();
    ds["COD"].setValue(0);
    ds["NOME"].setValue(QStringLiteral("novo"));
    int tentativas = 0;
    // The predicate retries on any DbError: the first attempt posts and fails, the rollback puts
    // the row back into Insert, and the second attempt posts it once more, so the table gets
    // exactly one new row.
    c.retrying([&] {
        ds.post();
        EXPECT_EQ(ds.state(), DsState::Browse);
        if (++tentativas == 1) falha();
    }, [](const DbError&) { return true; });
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("novo"));

    ds.first();
    ds.edit();
    ds["NOME"].setValue(QStringLiteral("mudado"));
    // Without a predicate the failure is not retried: the table keeps "um" while the dataset is
    // back in Edit with "mudado", and the cancel returns it to "um".
    EXPECT_THROW(c.retrying([&] { ds.post(); falha(); }), DbError);
    EXPECT_EQ(nameOf(1), QStringLiteral("um"));
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("mudado"));
    ds.cancel();
    EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("um"));

    ds.setRecNo(1);
    // The rolled-back delete puts the row back at its position, index 1, holding 'dois'.
    EXPECT_THROW(c.retrying([&] { ds.remove(); falha(); }), DbError);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("dois"));

    // Several writes in one failed unit make the dataset reread its rows: Browse, three rows, and
    // index 0 holding 'um' as the table does.
    EXPECT_THROW(c.retrying([&] {
        ds.first();
        ds.edit();
        ds["NOME"].setValue(QStringLiteral("x1"));
        ds.post();
        ds.append();
        ds["COD"].setValue(50);
        ds["NOME"].setValue(QStringLiteral("x2"));
        ds.post();
        falha();
    }), DbError);
    EXPECT_EQ(ds.state(), DsState::Browse);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.field(QStringLiteral("NOME")).valueAt(0).toString(), QStringLiteral("um"));
    EXPECT_EQ(count(), 3);
}

// The database as db/ builds it: lookup rows, defaults, key numbering, the
// generator resynchronisation, and the signatures the windows rely on.
#include "DbHelpers.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <set>

using namespace dbt;

namespace {

// Runs sql and turns each row into "first=second" from columns 0 and 1, in the order the query
// gives, so a whole lookup table can be compared with one QStringList. Any further columns are
// ignored.
QStringList pairs(data::Connection& c, const QString& sql) {
    QStringList out;
    data::Query q(c, sql);
    // Values go through QVariant::toString, so a NULL second column shows as "S=" rather than
    // failing.
    for (q.open(); !q.eof(); q.next()) out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}

// "NAME TYPE" of each input (kind 0) or output (kind 1) parameter, in order
QStringList signature(data::Connection& c, const QString& proc, int kind) {
    // The join takes the type details from each parameter's field source. Ordering by parameter
    // number keeps the declared order, which the expected strings depend on entry by entry.
    data::Query q(c, QStringLiteral(
                         "select trim(p.RDB$PARAMETER_NAME) as NAME, f.RDB$FIELD_TYPE as FT, f.RDB$FIELD_SCALE as FS, "
                         "f.RDB$FIELD_PRECISION as FP, f.RDB$CHARACTER_LENGTH as CL "
                         "from RDB$PROCEDURE_PARAMETERS p join RDB$FIELDS f on f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE "
                         "where p.RDB$PROCEDURE_NAME = :p and p.RDB$PARAMETER_TYPE = :k order by p.RDB$PARAMETER_NUMBER"));
    // The name is compared with =, so it must match the stored name exactly; the tests pass it in
    // upper case.
    q.setParam(QStringLiteral("p"), proc);
    // kind 0 selects input parameters and kind 1 selects output parameters.
    q.setParam(QStringLiteral("k"), kind);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
        const int ft = q.asInt(QStringLiteral("FT")), scale = q.asInt(QStringLiteral("FS"));
        QString type;
        // Scale is tested before the type code, so any scaled field becomes NUMERIC. The stored
        // scale is negative: precision 18 with scale -2 gives "NUMERIC(18,2)". An unmapped code
        // becomes "typeN", which shows the raw code in a failure message.
        if (scale != 0) type = QStringLiteral("NUMERIC(%1,%2)").arg(q.asInt(QStringLiteral("FP"))).arg(-scale);
        else if (ft == 8) type = QStringLiteral("INTEGER");
        else if (ft == 12) type = QStringLiteral("DATE");
        else if (ft == 37) type = QStringLiteral("VARCHAR(%1)").arg(q.asInt(QStringLiteral("CL")));
        else type = QStringLiteral("type%1").arg(ft);
        // NAME was trimmed in the query, so an entry reads e.g. "E_BAN INTEGER", which is the form
        // split produces.
        out << q.asString(QStringLiteral("NAME")) + QLatin1Char(' ') + type;
    }
    return out;
}

// Turns the expected text into one entry per parameter. Because of SkipEmptyParts, the text ""
// yields an empty list, which is how a procedure without parameters is written.
QStringList split(const char* text) {
    QStringList out;
    // "A INTEGER, B NUMERIC(18,2)": commas inside a type do not separate
    static const QRegularExpression sep(QStringLiteral(",\\s*(?=[A-Z_0-9]+ )"));
    // The lookahead splits only at a comma followed by an upper-case name and a space. In
    // "NUMERIC(18,2)" the comma is followed by "2)", so the type stays whole.
    for (const QString& s : QString::fromLatin1(text).split(sep, Qt::SkipEmptyParts)) out << s.trimmed();
    return out;
}

} // namespace

// A fresh TestDb must hold the two lookup tables and profile 1. Every other listed table must be
// empty.
TEST(Schema, HoldsTheLookupRowsAndProfileOneAndNothingElse) {
    testsupport::TestDb db;
    auto& c = db.conn();
    // Sorting descending puts S before N and D before C, so the check does not depend on insertion
    // order.
    EXPECT_EQ(pairs(c, QStringLiteral("select TIPO_SN, DESCRICAO from Z_SIMNAO order by TIPO_SN desc")),
              (QStringList{QStringLiteral("S=Sim"), QString::fromUtf8("N=Não")}));
    EXPECT_EQ(pairs(c, QStringLiteral("select TIPO_DC, DESCRICAO from Z_DEB_CRED order by TIPO_DC desc")),
              (QStringList{QString::fromUtf8("D=Débito"), QString::fromUtf8("C=Crédito")}));
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_PERFIL where COD_PERFIL = 1")).toInt(), 1);
    for (const char* table : {"ZEL_PERFIL", "ZEL_USUARIO", "PARAMETROS", "AGENCIAS", "BANCOS", "EXTRATO", "TP_DOCUM"}) {
        const int expected = QLatin1String(table) == QLatin1String("ZEL_PERFIL") ? 1 : 0;
        // Streaming the table name marks which pass of the loop failed.
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), expected) << table;
    }
}

// Each insert leaves the flag column out, so its value comes from the column default. Each table
// holds one row, so scalar reads exactly that row.
TEST(Schema, DefaultsOfFlagColumns) {
    testsupport::TestDb db;
    auto& c = db.conn();
    c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO) values (1, 'CHEQUE')"));
    // SEQUENCIA 0 lets the database assign the key, as the key test below checks.
    c.execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO) values (0, 1, 'ALUGUEL')"));
    // The bank goes in before the agency row that refers to COD_BANCO 1.
    addBank(c, 1, QStringLiteral("CAIXA"));
    c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, NOME) values (1, 1, 'Casa')"));
    EXPECT_EQ(c.scalar(QStringLiteral("select TIPO_DC from TP_DOCUM")).toString(), QStringLiteral("D"));
    EXPECT_EQ(c.scalar(QStringLiteral("select ATIVO from HISTORICOS")).toString(), QStringLiteral("S"));
    EXPECT_EQ(c.scalar(QStringLiteral("select CC_ATIVA from AGENCIAS")).toString(), QStringLiteral("S"));
}

// Every table numbered by the database: key 0 or NULL gets a new key, an explicit
// key is kept, and a generator left behind by explicit keys never collides.
TEST(Schema, KeyZeroGetsAFreshKeyAndExplicitKeysAreKept) {
    // Each case gives a table, its key column and an insert that binds the key to :k. The other
    // columns are filled only as far as the insert needs.
    struct Case { const char* table; const char* key; const char* insert; } cases[] = {
        {"EXTRATO", "SEQUENCIA",
         "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, HISTORICO, BAIXADO) values (:k, current_date, 1, 'X', 'N')"},
        {"HISTORICOS", "SEQUENCIA", "insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO) values (:k, 1, 'X')"},
        {"LANC_PADRAO", "SEQUENCIA", "insert into LANC_PADRAO (SEQUENCIA, HISTORICO) values (:k, 'X')"},
        {"CHEQUES", "SEQUENCIA", "insert into CHEQUES (SEQUENCIA, VALOR) values (:k, 1)"},
        {"RESUMO", "SEQUENCIA", "insert into RESUMO (SEQUENCIA, COD_TPDOCUM, TEMPORARIO) values (:k, 1, 'S')"},
        {"ZEL_PERFIL", "COD_PERFIL", "insert into ZEL_PERFIL (COD_PERFIL, DESCRICAO) values (:k, 'X')"},
        {"ZEL_MENU", "COD_MENU",  // a distinct entry each: menu entries are unique
         "insert into ZEL_MENU (COD_MENU, ITEM_MENU) values (:k, uuid_to_char(gen_uuid()))"},
        {"ZEL_ACESSO", "SEQUENCIA", "insert into ZEL_ACESSO (SEQUENCIA, COD_PERFIL) values (:k, 1)"},
        {"ZEL_LOG", "SEQUENCIA", "insert into ZEL_LOG (SEQUENCIA, DATA, SITUACAO) values (:k, current_date, 'E')"},
    };
    testsupport::TestDb db;
    auto& c = db.conn();
    // All tables share one database; each case reads only its own table.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.table);
        const QString ins = QString::fromLatin1(t.insert);
        // Reading the maximum works as "the key just given", because a new automatic key is always
        // the highest one.
        const QString maxKey = QStringLiteral("select max(%1) from %2").arg(QLatin1String(t.key), QLatin1String(t.table));
        // explicit keys ahead of the generator, with a gap: 1 (ZEL_PERFIL has it already), 2, 3, 7
        for (int k : {1, 2, 3, 7}) {
            // Keys that already exist are skipped, such as profile 1 in a fresh database, so the
            // explicit inserts do not collide.
            if (c.scalar(QStringLiteral("select count(*) from %1 where %2 = %3").arg(QLatin1String(t.table),
                                                                                QLatin1String(t.key)).arg(k)).toInt() == 0)
                c.execute(ins, {{"k", k}});
        }
        EXPECT_EQ(c.scalar(maxKey).toInt(), 7) << "explicit keys kept";
        std::set<int> got;
        // Three automatic inserts: the middle one (i == 1) binds NULL and the others bind 0, so
        // both ways of asking for a key are covered.
        for (int i = 0; i < 3; ++i) {
            c.execute(ins, {{"k", i == 1 ? QVariant() : QVariant(0)}});
            // A set is used so that three distinct keys are required; with 7 the highest, they
            // must be exactly 8, 9 and 10.
            got.insert(c.scalar(maxKey).toInt());
        }
        EXPECT_EQ(got, (std::set<int>{8, 9, 10})) << "new keys follow the highest in use";
        // No row may keep key 0, and the gap 4 to 6 must stay unfilled, so new keys come only from
        // above the maximum.
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from %1 where %2 in (0, 4, 5, 6)").arg(QLatin1String(t.table),
                                                                                              QLatin1String(t.key)))
                      .toInt(),
                  0);
    }
}

TEST(Schema, UsersStartAtOneAndNeverGetTwoFromTheDatabase) {
    testsupport::TestDb db;
    auto& c = db.conn();
    const QString ins = QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL) "
                                       "values (:k, :n, :n, 'x', 1) returning COD_USUARIO");
    // the first-run order: the support account with key 0, then the first operator as 2
    EXPECT_EQ(c.scalar(ins, {{"k", 0}, {"n", "SUPORTE"}}).toInt(), 1);
    // An explicit 2 is stored as given.
    EXPECT_EQ(c.scalar(ins, {{"k", 2}, {"n", "OPERADOR"}}).toInt(), 2);
    // The next automatic key follows the highest in use, 2, so it is 3.
    EXPECT_EQ(c.scalar(ins, {{"k", 0}, {"n", "OUTRO"}}).toInt(), 3);
    EXPECT_EQ(c.scalar(ins, {{"k", 0}, {"n", "MAIS UM"}}).toInt(), 4);

    // the generator never hands out 1 or 2, even when they are free
    testsupport::TestDb other;
    auto& o = other.conn();
    EXPECT_EQ(o.scalar(ins, {{"k", 0}, {"n", "SUPORTE"}}).toInt(), 1);
    // With only 1 stored, the automatic key skips the free 2 and gives 3.
    EXPECT_EQ(o.scalar(ins, {{"k", 0}, {"n", "A"}}).toInt(), 3);
    o.execute(QStringLiteral("delete from ZEL_USUARIO where COD_USUARIO = 1"));
    // Deleting 1 does not make it available again: the highest key is 3, so the next is 4.
    EXPECT_EQ(o.scalar(ins, {{"k", 0}, {"n", "B"}}).toInt(), 4);
    // an emptied table starts again at 1, and the operator can still be 2
    o.execute(QStringLiteral("delete from ZEL_USUARIO"));
    // Once the table is empty, key 0 gives 1 again.
    EXPECT_EQ(o.scalar(ins, {{"k", 0}, {"n", "SUPORTE"}}).toInt(), 1);
    EXPECT_EQ(o.scalar(ins, {{"k", 2}, {"n", "OPERADOR"}}).toInt(), 2);
}

// Each resync moves its generator by (highest key − current value), so it lands on the highest
// key. If the generator stands at 0 and the maximum is 40, GEN_ID adds 40 and returns 40.
TEST(Schema, ResynchronisedGeneratorsContinueAfterTheHighestKey) {
    // The resync statements mix letter case in unquoted names, which SQL folds, so GEN_Historicos
    // and Historicos reach the same objects as their upper-case forms.
    struct Case { const char* resync; const char* insert; const char* read; } cases[] = {
        {"SELECT GEN_ID(GEN_EXTRATO, (SELECT MAX(Sequencia) FROM EXTRATO) -GEN_ID(GEN_EXTRATO,0)) FROM RDB$DATABASE",
         "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, HISTORICO, BAIXADO) values (:k, current_date, 1, 'X', 'N')",
         "select max(SEQUENCIA) from EXTRATO"},
        {"SELECT GEN_ID(GEN_Historicos, (SELECT MAX(Sequencia) FROM Historicos) -GEN_ID(GEN_Historicos,0)) FROM RDB$DATABASE",
         "insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO) values (:k, 1, 'X')",
         "select max(SEQUENCIA) from HISTORICOS"},
        {"SELECT GEN_ID(GEN_LANC_PADRAO, (SELECT MAX(Sequencia) FROM LANC_PADRAO) -GEN_ID(GEN_LANC_PADRAO,0)) FROM RDB$DATABASE",
         "insert into LANC_PADRAO (SEQUENCIA, HISTORICO) values (:k, 'X')", "select max(SEQUENCIA) from LANC_PADRAO"},
        {"SELECT GEN_ID(GEN_CHEQUES, (SELECT MAX(Sequencia) FROM CHEQUES) -GEN_ID(GEN_CHEQUES,0)) FROM RDB$DATABASE",
         "insert into CHEQUES (SEQUENCIA, VALOR) values (:k, 1)", "select max(SEQUENCIA) from CHEQUES"},
        {"SELECT GEN_ID(GEN_BANCOS, (SELECT MAX(COD_BANCO) FROM BANCOS) -GEN_ID(GEN_BANCOS,0)) FROM RDB$DATABASE",
         "insert into BANCOS (COD_BANCO, NOME) values (:k, 'X')", nullptr},
    };
    testsupport::TestDb db;
    auto& c = db.conn();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.resync);
        // An explicit key of 40 sits above every key used before it.
        c.execute(QString::fromLatin1(t.insert), {{"k", 40}});
        const QVariant v = c.scalar(QString::fromLatin1(t.resync));
        EXPECT_EQ(v.toInt(), 40) << "the generator now stands at the highest key";
        // For BANCOS, read is null, so only the generator value is checked.
        if (t.read) {
            // A key-0 insert after the resync must take 41, one past the resynchronised value.
            c.execute(QString::fromLatin1(t.insert), {{"k", 0}});
            EXPECT_EQ(c.scalar(QString::fromLatin1(t.read)).toInt(), 41);
        }
    }
}

// A refreshed summary never holds two computed rows for one account, month and
// type; rows typed by hand may repeat.
TEST(Schema, ComputedSummaryRowsAreUniquePerAccountMonthAndType) {
    testsupport::TestDb db;
    auto& c = db.conn();
    // Every row has the same account, month and type; only TEMPORARIO changes between inserts.
    const QString ins = QStringLiteral("insert into RESUMO (SEQUENCIA, COD_TPDOCUM, COD_CTREDUZ, ANO_MES, VALOR, TEMPORARIO) "
                                       "values (0, 5, 1, '2024/03', 10, :t)");
    c.execute(ins, {{"t", "S"}});
    c.execute(ins, {{"t", "S"}});
    // Two 'S' rows are accepted. For 'N' the first row is accepted and the second raises DbError.
    c.execute(ins, {{"t", "N"}});
    EXPECT_THROW(c.execute(ins, {{"t", "N"}}), data::DbError);
    // The count of 3 shows that the rejected insert left no row behind.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from RESUMO")).toInt(), 3);
}

TEST(Schema, ProcedureSignaturesTheWindowsRelyOn) {
    // Several procedures return the same columns, so those lists are written once and reused.
    const char* extrato =
        "BANCAGEN INTEGER, BANCO INTEGER, BANCONOME VARCHAR(15), AGENCIA INTEGER, AGENCIANOME VARCHAR(20), DATA DATE, "
        "DOCUMENTO INTEGER, SEQUENCIA INTEGER, INIPREV NUMERIC(18,2), INIREAL NUMERIC(18,2), TDOC INTEGER, "
        "DESCRICAO VARCHAR(15), HISTORICO VARCHAR(40), DC VARCHAR(1), VALOR NUMERIC(18,2), CREDITO NUMERIC(18,2), "
        "DEBITO NUMERIC(18,2), SALPREV NUMERIC(18,2), SALREAL NUMERIC(18,2), BAIXADO VARCHAR(1), DTBAIXA DATE";
    const char* evDesp = "REDINI INTEGER, REDFIN INTEGER, DTI DATE, DTF DATE, TDI INTEGER, TDF INTEGER";
    const char* ttDoc = "BAN INTEGER, AGE INTEGER, DTI DATE, DTF DATE, TDI INTEGER, TDF INTEGER";
    // An empty in or out string means no parameters of that kind. A null out means only "has
    // output columns" is checked.
    struct Case { const char* proc; const char* in; const char* out; } cases[] = {
        {"P_CALSALDOS", "E_BAN INTEGER, E_AGE INTEGER, E_DTA DATE", ""},
        {"P_CALSALDOSTOTAL", "E_BAN INTEGER, E_AGE INTEGER", ""},
        {"P_RESUMOATUAL", "EDTI DATE, EDTF DATE", ""},
        {"P_GERA_HISTORICOS", "", ""},
        {"P_RELEXTR01", "BAN INTEGER, AGE INTEGER, DTI DATE, DTF DATE, TP VARCHAR(1)", extrato},
        {"P_RELEXTRATOCONTAS", "BANI INTEGER, AGEI INTEGER, BANF INTEGER, AGEF INTEGER, DTI DATE, DTF DATE", extrato},
        {"P_RELTTDOC", ttDoc,
         "BANCAGEN INTEGER, BANCO INTEGER, BANCONOME VARCHAR(15), AGENCIA INTEGER, AGENCIANOME VARCHAR(20), DATA DATE, "
         "DOCUMENTO INTEGER, SEQUENCIA INTEGER, TDOC INTEGER, DESCRICAO VARCHAR(15), HISTORICO VARCHAR(40), DC VARCHAR(1), "
         "VALOR NUMERIC(18,2), CREDITO NUMERIC(18,2), DEBITO NUMERIC(18,2), SALDO NUMERIC(18,2), "
         "AGE_CCONTABIL NUMERIC(18,2), TDOC_CCONTABIL NUMERIC(18,2)"},
        {"P_RELTTDOCR", ttDoc,
         "BANCAGEN INTEGER, BANCO INTEGER, BANCONOME VARCHAR(15), AGENCIA INTEGER, AGENCIANOME VARCHAR(20), TDOC INTEGER, "
         "DESCRICAO VARCHAR(15), CREDITO NUMERIC(18,2), DEBITO NUMERIC(18,2), SALDO NUMERIC(18,2), "
         "AGE_CCONTABIL NUMERIC(18,2), TDOC_CCONTABIL NUMERIC(18,2)"},
        {"P_RELRTDOC",
         "BAN INTEGER, AGE INTEGER, BANF INTEGER, AGEF INTEGER, DTI DATE, DTF DATE, TDI INTEGER, TDF INTEGER",
         "TDOC INTEGER, DESCRICAO VARCHAR(15), CREDITO NUMERIC(18,2), DEBITO NUMERIC(18,2), SALDO NUMERIC(18,2)"},
        {"P_RELEVDESP", evDesp,
         "COD_CTREDUZ INTEGER, BANCO INTEGER, AGENCIA INTEGER, ANOMES VARCHAR(10), TPDOCUM INTEGER, VALOR NUMERIC(18,2), "
         "NBANC VARCHAR(15), NAGEN VARCHAR(20), NOME_BANAGE VARCHAR(36), NTDOC VARCHAR(15)"},
        {"P_RELEVDESPDETALHE", evDesp,
         "COD_CTREDUZ INTEGER, NOME_BANAGE VARCHAR(36), BANCO INTEGER, NBANC VARCHAR(15), AGENCIA INTEGER, "
         "NAGEN VARCHAR(20), ANOMES VARCHAR(10), TPDOCUM INTEGER, NTDOC VARCHAR(15), VALOR NUMERIC(18,2), "
         "DATA DATE, DOCUMENTO INTEGER, HISTORICO VARCHAR(40), CREDITO NUMERIC(18,2), DEBITO NUMERIC(18,2), "
         "SALDO NUMERIC(18,2)"},
        {"P_CHQABERTO", "", "VALOR NUMERIC(18,2), VR_DEV NUMERIC(18,2), VR_POUP NUMERIC(18,2), DIFER NUMERIC(18,2)"},
        {"P_GRAFICO", "BAN INTEGER, AGE INTEGER, DTI DATE, DTF DATE", nullptr},
        {"P_DISPONIBIL", "E_DATA DATE", nullptr},
        {"P_CONTALANCAM", "", nullptr},
        {"P_CONTALANCAM_XE", "", nullptr},
    };
    testsupport::TestDb db;
    auto& c = db.conn();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.proc);
        // Comparing whole lists checks count, order, names and types together.
        EXPECT_EQ(signature(c, QString::fromLatin1(t.proc), 0), split(t.in));
        if (t.out) EXPECT_EQ(signature(c, QString::fromLatin1(t.proc), 1), split(t.out));
        else EXPECT_FALSE(signature(c, QString::fromLatin1(t.proc), 1).isEmpty()) << "selectable: has output columns";
    }
    // the availability calls sort on these two, by the names they write
    const QStringList disp = signature(c, QStringLiteral("P_DISPONIBIL"), 1);
    EXPECT_TRUE(disp.contains(QStringLiteral("BANC INTEGER"))) << disp.join(QStringLiteral(", ")).toStdString();
    // Exactly one NOMEAGENC column of any VARCHAR length is required.
    EXPECT_EQ(disp.filter(QRegularExpression(QStringLiteral("^NOMEAGENC VARCHAR"))).size(), 1);
}

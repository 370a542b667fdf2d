// Steps 2 to 5: what the integrity work added to the original layout.
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"
#include "platform/data/Query.h"
#include <QRegularExpression>

namespace esquema {

namespace {

// Suffix appended to every blocking message, so each reported problem ends with the same
// instruction to correct it before updating.
const QString kFim = QStringLiteral(" — corrija antes de atualizar.");

// Creates every index of the script that the database lacks.
void criaIndicesQueFaltam(data::Connection& c, const QString& script) {
    // Only statements whose created object has a name that is not yet an index are run, so a
    // second run of the same script adds nothing and never fails on an index that already exists.
    for (const QString& st : comandosDoScript(script)) {
        const QString nome = objetoCriado(st);
        if (!nome.isEmpty() && !temIndice(c, nome)) c.executeImmediate(st);
    }
}

// One line per group of rows sharing a value: "<prefixo> <valor>: a, b — corrija ...".
// `sql` returns VALOR and ROTULO ordered by VALOR.
QStringList grupos(data::Connection& c, const QString& prefixo, const QString& sql) {
    // Consecutive rows with equal VALOR are joined into one line, so the ordering by VALOR is
    // required; unordered rows would split one value into several lines. Example: rows (A,1),
    // (A,2), (B,3) give "<prefixo> A: 1, 2" and "<prefixo> B: 3", each followed by kFim. No rows
    // give an empty list.
    QStringList out;
    data::Query q(c, sql);
    QString atual;
    QStringList rotulos;
    // `algum` marks that a group has been opened, so that a first VALOR equal to the empty `atual`
    // still starts a group of its own.
    bool algum = false;
    auto fecha = [&] {
        // Emits nothing before the first row, so the first call from the loop and the final call
        // on an empty result add no line.
        if (algum) out << QStringLiteral("%1 %2: %3%4").arg(prefixo, atual, rotulos.join(QStringLiteral(", ")), kFim);
        rotulos.clear();
    };
    for (q.open(); !q.eof(); q.next()) {
        const QString valor = q.asString(QStringLiteral("VALOR"));
        if (!algum || valor != atual) {
            fecha();
            atual = valor;
            algum = true;
        }
        rotulos << q.asString(QStringLiteral("ROTULO"));
    }
    // The last group is still open when the loop ends and is written here.
    fecha();
    return out;
}

} // namespace

Passo passoIndices() {
    Passo p;
    p.numero = 2;
    p.descricao = QStringLiteral("índices do extrato, das contas, do resumo e dos cheques");
    p.bloqueio = [](data::Connection& c) {
        // Once the unique index exists the duplicates it forbids cannot be present, so the query
        // is skipped.
        if (temIndice(c, QStringLiteral("UX_RESUMO_CALCULADO"))) return QStringList();
        // The coalesces map a null account to -1 and a null month to '' so that rows with nulls
        // compare equal and fall into the same group. Only non-temporary rows count, and a row is
        // listed only when another row with the same key has a different SEQUENCIA.
        return grupos(c, QStringLiteral("Resumo calculado repetido (conta|mês|tipo)"),
                      QStringLiteral(
                          "select coalesce(COD_CTREDUZ, -1) || '|' || coalesce(ANO_MES, '') || '|' || COD_TPDOCUM as VALOR, "
                          "SEQUENCIA as ROTULO from RESUMO R where TEMPORARIO = 'N' and exists (select 1 from RESUMO O "
                          "where O.TEMPORARIO = 'N' and O.COD_TPDOCUM = R.COD_TPDOCUM "
                          "and coalesce(O.COD_CTREDUZ, -1) = coalesce(R.COD_CTREDUZ, -1) "
                          "and coalesce(O.ANO_MES, '') = coalesce(R.ANO_MES, '') "
                          "and (O.SEQUENCIA <> R.SEQUENCIA)) order by 1, 2"));
    };
    p.aplica = [](data::Connection& c) {
        criaIndicesQueFaltam(c, QStringLiteral("05_indexes.sql"));
        criaIndicesQueFaltam(c, QStringLiteral("06_indexes_cheques.sql"));
    };
    return p;
}

Passo passoGraficoPorConexao() {
    Passo p;
    p.numero = 3;
    p.descricao = QStringLiteral("GRAFICO com as linhas de cada conexão (tabela temporária)");
    p.bloqueio = [](data::Connection& c) {
        QStringList out;
        // Once GRAFICO is already a temporary table the step has nothing left to do and nothing
        // can block it.
        if (tabelaTemporaria(c, QStringLiteral("GRAFICO"))) return out;
        // Lists every object that depends on GRAFICO except P_GRAFICO, which the step itself
        // rebuilds; any such object would stand in the way of dropping the table.
        data::Query q(c, QStringLiteral(
            "select distinct trim(RDB$DEPENDENT_NAME) as NOME from RDB$DEPENDENCIES "
            "where RDB$DEPENDED_ON_NAME = 'GRAFICO' and RDB$DEPENDENT_NAME <> 'P_GRAFICO' order by 1"));
        QStringList nomes;
        for (q.open(); !q.eof(); q.next()) nomes << q.asString(QStringLiteral("NOME"));
        if (!nomes.isEmpty())
            out << QStringLiteral("A tabela GRAFICO é usada por %1, que este programa não conhece%2")
                       .arg(nomes.join(QStringLiteral(", ")), kFim);
        return out;
    };
    p.aplica = [](data::Connection& c) {
        // Returns early when the table is already temporary, so the step can run again without
        // effect.
        if (tabelaTemporaria(c, QStringLiteral("GRAFICO"))) return;
        // the chart's work rows are scratch: the table is made again, empty
        if (temProcedimento(c, QStringLiteral("P_GRAFICO")))
            c.executeImmediate(QStringLiteral("CREATE OR ALTER PROCEDURE P_GRAFICO (BAN INTEGER, AGE INTEGER, DTI DATE, "
                                              "DTF DATE) RETURNS (DIAS INTEGER) AS BEGIN DIAS = 0; SUSPEND; END"));
        if (temTabela(c, QStringLiteral("GRAFICO"))) c.executeImmediate(QStringLiteral("DROP TABLE GRAFICO"));
        // The table is created before the real P_GRAFICO is restored, because the procedure body
        // refers to it.
        c.executeImmediate(comandoQueCria(QStringLiteral("01_tables.sql"), QStringLiteral("GRAFICO")));
        c.executeImmediate(comandoQueCria(QStringLiteral("10_balances.sql"), QStringLiteral("P_GRAFICO")));
    };
    return p;
}

Passo passoUnicos() {
    Passo p;
    p.numero = 4;
    p.descricao = QStringLiteral("códigos reduzidos, logins e entradas de menu únicos");
    p.bloqueio = [](data::Connection& c) {
        QStringList out;
        // Each check runs only while its unique index is missing, and the lines of all three
        // checks are put together in one list.
        if (!temIndice(c, QStringLiteral("UX_AGENCIAS_CTREDUZ")))
            out << grupos(c, QStringLiteral("Contas com o mesmo código reduzido"),
                          QStringLiteral("select A.COD_CTREDUZ as VALOR, A.COD_BANCO || '/' || A.COD_AGENCIA || "
                                         "coalesce(' ' || A.NOME, '') as ROTULO from AGENCIAS A where A.COD_CTREDUZ <> 0 "
                                         "and exists (select 1 from AGENCIAS O where O.COD_CTREDUZ = A.COD_CTREDUZ and "
                                         "(O.COD_BANCO <> A.COD_BANCO or O.COD_AGENCIA <> A.COD_AGENCIA)) "
                                         "order by A.COD_CTREDUZ, A.COD_BANCO, A.COD_AGENCIA"));
        if (!temIndice(c, QStringLiteral("UX_ZEL_USUARIO_LOGIN")))
            out << grupos(c, QStringLiteral("Usuários com o mesmo login"),
                          QStringLiteral("select U.N_USUARIO as VALOR, U.COD_USUARIO || coalesce(' ' || U.NOME, '') as ROTULO "
                                         "from ZEL_USUARIO U where exists (select 1 from ZEL_USUARIO O where "
                                         "O.N_USUARIO = U.N_USUARIO and O.COD_USUARIO <> U.COD_USUARIO) "
                                         "order by U.N_USUARIO, U.COD_USUARIO"));
        if (!temIndice(c, QStringLiteral("UX_ZEL_MENU_ITEM")))
            out << grupos(c, QStringLiteral("Entrada de menu registrada mais de uma vez"),
                          QStringLiteral("select M.ITEM_MENU as VALOR, 'código ' || M.COD_MENU as ROTULO from ZEL_MENU M "
                                         "where exists (select 1 from ZEL_MENU O where O.ITEM_MENU = M.ITEM_MENU and "
                                         "O.COD_MENU <> M.COD_MENU) order by M.ITEM_MENU, M.COD_MENU"));
        return out;
    };
    p.aplica = [](data::Connection& c) { criaIndicesQueFaltam(c, QStringLiteral("07_unicos.sql")); };
    return p;
}

Passo passoProcedimentos() {
    Passo p;
    p.numero = 5;
    p.descricao = QStringLiteral("procedimentos e gatilhos recriados (saldos com a trava da conta, contas que guardam o "
                                  "seu movimento)");
    // Every statement of the five scripts runs inside the single transaction `t`, and the commit
    // comes only after the last one.
    p.aplica = [](data::Connection& c) {
        // the numbering triggers exist in every layout: made again in place
        static const QRegularExpression criaGatilho(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        // all or nothing, and one commit instead of one per statement
        data::Transaction t(c);
        for (QString st : comandosDoScript(QStringLiteral("03_triggers.sql"))) {
            // The pattern is anchored at the start and ignores case, so only the leading CREATE
            // TRIGGER keyword is rewritten and the rest of the body is left as it is.
            st.replace(criaGatilho, QStringLiteral("CREATE OR ALTER TRIGGER"));
            c.executeImmediate(st);
        }
        // The scripts run in this fixed order, each statement in the order the script gives it.
        for (const char* script : {"08_contas.sql", "10_balances.sql", "11_reports.sql", "12_other_procedures.sql"})
            for (const QString& st : comandosDoScript(QString::fromLatin1(script))) c.executeImmediate(st);
        t.commit();
    };
    return p;
}

} // namespace esquema

#include "ofx/EsquemaOfx.h"

namespace ofx::esquema {

namespace {

bool temIndice(data::Connection& c, const char* nome) {
    return !c.scalar(QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = :N"),
                     {{QStringLiteral("N"), QString::fromLatin1(nome)}})
                .isNull();
}

} // namespace

QString descricao() { return QStringLiteral("Tabela dos lançamentos importados de extratos OFX (EXTRATO_OFX)"); }

QString bloqueio(data::Connection&) { return QString(); }

bool presente(data::Connection& c) {
    return !c.scalar(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'EXTRATO_OFX'")).isNull();
}

void aplica(data::Connection& c) {
    if (!presente(c))
        c.executeImmediate(QStringLiteral(
            "CREATE TABLE EXTRATO_OFX (COD_BANCO INTEGER NOT NULL, COD_AGENCIA INTEGER NOT NULL, "
            "FITID VARCHAR(280) NOT NULL, DATA DATE NOT NULL, VALOR NUMERIC(18,2), SEQUENCIA INTEGER, "
            "DT_IMPORTACAO TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
            "CONSTRAINT PK_EXTRATO_OFX PRIMARY KEY (COD_BANCO, COD_AGENCIA, FITID))"));
    if (!temIndice(c, "IX_EXTRATO_OFX_DATA"))
        c.executeImmediate(QStringLiteral("CREATE ASC INDEX IX_EXTRATO_OFX_DATA ON EXTRATO_OFX (COD_BANCO, COD_AGENCIA, DATA)"));
    if (!temIndice(c, "IX_EXTRATO_CTREDUZ_HIST"))
        c.executeImmediate(QStringLiteral("CREATE ASC INDEX IX_EXTRATO_CTREDUZ_HIST ON EXTRATO (COD_CTREDUZ, HISTORICO)"));
}

} // namespace ofx::esquema

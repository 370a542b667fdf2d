-- Bank transactions imported from OFX files, one row per transaction and account:
-- FITID is the bank's identity of the transaction (or one derived from its day,
-- amount, text and order), SEQUENCIA the statement entry it settled or created.
-- A second import of the same file finds its transactions here and writes nothing.
-- The identity is plain ASCII of at most 110 characters (a longer FITID is kept as its
-- digest), so that the key fits the index whatever the database's page size.
CREATE TABLE EXTRATO_OFX (
  COD_BANCO     INTEGER NOT NULL,
  COD_AGENCIA   INTEGER NOT NULL,
  FITID         VARCHAR(120) CHARACTER SET ASCII NOT NULL,
  DATA          DATE NOT NULL,
  VALOR         NUMERIC(18,2),
  SEQUENCIA     INTEGER,
  DT_IMPORTACAO TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_EXTRATO_OFX PRIMARY KEY (COD_BANCO, COD_AGENCIA, FITID)
);
-- The identities of a file's days are read at once
CREATE ASC INDEX IX_EXTRATO_OFX_DATA ON EXTRATO_OFX (COD_BANCO, COD_AGENCIA, DATA);
-- The document type of the latest entry with a given history
CREATE ASC INDEX IX_EXTRATO_CTREDUZ_HIST ON EXTRATO (COD_CTREDUZ, HISTORICO);

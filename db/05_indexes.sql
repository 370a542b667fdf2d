-- Statement order of one account, as the balance procedures address it. The
-- procedures name these two in their plans: an empty new database has no index
-- statistics, and the optimizer would otherwise prefer the date index.
CREATE ASC INDEX IX_EXTRATO_BAN_AGE ON EXTRATO (COD_BANCO, COD_AGENCIA, DATA, DOCUMENTO, SEQUENCIA);
-- The last row on or before a date (start of a recalculation, balances as of a day).
CREATE DESC INDEX IX_EXTRATO_BAN_AGE_DESC ON EXTRATO (COD_BANCO, COD_AGENCIA, DATA, DOCUMENTO, SEQUENCIA);
-- The statement window: where COD_CTREDUZ=:x order by Data,Documento,Sequencia
CREATE ASC INDEX IX_EXTRATO_CTREDUZ ON EXTRATO (COD_CTREDUZ, DATA, DOCUMENTO, SEQUENCIA);
-- MAX(Sequencia) of the generator resynchronisation, and the latest date before the working day
CREATE DESC INDEX IX_EXTRATO_SEQ_DESC ON EXTRATO (SEQUENCIA);
CREATE DESC INDEX IX_EXTRATO_DATA_DESC ON EXTRATO (DATA);
-- Guards and reports by document type
CREATE ASC INDEX IX_EXTRATO_TPDOCUM ON EXTRATO (COD_TPDOCUM);
CREATE ASC INDEX IX_AGENCIAS_CTREDUZ ON AGENCIAS (COD_CTREDUZ);
CREATE ASC INDEX IX_RESUMO_ANO_MES ON RESUMO (ANO_MES, COD_CTREDUZ);
-- At most one computed summary row per account, month and document type, also
-- when two workstations refresh the same months at the same time (rows typed
-- by hand are keyed by their own number and never collide).
CREATE UNIQUE INDEX UX_RESUMO_CALCULADO ON RESUMO COMPUTED BY (
  IIF(TEMPORARIO = 'N',
      'N|' || COALESCE(COD_CTREDUZ, -1) || '|' || COALESCE(ANO_MES, '') || '|' || COD_TPDOCUM,
      'S|' || SEQUENCIA || '|' || COD_TPDOCUM));

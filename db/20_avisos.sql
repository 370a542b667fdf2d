-- Announcements of changes. A workstation that shows an account's statement or the
-- cheque register listens to these events and reads again what changed. The engine
-- delivers an event when the transaction that posted it commits; a transaction that
-- rolls back announces nothing.
--   EXTRATO_<bank>_<branch>             a row of the account changed
--   EXTRATO_<bank>_<branch>_<yyyymm>    ... dated in that month
--   EXTRATO_<bank>_<branch>_<yyyymmdd>  ... dated on that day
--   EXTRATO_<bank>_<branch>_C<attachment> ... by that attachment (CURRENT_CONNECTION)
--   CHEQUES                             a row of the cheque table changed
--   CHEQUES_C<attachment>               ... by that attachment
-- Every changed row posts its account's event exactly once (the old and the new
-- account when it moves), and once more with the attachment that changed it, so a
-- window can tell whether all the changes came through its own connection. Updates that write only the running balances (the recalculation) post
-- nothing: the change that caused them did. Everything here is CREATE OR ALTER, so
-- running it again changes nothing.

SET TERM ^ ;

CREATE OR ALTER PROCEDURE P_AVISA_EXTRATO (E_BAN INTEGER, E_AGE INTEGER, E_DTA DATE, E_DTA2 DATE)
AS
DECLARE VARIABLE V_NOME VARCHAR(40);
BEGIN
  IF (E_BAN IS NULL OR E_AGE IS NULL) THEN
    EXIT;
  V_NOME = 'EXTRATO_' || E_BAN || '_' || E_AGE;
  POST_EVENT V_NOME;
  POST_EVENT V_NOME || '_C' || CURRENT_CONNECTION;
  IF (E_DTA IS NOT NULL) THEN
  BEGIN
    POST_EVENT V_NOME || '_' || (EXTRACT(YEAR FROM E_DTA) * 100 + EXTRACT(MONTH FROM E_DTA));
    POST_EVENT V_NOME || '_' || (EXTRACT(YEAR FROM E_DTA) * 10000 + EXTRACT(MONTH FROM E_DTA) * 100
                                 + EXTRACT(DAY FROM E_DTA));
  END
  IF (E_DTA2 IS NOT NULL AND E_DTA2 IS DISTINCT FROM E_DTA) THEN
  BEGIN
    POST_EVENT V_NOME || '_' || (EXTRACT(YEAR FROM E_DTA2) * 100 + EXTRACT(MONTH FROM E_DTA2));
    POST_EVENT V_NOME || '_' || (EXTRACT(YEAR FROM E_DTA2) * 10000 + EXTRACT(MONTH FROM E_DTA2) * 100
                                 + EXTRACT(DAY FROM E_DTA2));
  END
END^

CREATE OR ALTER TRIGGER EXTRATO_AVISO FOR EXTRATO
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
  IF (INSERTING) THEN
    EXECUTE PROCEDURE P_AVISA_EXTRATO(NEW.COD_BANCO, NEW.COD_AGENCIA, NEW.DATA, NULL);
  ELSE IF (DELETING) THEN
    EXECUTE PROCEDURE P_AVISA_EXTRATO(OLD.COD_BANCO, OLD.COD_AGENCIA, OLD.DATA, NULL);
  ELSE
  BEGIN
    -- only the balances changed: a recalculation
    IF ((NEW.SALDO_PREV IS DISTINCT FROM OLD.SALDO_PREV OR NEW.SALDO_REAL IS DISTINCT FROM OLD.SALDO_REAL)
        AND NEW.SEQUENCIA = OLD.SEQUENCIA AND NEW.DATA = OLD.DATA AND NEW.DOCUMENTO = OLD.DOCUMENTO
        AND NEW.HISTORICO = OLD.HISTORICO AND NEW.BAIXADO = OLD.BAIXADO
        AND NEW.COD_CTREDUZ IS NOT DISTINCT FROM OLD.COD_CTREDUZ
        AND NEW.COD_BANCO IS NOT DISTINCT FROM OLD.COD_BANCO
        AND NEW.COD_AGENCIA IS NOT DISTINCT FROM OLD.COD_AGENCIA
        AND NEW.COD_TPDOCUM IS NOT DISTINCT FROM OLD.COD_TPDOCUM
        AND NEW.TIPO_DC IS NOT DISTINCT FROM OLD.TIPO_DC
        AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR
        AND NEW.DT_BAIXA IS NOT DISTINCT FROM OLD.DT_BAIXA
        AND NEW.IDENTIFICACAO IS NOT DISTINCT FROM OLD.IDENTIFICACAO) THEN
      EXIT;
    IF (NEW.COD_BANCO IS NOT DISTINCT FROM OLD.COD_BANCO AND NEW.COD_AGENCIA IS NOT DISTINCT FROM OLD.COD_AGENCIA) THEN
      EXECUTE PROCEDURE P_AVISA_EXTRATO(NEW.COD_BANCO, NEW.COD_AGENCIA, NEW.DATA, OLD.DATA);
    ELSE
    BEGIN
      EXECUTE PROCEDURE P_AVISA_EXTRATO(OLD.COD_BANCO, OLD.COD_AGENCIA, OLD.DATA, NULL);
      EXECUTE PROCEDURE P_AVISA_EXTRATO(NEW.COD_BANCO, NEW.COD_AGENCIA, NEW.DATA, NULL);
    END
  END
END^

CREATE OR ALTER TRIGGER CHEQUES_AVISO FOR CHEQUES
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
  POST_EVENT 'CHEQUES';
  POST_EVENT 'CHEQUES_C' || CURRENT_CONNECTION;
END^

SET TERM ; ^

-- The trigger's own right: a database user given rights before this step still writes
-- entries.
GRANT EXECUTE ON PROCEDURE P_AVISA_EXTRATO TO TRIGGER EXTRATO_AVISO;

-- An account keeps its movement: statement rows name the account by bank and branch,
-- so neither changes while rows exist, and an account with rows is not deleted. Its
-- opening-balance row alone (history 'SALDO INICIAL', value 0) does not count: it is
-- deleted with the account, in the same statement. The accounts window checks first
-- and says so in its words; these hold for every client.

CREATE OR ALTER EXCEPTION E_CONTA_COM_MOVIMENTO 'Existe movimentação neste Banco/Agência/Conta.';

SET TERM ^ ;

CREATE OR ALTER TRIGGER AGENCIAS_BU_MOVIMENTO FOR AGENCIAS
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  IF ((NEW.COD_BANCO IS DISTINCT FROM OLD.COD_BANCO OR NEW.COD_AGENCIA IS DISTINCT FROM OLD.COD_AGENCIA)
      AND EXISTS(SELECT 1 FROM EXTRATO E
                 WHERE E.COD_BANCO = OLD.COD_BANCO AND E.COD_AGENCIA = OLD.COD_AGENCIA)) THEN
    EXCEPTION E_CONTA_COM_MOVIMENTO;
END^

CREATE OR ALTER TRIGGER AGENCIAS_BD_MOVIMENTO FOR AGENCIAS
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (EXISTS(SELECT 1 FROM EXTRATO E
             WHERE E.COD_BANCO = OLD.COD_BANCO AND E.COD_AGENCIA = OLD.COD_AGENCIA
               AND NOT (E.HISTORICO = 'SALDO INICIAL' AND E.VALOR = 0))) THEN
    EXCEPTION E_CONTA_COM_MOVIMENTO;
  DELETE FROM EXTRATO E
    WHERE E.COD_BANCO = OLD.COD_BANCO AND E.COD_AGENCIA = OLD.COD_AGENCIA
      AND E.HISTORICO = 'SALDO INICIAL' AND E.VALOR = 0;
END^

SET TERM ; ^

-- Received cheques.
-- The register's search: received between two dates (every search names the period).
CREATE ASC INDEX IX_CHEQUES_DT_RECEB ON CHEQUES (DT_RECEB);
-- The code-line reading finds a cheque by bank, branch, account and number; the
-- issuer's name is proposed from the first cheque of the same bank, branch and account.
CREATE ASC INDEX IX_CHEQUES_CONTA ON CHEQUES (COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE);
-- The issuer's returned cheques and open total: Upper(Nome) = Upper(:NOME)
CREATE ASC INDEX IX_CHEQUES_NOME ON CHEQUES COMPUTED BY (UPPER(NOME));

-- The schema version of the database: one row, written by the program that creates
-- the database (the highest upgrade step it knows) and by `quelto-admin atualiza`.
-- A database without this table, or without its row, is of version 1 (the original
-- layout). See db/README.md.
CREATE TABLE VERSAO_ESQUEMA (
  ID            SMALLINT DEFAULT 1 NOT NULL,
  VERSAO        INTEGER NOT NULL,
  ATUALIZADO_EM TIMESTAMP,
  CONSTRAINT PK_VERSAO_ESQUEMA PRIMARY KEY (ID),
  CONSTRAINT CK_VERSAO_ESQUEMA_UMA CHECK (ID = 1)
);

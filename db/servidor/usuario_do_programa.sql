-- Rights of the database user the program connects with on a server, instead of
-- SYSDBA: reading and writing the program's tables, running its procedures and
-- numbering rows with its generators. Nothing else: no DDL, no other database.
--
-- 1. As SYSDBA, create the user once per server (any database of the server):
--      CREATE USER QUELTO PASSWORD 'a-senha-do-programa';
-- 2. As SYSDBA (or the owner), run this script on the company's database:
--      isql-fb -user SYSDBA -password ... servidor/3050:/dados/quelto/Quelto.GDB -i usuario_do_programa.sql
--    (change 'QUELTO' below to the user created in 1; run it again after an upgrade
--    that added tables or procedures).
-- 3. On each workstation: ISC_USER / ISC_PASSWORD in the environment, or lines 4 and 5
--    of Quelto.ini (USR=QUELTO, PWD=a-senha-do-programa; chmod 600 Quelto.ini).
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE usuario VARCHAR(63) = 'QUELTO';
  DECLARE nome VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
    EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE ON "' || nome || '" TO USER ' || usuario;
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || nome || '" TO USER ' || usuario;
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE "' || nome || '" TO USER ' || usuario;
END^
SET TERM ; ^
COMMIT;

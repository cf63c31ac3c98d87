/*
  022_transfer_imports.sql: the transfer files an office has imported.

  One row per import of a store's transfer file: what the file held (a
  SHA-256 over its sales, the same for every copy of the same report however
  its lines are ordered or ended), its first store, the period the orders
  went into, how many orders were made, when, by which operator and from
  which file. The import looks the content up here before it writes, so that
  a report imported once is not imported again unnoticed. The table is made
  only where it is missing, so the script may run again.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TRANSFER_IMPORTS')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE TRANSFER_IMPORTS (
         TI_HASH      VARCHAR(64) NOT NULL,
         TI_IMPORTED  TIMESTAMP NOT NULL,
         TI_STORE_ID  VARCHAR(10) NOT NULL,
         TI_PERIOD    INTEGER NOT NULL,
         TI_ORDERS    INTEGER NOT NULL,
         TI_OC        VARCHAR(6),
         TI_FILE_NAME VARCHAR(250),
         CONSTRAINT PK_TRANSFER_IMPORTS PRIMARY KEY (TI_HASH, TI_IMPORTED)
       )';
END^
SET TERM ; ^
COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (22, '022_transfer_imports', CURRENT_TIMESTAMP);

COMMIT;

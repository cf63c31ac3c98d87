/*
  015_locking.sql: the work table in which the procedures that change stock
  balances plan their movements before they lock and change the balances
  (code/stock.sql).

  The work table and its index are created only when missing, so running
  this script again leaves them as they are.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  /*
    Planned movements of the current transaction: quantities to add to the
    current balance of a store's article, several rows per key allowed. Each
    unit of work plans under a batch number of its own and reads its rows
    through the index, so the rows earlier units of a long transaction (an
    import saving many orders) left behind are never scanned again.
  */
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TEMP_RES_MOVES')) THEN
    EXECUTE STATEMENT
      'CREATE GLOBAL TEMPORARY TABLE TEMP_RES_MOVES (
         MOVE_BATCH     INTEGER NOT NULL,
         MOVE_STORE_ID  VARCHAR(10) NOT NULL,
         MOVE_ARTICLE   INTEGER NOT NULL,
         MOVE_QTY       INTEGER NOT NULL
       ) ON COMMIT DELETE ROWS';
END^
SET TERM ; ^

COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME = 'IDX_TEMP_RES_MOVES')) THEN
    EXECUTE STATEMENT
      'CREATE INDEX IDX_TEMP_RES_MOVES ON TEMP_RES_MOVES (MOVE_BATCH, MOVE_STORE_ID, MOVE_ARTICLE)';
END^
SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (15, '015_locking', CURRENT_TIMESTAMP);

COMMIT;


/*
  018_bulk.sql: the work tables in which the transfer-file import makes an
  operator's rows into orders with a few statements over all of them
  (SP_SAVE_TEMP_TRANSFER in code/month.sql).

  The script can run again over a database that has it.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  /* the orders of a transfer file: one per store and distributor, numbered 1, 2, ... in that order */
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TEMP_TRANSFER_ORDERS')) THEN
  BEGIN
    EXECUTE STATEMENT
      'CREATE GLOBAL TEMPORARY TABLE TEMP_TRANSFER_ORDERS (
         TTO_NO        INTEGER NOT NULL,
         TTO_STORE_ID  VARCHAR(10),
         TTO_CUST_ID   VARCHAR(10),
         TTO_PC        INTEGER,
         TTO_BUYER_ID  VARCHAR(10),
         CONSTRAINT PK_TEMP_TRANSFER_ORDERS PRIMARY KEY (TTO_NO)
       ) ON COMMIT DELETE ROWS';
    EXECUTE STATEMENT 'CREATE INDEX IDX_TEMP_TRANSFER_ORDERS ON TEMP_TRANSFER_ORDERS (TTO_STORE_ID, TTO_CUST_ID)';
  END
  /* their lines: one per order and article, the quantities of the file summed, with the stores whose
     stock they move (the buyer only when it is a store); TTL_KNOWN is NULL for an article the catalogue
     does not have */
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TEMP_TRANSFER_LINES')) THEN
    EXECUTE STATEMENT
      'CREATE GLOBAL TEMPORARY TABLE TEMP_TRANSFER_LINES (
         TTL_NO       INTEGER NOT NULL,
         TTL_ARTICLE  INTEGER,
         TTL_QTY      INTEGER,
         TTL_SCORE    NUMERIC(18,2),
         TTL_PRICE    NUMERIC(18,2),
         TTL_KNOWN    INTEGER,
         TTL_STORE_ID VARCHAR(10),
         TTL_BUYER_ID VARCHAR(10)
       ) ON COMMIT DELETE ROWS';
END^
SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (18, '018_bulk', CURRENT_TIMESTAMP);

COMMIT;


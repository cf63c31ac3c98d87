/*
  006_orders.sql: the work table of an order's lines and the generator of
  the month report's sessions. The procedures of series, goods, orders, lines
  and their stock movements live in code/catalogue.sql, code/orders.sql and
  code/stock.sql.

  The work table and the generator are created only when missing, so running
  this script again leaves them as they are.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  /*
    Rows live until the end of the transaction of the connection that wrote
    them. One row per order and article: a second line of the same article
    is refused when it is posted.
  */
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TEMP_ITEMS')) THEN
    EXECUTE STATEMENT
      'CREATE GLOBAL TEMPORARY TABLE TEMP_ITEMS (
         ITEM_ORDER_ID  INTEGER NOT NULL,
         ITEM_ARTICLE   INTEGER NOT NULL,
         ITEM_QTY       INTEGER,
         ITEM_SCORE     NUMERIC(18,2),
         ITEM_PRICE     NUMERIC(18,2),
         CONSTRAINT PK_TEMP_ITEMS PRIMARY KEY (ITEM_ORDER_ID, ITEM_ARTICLE)
       ) ON COMMIT DELETE ROWS';
  /* session numbers of the month report, always above 0 */
  IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS G WHERE G.RDB$GENERATOR_NAME = 'GEN_SESSION_ID')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_SESSION_ID';
END^
SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (6, '006_orders', CURRENT_TIMESTAMP);

COMMIT;


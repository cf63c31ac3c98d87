/*
  008_catalogue.sql: bulk maintenance of the catalogue and the stock.

  SP_RECALC_RESERVES sets the current balances (RESERVES rows of period 0)
  of every store to what the order history gives, by the rule the order
  procedures follow line by line: a line takes its quantity from the sender
  and, when the buyer is a store (CUST_TYPE below 1000), adds it to the
  buyer; a return (ORDER_TYPE 1) moves it the other way. Balance rows that no
  order moves any more are kept with 0, missing ones are created, and the
  balances of other periods are left alone. Both steps are set-based.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_RECALC_RESERVES
AS
BEGIN
  UPDATE RESERVES R SET R.RES_QTY = 0
   WHERE R.RES_PERIOD_ID = 0 AND R.RES_QTY IS DISTINCT FROM 0;

  MERGE INTO RESERVES R
  USING (
    SELECT M.STORE_ID, M.ARTICLE, SUM(M.QTY) AS QTY
      FROM (
        SELECT O.ORDER_SENDER_ID AS STORE_ID, I.ITEM_ARTICLE AS ARTICLE,
               IIF(O.ORDER_TYPE = 1, I.ITEM_QTY, -I.ITEM_QTY) AS QTY
          FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
         WHERE I.ITEM_QTY <> 0
        UNION ALL
        SELECT O.ORDER_CUST_ID, I.ITEM_ARTICLE,
               IIF(O.ORDER_TYPE = 1, -I.ITEM_QTY, I.ITEM_QTY)
          FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
          JOIN CUSTOMERS C ON C.CUST_ID = O.ORDER_CUST_ID
         WHERE I.ITEM_QTY <> 0 AND C.CUST_TYPE < 1000) M
     GROUP BY M.STORE_ID, M.ARTICLE) N
  ON R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = N.STORE_ID AND R.RES_ARTICLE = N.ARTICLE
  WHEN MATCHED THEN
    UPDATE SET R.RES_QTY = N.QTY
  WHEN NOT MATCHED THEN
    INSERT (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) VALUES (0, N.STORE_ID, N.ARTICLE, N.QTY);
END^

SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (8, '008_catalogue', CURRENT_TIMESTAMP);

COMMIT;

/*
  020_save.sql: saving an order's lines with fewer passes over its movements.

  SP_APPLY_RES_MOVES creates or locks each balance row in one pass, in the
  order of the key of RESERVES, and changes the balances in a second pass
  once every row is held: a conflict still comes before any balance has
  changed. SP_SAVE_ORDER plans the movements of all its articles with two
  statements instead of a procedure call per article. Inputs, outputs and
  results are those of 015_locking.sql.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;

/*
  Applies the movements planned under IP_BATCH and empties that plan. Per
  store and article the quantities are summed; keys whose sum is 0 are left
  alone. In the order of the key each row is locked, or created when it is
  missing (a row another workstation has just created and committed is
  locked as it is); then every row is changed.
*/
CREATE OR ALTER PROCEDURE SP_APPLY_RES_MOVES (IP_BATCH INTEGER)
AS
  DECLARE VARIABLE V_STORE_ID VARCHAR(10);
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY BIGINT;
  DECLARE VARIABLE V_HELD INTEGER;
BEGIN
  FOR SELECT M.MOVE_STORE_ID, M.MOVE_ARTICLE
        FROM TEMP_RES_MOVES M
       WHERE M.MOVE_BATCH = :IP_BATCH
       GROUP BY M.MOVE_STORE_ID, M.MOVE_ARTICLE
      HAVING SUM(M.MOVE_QTY) <> 0
       ORDER BY M.MOVE_STORE_ID, M.MOVE_ARTICLE
        INTO :V_STORE_ID, :V_ARTICLE
  DO
  BEGIN
    SELECT 1 FROM RESERVES R
     WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :V_STORE_ID AND R.RES_ARTICLE = :V_ARTICLE
      WITH LOCK
      INTO :V_HELD;
    IF (ROW_COUNT = 0) THEN
    BEGIN
      INSERT INTO RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY)
        VALUES (0, :V_STORE_ID, :V_ARTICLE, 0);
      WHEN GDSCODE unique_key_violation DO
      BEGIN
        /*
          Created and committed meanwhile by another transaction: locked
          like any other row. A snapshot cannot see it, so the error stands.
        */
        SELECT 1 FROM RESERVES R
         WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :V_STORE_ID AND R.RES_ARTICLE = :V_ARTICLE
          WITH LOCK
          INTO :V_HELD;
        IF (ROW_COUNT = 0) THEN
          EXCEPTION;
      END
    END
  END

  FOR SELECT M.MOVE_STORE_ID, M.MOVE_ARTICLE, SUM(M.MOVE_QTY)
        FROM TEMP_RES_MOVES M
       WHERE M.MOVE_BATCH = :IP_BATCH
       GROUP BY M.MOVE_STORE_ID, M.MOVE_ARTICLE
      HAVING SUM(M.MOVE_QTY) <> 0
       ORDER BY M.MOVE_STORE_ID, M.MOVE_ARTICLE
        INTO :V_STORE_ID, :V_ARTICLE, :V_QTY
  DO
    UPDATE RESERVES R
       SET R.RES_QTY = COALESCE(R.RES_QTY, 0) + :V_QTY
     WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :V_STORE_ID AND R.RES_ARTICLE = :V_ARTICLE;

  DELETE FROM TEMP_RES_MOVES M WHERE M.MOVE_BATCH = :IP_BATCH;
END^

/*
  Saves the lines prepared in TEMP_ITEMS as the order's lines and moves the
  stock by the difference: every balance it changes locked first, in key
  order (SP_APPLY_RES_MOVES).
*/
CREATE OR ALTER PROCEDURE SP_SAVE_ORDER (
  IP_ORDER_ID  INTEGER,
  IP_SIGN      INTEGER,
  IP_CUR_DATE  DATE,
  IP_CUR_TIME  TIME,
  IP_OC        VARCHAR(6))
AS
  DECLARE VARIABLE V_CUST_ID VARCHAR(10);
  DECLARE VARIABLE V_SENDER_ID VARCHAR(10);
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_PC INTEGER;
  DECLARE VARIABLE V_BATCH INTEGER;
  DECLARE VARIABLE V_SIGN INTEGER;
  DECLARE VARIABLE V_STORE_CUST INTEGER;
BEGIN
  IF (IP_SIGN IS DISTINCT FROM 1) THEN
    EXCEPTION E_ORDER_SIGN 'Saving order lines takes the direction 1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;

  /* new quantity less old quantity, per article */
  EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
  /*
    The sender gives what the order takes more of (a return, type 1, the
    other way round); a store as customer receives it. The change of an
    article is cast to INTEGER as a single line's quantity is.
  */
  V_SIGN = IIF(V_TYPE = 1, -1, 1);
  V_STORE_CUST = IIF(EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :V_CUST_ID AND C.CUST_TYPE < 1000), 1, 0);
  INSERT INTO TEMP_RES_MOVES (MOVE_BATCH, MOVE_STORE_ID, MOVE_ARTICLE, MOVE_QTY)
    SELECT :V_BATCH, W.STORE_ID, D.ARTICLE, W.SIGN * :V_SIGN * D.DIFF
      FROM (SELECT A.ARTICLE, CAST(SUM(A.QTY) AS INTEGER) AS DIFF
              FROM (SELECT T.ITEM_ARTICLE AS ARTICLE, COALESCE(T.ITEM_QTY, 0) AS QTY
                      FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID
                    UNION ALL
                    SELECT I.ITEM_ARTICLE, -COALESCE(I.ITEM_QTY, 0)
                      FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID) A
             GROUP BY A.ARTICLE
            HAVING SUM(A.QTY) <> 0) D
     CROSS JOIN (SELECT CAST(:V_SENDER_ID AS VARCHAR(10)) AS STORE_ID, -1 AS SIGN FROM RDB$DATABASE
                 UNION ALL
                 SELECT CAST(:V_CUST_ID AS VARCHAR(10)), 1 FROM RDB$DATABASE WHERE :V_STORE_CUST = 1) W;
  EXECUTE PROCEDURE SP_APPLY_RES_MOVES(:V_BATCH);

  DELETE FROM ITEMS I
   WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID
     AND NOT EXISTS(SELECT 1 FROM TEMP_ITEMS T
                     WHERE T.ITEM_ORDER_ID = I.ITEM_ORDER_ID AND T.ITEM_ARTICLE = I.ITEM_ARTICLE);

  MERGE INTO ITEMS I
    USING (SELECT T.ITEM_ORDER_ID, T.ITEM_ARTICLE,
                  COALESCE(T.ITEM_QTY, 0) AS ITEM_QTY,
                  COALESCE(T.ITEM_SCORE, 0) AS ITEM_SCORE,
                  COALESCE(T.ITEM_PRICE, 0) AS ITEM_PRICE
             FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID) N
    ON I.ITEM_ORDER_ID = N.ITEM_ORDER_ID AND I.ITEM_ARTICLE = N.ITEM_ARTICLE
  WHEN MATCHED AND (I.ITEM_QTY IS DISTINCT FROM N.ITEM_QTY
                    OR I.ITEM_SCORE IS DISTINCT FROM N.ITEM_SCORE
                    OR I.ITEM_PRICE IS DISTINCT FROM N.ITEM_PRICE) THEN
    UPDATE SET I.ITEM_QTY = N.ITEM_QTY, I.ITEM_SCORE = N.ITEM_SCORE, I.ITEM_PRICE = N.ITEM_PRICE
  WHEN NOT MATCHED THEN
    INSERT (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE)
      VALUES (N.ITEM_ORDER_ID, N.ITEM_ARTICLE, N.ITEM_QTY, N.ITEM_SCORE, N.ITEM_PRICE);

  EXECUTE PROCEDURE SP_UPDATE_ORDER_SUMS(:IP_ORDER_ID);
  UPDATE ORDERS O
     SET O.ORDER_ED_DATE = :IP_CUR_DATE,
         O.ORDER_ED_TIME = :IP_CUR_TIME,
         O.ORDER_OC = :IP_OC
   WHERE O.ORDER_ID = :IP_ORDER_ID;

  DELETE FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID;
END^

SET TERM ; ^
COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (20, '020_save', CURRENT_TIMESTAMP);

COMMIT;

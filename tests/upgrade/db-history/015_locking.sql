/*
  015_locking.sql: stock balances changed by several workstations at once.

  Every procedure that changes balances (RESERVES rows of period 0) works in
  two steps. First it writes the movements it is going to make into the work
  table TEMP_RES_MOVES, under a batch number of its own (SP_NEW_RES_MOVES);
  then SP_APPLY_RES_MOVES creates the balance rows that are missing, locks
  every balance row it will touch, and only then changes them. Rows are created and locked in one order for every procedure, the
  order of the key of RESERVES (period, store, article), so two transactions
  never wait for each other in a circle. A conflict with another workstation
  (a row it is changing, a lock that does not come within the lock timeout)
  therefore arises before any balance has changed, and a balance changes
  only once every row it depends on is held.

  The order procedures of 006_orders.sql and the recalculation of
  008_catalogue.sql are redefined here with the same inputs, outputs and
  results, and SP_CHECK_STOCK compares every current balance with what the
  order history gives.

  The work table and its index are created only when missing, so an upgrade
  that applies this script again leaves them as they are.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

CREATE OR ALTER EXCEPTION E_RESERVE_GONE 'A stock balance row disappeared while it was being locked';
COMMIT;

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

SET TERM ^ ;

/* ------------------------------------------------------------------ */
/* Planning and applying movements                                    */
/* ------------------------------------------------------------------ */

/* A batch number for the next unit of work, new within the transaction. */
CREATE OR ALTER PROCEDURE SP_NEW_RES_MOVES
RETURNS (OP_BATCH INTEGER)
AS
BEGIN
  OP_BATCH = COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', 'RES_MOVES_BATCH') AS INTEGER), 0) + 1;
  RDB$SET_CONTEXT('USER_TRANSACTION', 'RES_MOVES_BATCH', OP_BATCH);
END^

/*
  Applies the movements planned under IP_BATCH and empties that plan. Per
  store and article the quantities are summed; keys whose sum is 0 are left
  alone. In the order of the key: missing rows are created (a row another
  workstation has just created is taken as it is), then every row is locked,
  then changed.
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
    IF (NOT EXISTS(SELECT 1 FROM RESERVES R
                    WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :V_STORE_ID AND R.RES_ARTICLE = :V_ARTICLE)) THEN
    BEGIN
      INSERT INTO RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY)
        VALUES (0, :V_STORE_ID, :V_ARTICLE, 0);
      WHEN GDSCODE unique_key_violation DO
      BEGIN
        /*
          Created and committed meanwhile by another transaction: locked below
          like any other row. A snapshot cannot see it, so the error stands.
        */
        IF (NOT EXISTS(SELECT 1 FROM RESERVES R
                        WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :V_STORE_ID
                          AND R.RES_ARTICLE = :V_ARTICLE)) THEN
          EXCEPTION;
      END
    END
  END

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
      EXCEPTION E_RESERVE_GONE 'The balance of ' || V_STORE_ID || ', article ' || V_ARTICLE || ' disappeared';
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
  Plans the movement of IP_QTY units of an article as an order with this
  sender, buyer and type makes it: from the sender to the buyer (the buyer
  only when it is a store), the other way for a return. A negative quantity
  moves back.
*/
CREATE OR ALTER PROCEDURE SP_PLAN_ORDER_ARTICLE (
  IP_SENDER_ID   VARCHAR(10),
  IP_CUST_ID     VARCHAR(10),
  IP_ORDER_TYPE  INTEGER,
  IP_ARTICLE     INTEGER,
  IP_QTY         INTEGER,
  IP_BATCH       INTEGER)
AS
  DECLARE VARIABLE V_IN INTEGER;
BEGIN
  IF (IP_QTY IS NULL OR IP_QTY = 0) THEN
    EXIT;
  V_IN = IP_QTY;
  IF (IP_ORDER_TYPE = 1) THEN
    V_IN = -IP_QTY;
  INSERT INTO TEMP_RES_MOVES (MOVE_BATCH, MOVE_STORE_ID, MOVE_ARTICLE, MOVE_QTY)
    VALUES (:IP_BATCH, :IP_SENDER_ID, :IP_ARTICLE, -:V_IN);
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID AND C.CUST_TYPE < 1000)) THEN
    INSERT INTO TEMP_RES_MOVES (MOVE_BATCH, MOVE_STORE_ID, MOVE_ARTICLE, MOVE_QTY)
      VALUES (:IP_BATCH, :IP_CUST_ID, :IP_ARTICLE, :V_IN);
END^

/* Plans the movement of all saved lines of an order: IP_SIGN 1 takes them, -1 gives them back. */
CREATE OR ALTER PROCEDURE SP_PLAN_ORDER_LINES (
  IP_ORDER_ID    INTEGER,
  IP_SENDER_ID   VARCHAR(10),
  IP_CUST_ID     VARCHAR(10),
  IP_ORDER_TYPE  INTEGER,
  IP_SIGN        INTEGER,
  IP_BATCH       INTEGER)
AS
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY INTEGER;
BEGIN
  FOR SELECT I.ITEM_ARTICLE, COALESCE(I.ITEM_QTY, 0) * :IP_SIGN
        FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID
        INTO :V_ARTICLE, :V_QTY
  DO
    EXECUTE PROCEDURE SP_PLAN_ORDER_ARTICLE(:IP_SENDER_ID, :IP_CUST_ID, :IP_ORDER_TYPE, :V_ARTICLE, :V_QTY, :IP_BATCH);
END^

/* ------------------------------------------------------------------ */
/* The movement procedures of 006, now each a locked unit              */
/* ------------------------------------------------------------------ */

/* Adds IP_QTY (negative to take) to the current balance of a store, creating its row. */
CREATE OR ALTER PROCEDURE SP_ADD_RESERVE (
  IP_STORE_ID  VARCHAR(10),
  IP_ARTICLE   INTEGER,
  IP_QTY       INTEGER)
AS
  DECLARE VARIABLE V_BATCH INTEGER;
BEGIN
  IF (IP_QTY IS NULL OR IP_QTY = 0) THEN
    EXIT;
  EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
  INSERT INTO TEMP_RES_MOVES (MOVE_BATCH, MOVE_STORE_ID, MOVE_ARTICLE, MOVE_QTY)
    VALUES (:V_BATCH, :IP_STORE_ID, :IP_ARTICLE, :IP_QTY);
  EXECUTE PROCEDURE SP_APPLY_RES_MOVES(:V_BATCH);
END^

/* Moves IP_QTY units of an article as SP_PLAN_ORDER_ARTICLE plans it. */
CREATE OR ALTER PROCEDURE SP_MOVE_ORDER_ARTICLE (
  IP_SENDER_ID   VARCHAR(10),
  IP_CUST_ID     VARCHAR(10),
  IP_ORDER_TYPE  INTEGER,
  IP_ARTICLE     INTEGER,
  IP_QTY         INTEGER)
AS
  DECLARE VARIABLE V_BATCH INTEGER;
BEGIN
  EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
  EXECUTE PROCEDURE SP_PLAN_ORDER_ARTICLE(:IP_SENDER_ID, :IP_CUST_ID, :IP_ORDER_TYPE, :IP_ARTICLE, :IP_QTY, :V_BATCH);
  EXECUTE PROCEDURE SP_APPLY_RES_MOVES(:V_BATCH);
END^

/*
  Moves the stock of all saved lines of an order as if they were placed with
  this sender, buyer and type: IP_SIGN 1 takes them, -1 gives them back.
*/
CREATE OR ALTER PROCEDURE SP_MOVE_ORDER_LINES (
  IP_ORDER_ID    INTEGER,
  IP_SENDER_ID   VARCHAR(10),
  IP_CUST_ID     VARCHAR(10),
  IP_ORDER_TYPE  INTEGER,
  IP_SIGN        INTEGER)
AS
  DECLARE VARIABLE V_BATCH INTEGER;
BEGIN
  EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
  EXECUTE PROCEDURE SP_PLAN_ORDER_LINES(:IP_ORDER_ID, :IP_SENDER_ID, :IP_CUST_ID, :IP_ORDER_TYPE, :IP_SIGN, :V_BATCH);
  EXECUTE PROCEDURE SP_APPLY_RES_MOVES(:V_BATCH);
END^

/* ------------------------------------------------------------------ */
/* Orders                                                             */
/* ------------------------------------------------------------------ */

/*
  Changes the header of an order that has not been sent (IP_SIGN must be 1).
  The stored session is kept: IP_ORDER_SESSION_ID is not written, only
  SP_EDIT_ORDER_SESSION_ID changes it. A new sender, buyer or return status
  moves the stock of the order's lines from the old parties to the new ones
  (both sides locked together before either changes), and a new price
  category re-prices the lines as SP_CHANGE_ORDER_PC does.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_ORDER (
  IP_ORDER_ID          INTEGER,
  IP_ORDER_CUST_ID     VARCHAR(10),
  IP_ORDER_SENDER_ID   VARCHAR(10),
  IP_ORDER_DATE        DATE,
  IP_ORDER_PERIOD      INTEGER,
  IP_ORDER_PC          INTEGER,
  IP_ORDER_TYPE_CP     INTEGER,
  IP_ORDER_AMOUNT_CP   NUMERIC(18,2),
  IP_ORDER_PAYDESK     INTEGER,
  IP_ORDER_TYPE        INTEGER,
  IP_ORDER_REMARK      VARCHAR(500),
  IP_ORDER_SESSION_ID  INTEGER,
  IP_ORDER_CUR_DATE    DATE,
  IP_ORDER_CUR_TIME    TIME,
  IP_ORDER_OC          VARCHAR(6),
  IP_SIGN              INTEGER)
AS
  DECLARE VARIABLE V_CUST_ID VARCHAR(10);
  DECLARE VARIABLE V_SENDER_ID VARCHAR(10);
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_PC INTEGER;
  DECLARE VARIABLE V_BATCH INTEGER;
BEGIN
  IF (IP_SIGN IS DISTINCT FROM 1) THEN
    EXCEPTION E_ORDER_SIGN 'Editing an order takes the direction 1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_ORDER_CUST_ID, 'NULL') || ' does not exist';
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_SENDER_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The sender ' || COALESCE(IP_ORDER_SENDER_ID, 'NULL') || ' does not exist';

  IF (V_CUST_ID IS DISTINCT FROM IP_ORDER_CUST_ID
      OR V_SENDER_ID IS DISTINCT FROM IP_ORDER_SENDER_ID
      OR (V_TYPE IS NOT DISTINCT FROM 1) <> (IP_ORDER_TYPE IS NOT DISTINCT FROM 1)) THEN
  BEGIN
    EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
    EXECUTE PROCEDURE SP_PLAN_ORDER_LINES(:IP_ORDER_ID, :V_SENDER_ID, :V_CUST_ID, :V_TYPE, -1, :V_BATCH);
    EXECUTE PROCEDURE SP_PLAN_ORDER_LINES(:IP_ORDER_ID, :IP_ORDER_SENDER_ID, :IP_ORDER_CUST_ID, :IP_ORDER_TYPE, 1,
                                          :V_BATCH);
    EXECUTE PROCEDURE SP_APPLY_RES_MOVES(:V_BATCH);
  END

  IF (V_PC IS DISTINCT FROM IP_ORDER_PC) THEN
    EXECUTE PROCEDURE SP_CHANGE_ORDER_PC(:IP_ORDER_ID, :IP_ORDER_PC);

  UPDATE ORDERS O
     SET O.ORDER_CUST_ID = :IP_ORDER_CUST_ID,
         O.ORDER_SENDER_ID = :IP_ORDER_SENDER_ID,
         O.ORDER_DATE = :IP_ORDER_DATE,
         O.ORDER_PERIOD = :IP_ORDER_PERIOD,
         O.ORDER_TYPE_CP = :IP_ORDER_TYPE_CP,
         O.ORDER_AMOUNT_CP = :IP_ORDER_AMOUNT_CP,
         O.ORDER_PAYDESK = :IP_ORDER_PAYDESK,
         O.ORDER_TYPE = :IP_ORDER_TYPE,
         O.ORDER_REMARK = :IP_ORDER_REMARK,
         O.ORDER_ED_DATE = :IP_ORDER_CUR_DATE,
         O.ORDER_ED_TIME = :IP_ORDER_CUR_TIME,
         O.ORDER_OC = :IP_ORDER_OC
   WHERE O.ORDER_ID = :IP_ORDER_ID;
END^

/*
  Deletes an order that has not been sent (IP_SIGN must be -1): the stock its
  lines took goes back, then the order goes with its lines and work rows.
*/
CREATE OR ALTER PROCEDURE SP_DELETE_ORDER (
  IP_ORDER_ID  INTEGER,
  IP_SIGN      INTEGER)
AS
  DECLARE VARIABLE V_CUST_ID VARCHAR(10);
  DECLARE VARIABLE V_SENDER_ID VARCHAR(10);
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_PC INTEGER;
BEGIN
  IF (IP_SIGN IS DISTINCT FROM -1) THEN
    EXCEPTION E_ORDER_SIGN 'Deleting an order takes the direction -1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;
  EXECUTE PROCEDURE SP_MOVE_ORDER_LINES(:IP_ORDER_ID, :V_SENDER_ID, :V_CUST_ID, :V_TYPE, :IP_SIGN);
  DELETE FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID;
  /* ITEMS rows follow by their cascading foreign key */
  DELETE FROM ORDERS O WHERE O.ORDER_ID = :IP_ORDER_ID;
END^

/*
  Writes the work rows of an order back as its lines (IP_SIGN must be 1):
  the lines become exactly those rows, a missing quantity, score or price
  counting as 0. The stock moves by the difference between the old lines and
  the new ones, the sums of scores and prices are recomputed, the change is
  stamped, and the order's work rows are emptied. Refused for a sent order.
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
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_DIFF INTEGER;
  DECLARE VARIABLE V_BATCH INTEGER;
BEGIN
  IF (IP_SIGN IS DISTINCT FROM 1) THEN
    EXCEPTION E_ORDER_SIGN 'Saving order lines takes the direction 1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;

  /* new quantity less old quantity, per article */
  EXECUTE PROCEDURE SP_NEW_RES_MOVES RETURNING_VALUES :V_BATCH;
  FOR SELECT D.ARTICLE, SUM(D.QTY)
        FROM (SELECT T.ITEM_ARTICLE AS ARTICLE, COALESCE(T.ITEM_QTY, 0) AS QTY
                FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID
              UNION ALL
              SELECT I.ITEM_ARTICLE, -COALESCE(I.ITEM_QTY, 0)
                FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID) D
       GROUP BY D.ARTICLE
      HAVING SUM(D.QTY) <> 0
        INTO :V_ARTICLE, :V_DIFF
  DO
    EXECUTE PROCEDURE SP_PLAN_ORDER_ARTICLE(:V_SENDER_ID, :V_CUST_ID, :V_TYPE, :V_ARTICLE, :V_DIFF, :V_BATCH);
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

/* ------------------------------------------------------------------ */
/* The balances against the order history                             */
/* ------------------------------------------------------------------ */

/*
  Every current balance (RESERVES period 0) that differs from what the order
  history gives, by the rule the order procedures follow: a line takes its
  quantity from the sender and, when the buyer is a store (CUST_TYPE below
  1000), adds it to the buyer; a return (ORDER_TYPE 1) moves it the other
  way. A missing row or a NULL quantity counts as 0. Rows come in the order
  of store and article. Run it in a snapshot transaction to compare both
  sides as of one moment.
*/
CREATE OR ALTER PROCEDURE SP_CHECK_STOCK
RETURNS (
  OP_PERIOD_ID    INTEGER,
  OP_STORE_ID     VARCHAR(10),
  OP_ARTICLE      INTEGER,
  OP_STORED_QTY   BIGINT,
  OP_HISTORY_QTY  BIGINT)
AS
BEGIN
  OP_PERIOD_ID = 0;
  FOR SELECT K.STORE_ID, K.ARTICLE, SUM(K.STORED), SUM(K.HISTORY)
        FROM (
          SELECT R.RES_STORE_ID AS STORE_ID, R.RES_ARTICLE AS ARTICLE,
                 CAST(COALESCE(R.RES_QTY, 0) AS BIGINT) AS STORED, CAST(0 AS BIGINT) AS HISTORY
            FROM RESERVES R
           WHERE R.RES_PERIOD_ID = 0
          UNION ALL
          SELECT O.ORDER_SENDER_ID, I.ITEM_ARTICLE, 0,
                 IIF(O.ORDER_TYPE = 1, I.ITEM_QTY, -I.ITEM_QTY)
            FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
           WHERE I.ITEM_QTY <> 0
          UNION ALL
          SELECT O.ORDER_CUST_ID, I.ITEM_ARTICLE, 0,
                 IIF(O.ORDER_TYPE = 1, -I.ITEM_QTY, I.ITEM_QTY)
            FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
            JOIN CUSTOMERS C ON C.CUST_ID = O.ORDER_CUST_ID
           WHERE I.ITEM_QTY <> 0 AND C.CUST_TYPE < 1000) K
       GROUP BY K.STORE_ID, K.ARTICLE
      HAVING SUM(K.STORED) <> SUM(K.HISTORY)
       ORDER BY K.STORE_ID, K.ARTICLE
        INTO :OP_STORE_ID, :OP_ARTICLE, :OP_STORED_QTY, :OP_HISTORY_QTY
  DO
    SUSPEND;
END^

/*
  Sets the current balances of every store to what the order history gives
  (the rule of SP_CHECK_STOCK). Balance rows that no order moves any more
  are kept with 0, missing ones are created, and the balances of other
  periods are left alone. Missing rows are created and then every current
  balance is locked, both in the order of the key, before any changes.
*/
CREATE OR ALTER PROCEDURE SP_RECALC_RESERVES
AS
  DECLARE VARIABLE V_STORE_ID VARCHAR(10);
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY INTEGER;
BEGIN
  FOR SELECT N.STORE_ID, N.ARTICLE
        FROM (SELECT O.ORDER_SENDER_ID AS STORE_ID, I.ITEM_ARTICLE AS ARTICLE
                FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
               WHERE I.ITEM_QTY <> 0
              UNION
              SELECT O.ORDER_CUST_ID, I.ITEM_ARTICLE
                FROM ORDERS O JOIN ITEMS I ON I.ITEM_ORDER_ID = O.ORDER_ID
                JOIN CUSTOMERS C ON C.CUST_ID = O.ORDER_CUST_ID
               WHERE I.ITEM_QTY <> 0 AND C.CUST_TYPE < 1000) N
       WHERE NOT EXISTS(SELECT 1 FROM RESERVES R
                         WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = N.STORE_ID AND R.RES_ARTICLE = N.ARTICLE)
       ORDER BY N.STORE_ID, N.ARTICLE
        INTO :V_STORE_ID, :V_ARTICLE
  DO
    INSERT INTO RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY)
      VALUES (0, :V_STORE_ID, :V_ARTICLE, 0);

  FOR SELECT R.RES_QTY FROM RESERVES R
       WHERE R.RES_PERIOD_ID = 0
       ORDER BY R.RES_PERIOD_ID, R.RES_STORE_ID, R.RES_ARTICLE
        WITH LOCK
        INTO :V_QTY
  DO
    V_QTY = NULL;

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
  VALUES (15, '015_locking', CURRENT_TIMESTAMP);

COMMIT;

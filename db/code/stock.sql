/*
  stock.sql: stock balances (RESERVES rows of period 0, the current balance
  of a store) changed by several workstations at once.

  The lines of an order take their quantity from the sender and, when the
  buyer is a store (CUST_TYPE below 1000), add it to the buyer. A return
  (ORDER_TYPE 1) moves the quantity the other way. Saving lines moves only the
  difference between the saved lines and the new ones, deleting an order
  gives its stock back, and changing the sender, the buyer or the return
  status of an order moves the stock of its lines from the old parties to the
  new ones. Missing balance rows are created, and a balance may go below 0.

  Every procedure that changes balances works in two steps. First it writes
  the movements it is going to make into the work table TEMP_RES_MOVES, under
  a batch number of its own (SP_NEW_RES_MOVES); then SP_APPLY_RES_MOVES
  creates the balance rows that are missing, locks every balance row it will
  touch, and only then changes them. Rows are created and locked in one order
  for every procedure, the order of the key of RESERVES (period, store,
  article), so two transactions never wait for each other in a circle. A
  conflict with another workstation (a row it is changing, a lock that does
  not come within the lock timeout) therefore arises before any balance has
  changed, and a balance changes only once every row it depends on is held.

  SP_CHECK_STOCK compares every current balance with what the order history
  gives; SP_RECALC_RESERVES makes them agree.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_RESERVE_GONE 'A stock balance row disappeared while it was being locked'^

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
/* Movements of orders, each a locked unit                            */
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

/*
  Quantity of an article that a store has for an order: its balance in the
  period, plus, for the current balance (period 0), what the saved lines of
  this order already took of the article from the store (as sender, or as
  the buyer of a return), less what they gave it. IP_ORDER_ID 0 or unknown
  gives the plain balance, and a store without a balance row has 0.
*/
CREATE OR ALTER PROCEDURE SP_GET_CUR_BALANCE (
  IP_PERIOD_ID  INTEGER,
  IP_STORE_ID   VARCHAR(10),
  IP_ORDER_ID   INTEGER,
  IP_ARTICLE    INTEGER)
RETURNS (OP_QTY INTEGER)
AS
  DECLARE VARIABLE V_CUST_ID VARCHAR(10);
  DECLARE VARIABLE V_SENDER_ID VARCHAR(10);
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_QTY INTEGER;
BEGIN
  OP_QTY = COALESCE((SELECT R.RES_QTY FROM RESERVES R
                      WHERE R.RES_PERIOD_ID = :IP_PERIOD_ID AND R.RES_STORE_ID = :IP_STORE_ID
                        AND R.RES_ARTICLE = :IP_ARTICLE), 0);
  IF (IP_PERIOD_ID IS DISTINCT FROM 0) THEN
    EXIT;
  SELECT O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_TYPE FROM ORDERS O WHERE O.ORDER_ID = :IP_ORDER_ID
    INTO :V_CUST_ID, :V_SENDER_ID, :V_TYPE;
  IF (ROW_COUNT = 0) THEN
    EXIT;
  SELECT COALESCE(SUM(COALESCE(I.ITEM_QTY, 0)), 0) FROM ITEMS I
   WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID AND I.ITEM_ARTICLE = :IP_ARTICLE
    INTO :V_QTY;
  /* V_QTY is now what the order moves from its sender to its buyer */
  IF (V_TYPE = 1) THEN
    V_QTY = -V_QTY;
  IF (V_SENDER_ID = IP_STORE_ID) THEN
    OP_QTY = OP_QTY + V_QTY;
  IF (V_CUST_ID = IP_STORE_ID
      AND EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :V_CUST_ID AND C.CUST_TYPE < 1000)) THEN
    OP_QTY = OP_QTY - V_QTY;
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

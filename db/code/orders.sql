/*
  orders.sql: orders and their lines.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  Sessions. An order whose ORDER_SESSION_ID is above 0 has been sent in a
  month report: its header and lines cannot be changed and it cannot be
  deleted until SP_EDIT_ORDER_SESSION_ID sets the session back to 0. The check
  is made here on the stored row, which is locked for the rest of the
  transaction, so a stale copy on a workstation cannot unlock an order.

  Lines are edited in the work table TEMP_ITEMS, private to each connection
  and emptied at every commit: SP_PREPARE_ITEMS copies an order's lines into
  it, SP_SAVE_ORDER writes it back, all in one transaction. The stock the
  lines move is planned and applied by the procedures of stock.sql.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_ORDER_NOT_FOUND 'The order does not exist'^
CREATE OR ALTER EXCEPTION E_ORDER_SENT 'The order has been sent in a report and cannot be changed'^
CREATE OR ALTER EXCEPTION E_ORDER_SIGN 'The stock direction does not fit the operation'^
CREATE OR ALTER EXCEPTION E_ORDER_SESSION 'A session number may not be negative'^

/*
  Sum of an order after its price correction:
    type 0 - the sum of prices;
    type 1 - the coefficient k = max(amount, 1) applied line by line: every unit price times k,
             rounded half up to whole units when k > 1 (to kopecks otherwise), times the quantity;
             the same figures as the order's lines show;
    type 2 - the sum less the amount;
    type 3 - the sum plus the amount;
    other  - the sum of prices.
  NULL for an order that does not exist.
*/
CREATE OR ALTER FUNCTION FN_CALC_ORDER_SUM_CP (P_ORDER_ID INTEGER)
RETURNS NUMERIC(18,2)
AS
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_AMOUNT NUMERIC(18,2);
  DECLARE VARIABLE V_SUM NUMERIC(18,2);
  DECLARE VARIABLE V_K NUMERIC(18,2);
  DECLARE VARIABLE V_N INTEGER;
BEGIN
  SELECT O.ORDER_TYPE_CP, COALESCE(O.ORDER_AMOUNT_CP, 0), COALESCE(O.ORDER_SUM_PRICES, 0)
    FROM ORDERS O WHERE O.ORDER_ID = :P_ORDER_ID
    INTO :V_TYPE, :V_AMOUNT, :V_SUM;
  IF (ROW_COUNT = 0) THEN
    RETURN NULL;
  IF (V_TYPE = 1) THEN
  BEGIN
    V_K = V_AMOUNT;
    IF (V_K < 1) THEN
      V_K = 1;
    V_N = 100;
    IF (V_K > 1) THEN
      V_N = 1;
    SELECT COALESCE(SUM(I.ITEM_QTY * (CAST(FLOOR(I.ITEM_PRICE * :V_K * :V_N + 0.5) AS NUMERIC(18,2)) / :V_N)), 0)
      FROM ITEMS I WHERE I.ITEM_ORDER_ID = :P_ORDER_ID
      INTO :V_SUM;
    RETURN V_SUM;
  END
  IF (V_TYPE = 2) THEN
    RETURN V_SUM - V_AMOUNT;
  IF (V_TYPE = 3) THEN
    RETURN V_SUM + V_AMOUNT;
  RETURN V_SUM;
END^

CREATE OR ALTER PROCEDURE SP_CALC_ORDER_SUM_CP (IP_ORDER_ID INTEGER)
RETURNS (OP_SUM_CP NUMERIC(18,2))
AS
BEGIN
  OP_SUM_CP = FN_CALC_ORDER_SUM_CP(:IP_ORDER_ID);
END^

/*
  Locks the row of an order that may still be changed and gives its parties
  and type. Refuses an unknown order and one with a session above 0.
*/
CREATE OR ALTER PROCEDURE SP_LOCK_ORDER (IP_ORDER_ID INTEGER)
RETURNS (
  OP_CUST_ID     VARCHAR(10),
  OP_SENDER_ID   VARCHAR(10),
  OP_ORDER_TYPE  INTEGER,
  OP_ORDER_PC    INTEGER)
AS
  DECLARE VARIABLE V_SESSION INTEGER;
BEGIN
  SELECT O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_TYPE, O.ORDER_PC, COALESCE(O.ORDER_SESSION_ID, 0)
    FROM ORDERS O WHERE O.ORDER_ID = :IP_ORDER_ID
    WITH LOCK
    INTO :OP_CUST_ID, :OP_SENDER_ID, :OP_ORDER_TYPE, :OP_ORDER_PC, :V_SESSION;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ORDER_NOT_FOUND 'The order ' || COALESCE(IP_ORDER_ID, 'NULL') || ' does not exist';
  IF (V_SESSION > 0) THEN
    EXCEPTION E_ORDER_SENT 'The order ' || IP_ORDER_ID || ' has the session ' || V_SESSION || ' and cannot be changed';
END^

/* Recomputes the sums of scores and of prices of an order from its lines. */
CREATE OR ALTER PROCEDURE SP_UPDATE_ORDER_SUMS (IP_ORDER_ID INTEGER)
AS
BEGIN
  UPDATE ORDERS O
     SET O.ORDER_SUM_SCORES = (SELECT COALESCE(SUM(COALESCE(I.ITEM_SCORE, 0) * COALESCE(I.ITEM_QTY, 0)), 0)
                                 FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID),
         O.ORDER_SUM_PRICES = (SELECT COALESCE(SUM(COALESCE(I.ITEM_PRICE, 0) * COALESCE(I.ITEM_QTY, 0)), 0)
                                 FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID)
   WHERE O.ORDER_ID = :IP_ORDER_ID;
END^

/* ------------------------------------------------------------------ */
/* Orders                                                             */
/* ------------------------------------------------------------------ */

/*
  A new order without lines, numbered from GEN_ORDERS_ID. A new order always
  has the session 0, whatever IP_ORDER_SESSION_ID says. Without a price
  category it takes the one a new order is proposed: the sender's sale
  category for a distributor, the buyer's own supply category for a store.
  Creation and last change are stamped with the date, time and operator code
  given.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_ORDER (
  IP_ORDER_CUST_ID     VARCHAR(10),
  IP_ORDER_SENDER_ID   VARCHAR(10),
  IP_ORDER_DATE        DATE,
  IP_ORDER_PERIOD      INTEGER,
  IP_ORDER_PC          INTEGER,
  IP_ORDER_TYPE_CP     INTEGER,
  IP_ORDER_AMOUNT_CP   NUMERIC(18,2),
  IP_ORDER_PAYDESK     INTEGER,
  IP_ORDER_TYPE        INTEGER,
  IP_ORDER_SESSION_ID  INTEGER,
  IP_ORDER_REMARK      VARCHAR(500),
  IP_ORDER_CUR_DATE    DATE,
  IP_ORDER_CUR_TIME    TIME,
  IP_ORDER_OC          VARCHAR(6))
RETURNS (OP_ORDER_ID INTEGER)
AS
  DECLARE VARIABLE V_PC INTEGER;
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_ORDER_CUST_ID, 'NULL') || ' does not exist';
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_SENDER_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The sender ' || COALESCE(IP_ORDER_SENDER_ID, 'NULL') || ' does not exist';
  V_PC = IP_ORDER_PC;
  IF (V_PC IS NULL) THEN
  BEGIN
    IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_CUST_ID AND C.CUST_TYPE >= 1000)) THEN
      SELECT S.STORE_SALE_PC FROM STORES S WHERE S.STORE_ID = :IP_ORDER_SENDER_ID INTO :V_PC;
    ELSE
      SELECT S.STORE_SUPLLY_PC FROM STORES S WHERE S.STORE_ID = :IP_ORDER_CUST_ID INTO :V_PC;
  END
  IF (NOT EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = :V_PC)) THEN
    EXCEPTION E_PC_NOT_FOUND 'The price category ' || COALESCE(V_PC, 'NULL') || ' does not exist';
  OP_ORDER_ID = NEXT VALUE FOR GEN_ORDERS_ID;
  INSERT INTO ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC,
                      ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES,
                      ORDER_TYPE, ORDER_REMARK, ORDER_SESSION_ID,
                      ORDER_CR_DATE, ORDER_CR_TIME, ORDER_CR_OC, ORDER_ED_DATE, ORDER_ED_TIME, ORDER_OC)
    VALUES (:OP_ORDER_ID, :IP_ORDER_CUST_ID, :IP_ORDER_SENDER_ID, :IP_ORDER_DATE, :IP_ORDER_PERIOD, :V_PC,
            :IP_ORDER_TYPE_CP, :IP_ORDER_AMOUNT_CP, :IP_ORDER_PAYDESK, 0, 0,
            :IP_ORDER_TYPE, :IP_ORDER_REMARK, 0,
            :IP_ORDER_CUR_DATE, :IP_ORDER_CUR_TIME, :IP_ORDER_OC,
            :IP_ORDER_CUR_DATE, :IP_ORDER_CUR_TIME, :IP_ORDER_OC);
END^

/*
  Puts an order in another price category: every line takes the price of
  its article in that category (0 where the category has none), and the sums
  follow. Refused for a sent order and for an unknown category.
*/
CREATE OR ALTER PROCEDURE SP_CHANGE_ORDER_PC (
  IP_ORDER_ID  INTEGER,
  IP_ORDER_PC  INTEGER)
AS
  DECLARE VARIABLE V_CUST_ID VARCHAR(10);
  DECLARE VARIABLE V_SENDER_ID VARCHAR(10);
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_PC INTEGER;
BEGIN
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;
  IF (NOT EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_ORDER_PC)) THEN
    EXCEPTION E_PC_NOT_FOUND 'The price category ' || COALESCE(IP_ORDER_PC, 'NULL') || ' does not exist';
  UPDATE ITEMS I
     SET I.ITEM_PRICE = COALESCE((SELECT P.PR_PRICE FROM PRICES P
                                   WHERE P.PR_ARTICLE = I.ITEM_ARTICLE AND P.PR_CATEGORY = :IP_ORDER_PC), 0)
   WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID;
  UPDATE ORDERS O SET O.ORDER_PC = :IP_ORDER_PC WHERE O.ORDER_ID = :IP_ORDER_ID;
  EXECUTE PROCEDURE SP_UPDATE_ORDER_SUMS(:IP_ORDER_ID);
END^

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
  Sets the session of an order, sent or not (0 unlocks it), and stamps the
  change. A negative session is refused.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_ORDER_SESSION_ID (
  IP_ORDER_ID          INTEGER,
  IP_ORDER_SESSION_ID  INTEGER,
  IP_ORDER_CUR_DATE    DATE,
  IP_ORDER_CUR_TIME    TIME,
  IP_ORDER_OC          VARCHAR(6))
AS
BEGIN
  IF (IP_ORDER_SESSION_ID IS NULL OR IP_ORDER_SESSION_ID < 0) THEN
    EXCEPTION E_ORDER_SESSION;
  UPDATE ORDERS O
     SET O.ORDER_SESSION_ID = :IP_ORDER_SESSION_ID,
         O.ORDER_ED_DATE = :IP_ORDER_CUR_DATE,
         O.ORDER_ED_TIME = :IP_ORDER_CUR_TIME,
         O.ORDER_OC = :IP_ORDER_OC
   WHERE O.ORDER_ID = :IP_ORDER_ID;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ORDER_NOT_FOUND 'The order ' || COALESCE(IP_ORDER_ID, 'NULL') || ' does not exist';
END^

/* Buyer, sender and period of an order. NULLs for an unknown order. */
CREATE OR ALTER PROCEDURE SP_GET_ORDER_CUST_SENDER_PERIOD (IP_ORDER_ID INTEGER)
RETURNS (
  OP_CUST_ID    VARCHAR(10),
  OP_SENDER_ID  VARCHAR(10),
  OP_PERIOD     INTEGER)
AS
BEGIN
  OP_CUST_ID = NULL;
  OP_SENDER_ID = NULL;
  OP_PERIOD = NULL;
  SELECT O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_PERIOD FROM ORDERS O WHERE O.ORDER_ID = :IP_ORDER_ID
    INTO :OP_CUST_ID, :OP_SENDER_ID, :OP_PERIOD;
END^

/*
  A session number for the month report, above 0 and above every session
  already stored in an order.
*/
CREATE OR ALTER PROCEDURE SP_GET_NEW_SESSION_ID
RETURNS (OP_SESSION_ID INTEGER)
AS
  DECLARE VARIABLE V_MAX INTEGER;
BEGIN
  SELECT COALESCE(MAX(O.ORDER_SESSION_ID), 0) FROM ORDERS O INTO :V_MAX;
  OP_SESSION_ID = GEN_ID(GEN_SESSION_ID, 1);
  IF (OP_SESSION_ID <= V_MAX) THEN
    OP_SESSION_ID = GEN_ID(GEN_SESSION_ID, V_MAX - OP_SESSION_ID + 1);
END^

/*
  A temporary table cannot refer to GOODS by a foreign key, so the trigger
  refuses a line whose article is not in the catalogue when it is posted.
*/
CREATE OR ALTER TRIGGER TBIU_TEMP_ITEMS FOR TEMP_ITEMS ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM GOODS G WHERE G.GOOD_ARTICLE = NEW.ITEM_ARTICLE)) THEN
    EXCEPTION E_GOOD_NOT_FOUND 'The article ' || COALESCE(NEW.ITEM_ARTICLE, 'NULL') || ' does not exist';
END^

/* ------------------------------------------------------------------ */
/* Order lines                                                        */
/* ------------------------------------------------------------------ */

/* Empties the work rows of an order. */
CREATE OR ALTER PROCEDURE SP_CLEAR_TEMP_ITEMS (IP_ORDER_ID INTEGER)
AS
BEGIN
  DELETE FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID;
END^

/* The work rows of an order become a copy of its saved lines. */
CREATE OR ALTER PROCEDURE SP_PREPARE_ITEMS (IP_ORDER_ID INTEGER)
AS
BEGIN
  DELETE FROM TEMP_ITEMS T WHERE T.ITEM_ORDER_ID = :IP_ORDER_ID;
  INSERT INTO TEMP_ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE)
    SELECT I.ITEM_ORDER_ID, I.ITEM_ARTICLE, I.ITEM_QTY, I.ITEM_SCORE, I.ITEM_PRICE
      FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID;
END^

/*
  Adds one work row to an order. A score or price left NULL is taken from
  the catalogue: the product's score, and its price in the order's category
  (0 where the category has none). A second row of the same article adds its
  quantity to the first and keeps the first one's score and price. An
  unknown order or article is refused. IP_IS_SUPLLY is the flag the month
  report import passes: the line is the same for a supplier and for a store.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_TEMP_ITEMS (
  IP_ITEM_ORDER_ID  INTEGER,
  IP_ITEM_ARTICLE   INTEGER,
  IP_ITEM_QTY       INTEGER,
  IP_IS_SUPLLY      INTEGER,
  IP_ITEM_SCORE     NUMERIC(18,2),
  IP_ITEM_PRICE     NUMERIC(18,2))
AS
  DECLARE VARIABLE V_PC INTEGER;
  DECLARE VARIABLE V_SCORE NUMERIC(18,2);
  DECLARE VARIABLE V_PRICE NUMERIC(18,2);
BEGIN
  SELECT O.ORDER_PC FROM ORDERS O WHERE O.ORDER_ID = :IP_ITEM_ORDER_ID INTO :V_PC;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ORDER_NOT_FOUND 'The order ' || COALESCE(IP_ITEM_ORDER_ID, 'NULL') || ' does not exist';
  SELECT COALESCE(G.GOOD_SCORE, 0) FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_ITEM_ARTICLE INTO :V_SCORE;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_GOOD_NOT_FOUND 'The article ' || COALESCE(IP_ITEM_ARTICLE, 'NULL') || ' does not exist';
  IF (IP_ITEM_SCORE IS NOT NULL) THEN
    V_SCORE = IP_ITEM_SCORE;
  V_PRICE = IP_ITEM_PRICE;
  IF (V_PRICE IS NULL) THEN
    V_PRICE = COALESCE((SELECT P.PR_PRICE FROM PRICES P
                         WHERE P.PR_ARTICLE = :IP_ITEM_ARTICLE AND P.PR_CATEGORY = :V_PC), 0);

  UPDATE TEMP_ITEMS T
     SET T.ITEM_QTY = COALESCE(T.ITEM_QTY, 0) + COALESCE(:IP_ITEM_QTY, 0)
   WHERE T.ITEM_ORDER_ID = :IP_ITEM_ORDER_ID AND T.ITEM_ARTICLE = :IP_ITEM_ARTICLE;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO TEMP_ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE)
      VALUES (:IP_ITEM_ORDER_ID, :IP_ITEM_ARTICLE, COALESCE(:IP_ITEM_QTY, 0), :V_SCORE, :V_PRICE);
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

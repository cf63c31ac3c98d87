/*
  006_orders.sql: procedures of series and goods, of orders and their lines,
  and the stock movements that orders cause.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  Stock. RESERVES rows of period 0 are the current balance of a store. The
  lines of an order take their quantity from the sender and, when the buyer
  is a store (CUST_TYPE below 1000), add it to the buyer. A return (ORDER_TYPE
  1) moves the quantity the other way. Saving lines moves only the difference
  between the saved lines and the new ones, deleting an order gives its stock
  back, and changing the sender, the buyer or the return status of an order
  moves the stock of its lines from the old parties to the new ones. Missing
  balance rows are created, and a balance may go below 0.

  Sessions. An order whose ORDER_SESSION_ID is above 0 has been sent in a
  month report: its header and lines cannot be changed and it cannot be
  deleted until SP_EDIT_ORDER_SESSION_ID sets the session back to 0. The check
  is made here on the stored row, which is locked for the rest of the
  transaction, so a stale copy on a workstation cannot unlock an order.

  Lines are edited in the work table TEMP_ITEMS, private to each connection
  and emptied at every commit: SP_PREPARE_ITEMS copies an order's lines into
  it, SP_SAVE_ORDER writes it back, all in one transaction.

  The work table and the session generator are created only when missing, so
  an upgrade that applies this script again leaves them as they are.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

CREATE OR ALTER EXCEPTION E_SERIE_ID_EMPTY 'The series number may not be empty or 0';
CREATE OR ALTER EXCEPTION E_SERIE_EXISTS 'The series already exists';
CREATE OR ALTER EXCEPTION E_SERIE_NOT_FOUND 'The series does not exist';
CREATE OR ALTER EXCEPTION E_SERIE_REFERENCED 'The series still has goods and cannot be deleted';
CREATE OR ALTER EXCEPTION E_GOOD_ARTICLE_EMPTY 'The article may not be empty or 0';
CREATE OR ALTER EXCEPTION E_GOOD_EXISTS 'The article already exists';
CREATE OR ALTER EXCEPTION E_GOOD_NOT_FOUND 'The article does not exist';
CREATE OR ALTER EXCEPTION E_GOOD_REFERENCED 'The article is still in use and cannot be deleted';
CREATE OR ALTER EXCEPTION E_ORDER_NOT_FOUND 'The order does not exist';
CREATE OR ALTER EXCEPTION E_ORDER_SENT 'The order has been sent in a report and cannot be changed';
CREATE OR ALTER EXCEPTION E_ORDER_SIGN 'The stock direction does not fit the operation';
CREATE OR ALTER EXCEPTION E_ORDER_SESSION 'A session number may not be negative';
COMMIT;

/* ------------------------------------------------------------------ */
/* The lines work table and the session generator                     */
/* ------------------------------------------------------------------ */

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

SET TERM ^ ;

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
/* Series                                                             */
/* ------------------------------------------------------------------ */

/* OP_EXISTS is the stored series number, or NULL. */
CREATE OR ALTER PROCEDURE SP_EXISTS_SERIE (IP_SERIE_ID INTEGER)
RETURNS (OP_EXISTS INTEGER)
AS
BEGIN
  OP_EXISTS = NULL;
  SELECT S.SERIE_ID FROM SERIES S WHERE S.SERIE_ID = :IP_SERIE_ID INTO :OP_EXISTS;
END^

/* A new series under the number given. 0, NULL and a number that exists are refused. */
CREATE OR ALTER PROCEDURE SP_INSERT_SERIE (
  IP_SERIE_ID                INTEGER,
  IP_SERIE_NAME              VARCHAR(150),
  IP_SERIE_REPORT_TYPE       INTEGER,
  IP_SERIE_TYPE              INTEGER,
  IP_SERIE_FONT_COLOR        INTEGER,
  IP_SERIE_BACKGROUND_COLOR  INTEGER,
  IP_SERIE_REMARK            VARCHAR(500))
AS
BEGIN
  IF (IP_SERIE_ID IS NULL OR IP_SERIE_ID = 0) THEN
    EXCEPTION E_SERIE_ID_EMPTY;
  IF (EXISTS(SELECT 1 FROM SERIES S WHERE S.SERIE_ID = :IP_SERIE_ID)) THEN
    EXCEPTION E_SERIE_EXISTS 'The series ' || IP_SERIE_ID || ' already exists';
  INSERT INTO SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE,
                      SERIE_FONT_COLOR, SERIE_BACKGROUND_COLOR, SERIE_REMARK)
    VALUES (:IP_SERIE_ID, :IP_SERIE_NAME, :IP_SERIE_REPORT_TYPE, :IP_SERIE_TYPE,
            :IP_SERIE_FONT_COLOR, :IP_SERIE_BACKGROUND_COLOR, :IP_SERIE_REMARK);
END^

/* Everything but the number of an existing series. */
CREATE OR ALTER PROCEDURE SP_EDIT_SERIE (
  IP_SERIE_ID                INTEGER,
  IP_SERIE_NAME              VARCHAR(150),
  IP_SERIE_REPORT_TYPE       INTEGER,
  IP_SERIE_TYPE              INTEGER,
  IP_SERIE_FONT_COLOR        INTEGER,
  IP_SERIE_BACKGROUND_COLOR  INTEGER,
  IP_SERIE_REMARK            VARCHAR(500))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM SERIES S WHERE S.SERIE_ID = :IP_SERIE_ID)) THEN
    EXCEPTION E_SERIE_NOT_FOUND 'The series ' || COALESCE(IP_SERIE_ID, 'NULL') || ' does not exist';
  UPDATE SERIES S
     SET S.SERIE_NAME = :IP_SERIE_NAME,
         S.SERIE_REPORT_TYPE = :IP_SERIE_REPORT_TYPE,
         S.SERIE_TYPE = :IP_SERIE_TYPE,
         S.SERIE_FONT_COLOR = :IP_SERIE_FONT_COLOR,
         S.SERIE_BACKGROUND_COLOR = :IP_SERIE_BACKGROUND_COLOR,
         S.SERIE_REMARK = :IP_SERIE_REMARK
   WHERE S.SERIE_ID = :IP_SERIE_ID;
END^

/* Deletes a series. Refused while goods belong to it. */
CREATE OR ALTER PROCEDURE SP_DELETE_SERIE (IP_SERIE_ID INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM SERIES S WHERE S.SERIE_ID = :IP_SERIE_ID)) THEN
    EXCEPTION E_SERIE_NOT_FOUND 'The series ' || COALESCE(IP_SERIE_ID, 'NULL') || ' does not exist';
  IF (EXISTS(SELECT 1 FROM GOODS G WHERE G.GOOD_SERIE_ID = :IP_SERIE_ID)) THEN
    EXCEPTION E_SERIE_REFERENCED 'The series ' || IP_SERIE_ID || ' still has goods';
  DELETE FROM SERIES S WHERE S.SERIE_ID = :IP_SERIE_ID;
END^

/* ------------------------------------------------------------------ */
/* Goods                                                              */
/* ------------------------------------------------------------------ */

/* OP_EXISTS is the stored article, or NULL. */
CREATE OR ALTER PROCEDURE SP_EXISTS_GOOD (IP_ARTICLE INTEGER)
RETURNS (OP_EXISTS INTEGER)
AS
BEGIN
  OP_EXISTS = NULL;
  SELECT G.GOOD_ARTICLE FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_ARTICLE INTO :OP_EXISTS;
END^

/*
  A new product under the article given, with the supply and sale prices
  given. 0, NULL, an article that exists and an unknown series are refused.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_GOOD (
  IP_GOOD_ARTICLE       INTEGER,
  IP_GOOD_NAME          VARCHAR(150),
  IP_GOOD_SCORE         NUMERIC(18,2),
  IP_GOOD_SUPLLY_PRICE  NUMERIC(18,2),
  IP_GOOD_PRICE         NUMERIC(18,2),
  IP_GOOD_SERIE_ID      INTEGER,
  IP_GOOD_TYPE          INTEGER)
AS
BEGIN
  IF (IP_GOOD_ARTICLE IS NULL OR IP_GOOD_ARTICLE = 0) THEN
    EXCEPTION E_GOOD_ARTICLE_EMPTY;
  IF (EXISTS(SELECT 1 FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_GOOD_ARTICLE)) THEN
    EXCEPTION E_GOOD_EXISTS 'The article ' || IP_GOOD_ARTICLE || ' already exists';
  IF (NOT EXISTS(SELECT 1 FROM SERIES S WHERE S.SERIE_ID = :IP_GOOD_SERIE_ID)) THEN
    EXCEPTION E_SERIE_NOT_FOUND 'The series ' || COALESCE(IP_GOOD_SERIE_ID, 'NULL') || ' does not exist';
  INSERT INTO GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE,
                     GOOD_SERIE_ID, GOOD_TYPE)
    VALUES (:IP_GOOD_ARTICLE, :IP_GOOD_NAME, :IP_GOOD_SCORE, :IP_GOOD_SUPLLY_PRICE, :IP_GOOD_PRICE,
            :IP_GOOD_SERIE_ID, :IP_GOOD_TYPE);
END^

/*
  Name, score, series and status of an existing product. The supply and sale
  prices are kept as stored: the product dialog has no fields for them and
  passes 0, and the sale price recalculation maintains them.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_GOOD (
  IP_GOOD_ARTICLE       INTEGER,
  IP_GOOD_NAME          VARCHAR(150),
  IP_GOOD_SCORE         NUMERIC(18,2),
  IP_GOOD_SUPLLY_PRICE  NUMERIC(18,2),
  IP_GOOD_PRICE         NUMERIC(18,2),
  IP_GOOD_SERIE_ID      INTEGER,
  IP_GOOD_TYPE          INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_GOOD_ARTICLE)) THEN
    EXCEPTION E_GOOD_NOT_FOUND 'The article ' || COALESCE(IP_GOOD_ARTICLE, 'NULL') || ' does not exist';
  IF (NOT EXISTS(SELECT 1 FROM SERIES S WHERE S.SERIE_ID = :IP_GOOD_SERIE_ID)) THEN
    EXCEPTION E_SERIE_NOT_FOUND 'The series ' || COALESCE(IP_GOOD_SERIE_ID, 'NULL') || ' does not exist';
  UPDATE GOODS G
     SET G.GOOD_NAME = :IP_GOOD_NAME,
         G.GOOD_SCORE = :IP_GOOD_SCORE,
         G.GOOD_SERIE_ID = :IP_GOOD_SERIE_ID,
         G.GOOD_TYPE = :IP_GOOD_TYPE
   WHERE G.GOOD_ARTICLE = :IP_GOOD_ARTICLE;
END^

/* Deletes every price of an article, in all categories. */
CREATE OR ALTER PROCEDURE SP_DELETE_ALL_PRICE (IP_PR_ARTICLE INTEGER)
AS
BEGIN
  DELETE FROM PRICES P WHERE P.PR_ARTICLE = :IP_PR_ARTICLE;
END^

/*
  Deletes a product. Refused while order lines or stock balances name the
  article. Its prices go with it.
*/
CREATE OR ALTER PROCEDURE SP_DELETE_GOOD (IP_GOOD_ARTICLE INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_GOOD_ARTICLE)) THEN
    EXCEPTION E_GOOD_NOT_FOUND 'The article ' || COALESCE(IP_GOOD_ARTICLE, 'NULL') || ' does not exist';
  IF (EXISTS(SELECT 1 FROM ITEMS I WHERE I.ITEM_ARTICLE = :IP_GOOD_ARTICLE)) THEN
    EXCEPTION E_GOOD_REFERENCED 'The article ' || IP_GOOD_ARTICLE || ' is in order lines';
  IF (EXISTS(SELECT 1 FROM RESERVES R WHERE R.RES_ARTICLE = :IP_GOOD_ARTICLE)) THEN
    EXCEPTION E_GOOD_REFERENCED 'The article ' || IP_GOOD_ARTICLE || ' has stock balances';
  /* PRICES rows of the article follow by their cascading foreign key */
  DELETE FROM GOODS G WHERE G.GOOD_ARTICLE = :IP_GOOD_ARTICLE;
END^

/* ------------------------------------------------------------------ */
/* Stock movements of orders                                          */
/* ------------------------------------------------------------------ */

/* Adds IP_QTY (negative to take) to the current balance of a store, creating its row. */
CREATE OR ALTER PROCEDURE SP_ADD_RESERVE (
  IP_STORE_ID  VARCHAR(10),
  IP_ARTICLE   INTEGER,
  IP_QTY       INTEGER)
AS
BEGIN
  IF (IP_QTY IS NULL OR IP_QTY = 0) THEN
    EXIT;
  UPDATE RESERVES R
     SET R.RES_QTY = COALESCE(R.RES_QTY, 0) + :IP_QTY
   WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :IP_STORE_ID AND R.RES_ARTICLE = :IP_ARTICLE;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY)
      VALUES (0, :IP_STORE_ID, :IP_ARTICLE, :IP_QTY);
END^

/*
  Moves IP_QTY units of an article as an order with this sender, buyer and
  type does: from the sender to the buyer (the buyer only when it is a store),
  the other way for a return. A negative quantity moves back.
*/
CREATE OR ALTER PROCEDURE SP_MOVE_ORDER_ARTICLE (
  IP_SENDER_ID   VARCHAR(10),
  IP_CUST_ID     VARCHAR(10),
  IP_ORDER_TYPE  INTEGER,
  IP_ARTICLE     INTEGER,
  IP_QTY         INTEGER)
AS
  DECLARE VARIABLE V_IN INTEGER;
  DECLARE VARIABLE V_OUT INTEGER;
BEGIN
  IF (IP_QTY IS NULL OR IP_QTY = 0) THEN
    EXIT;
  V_IN = IP_QTY;
  IF (IP_ORDER_TYPE = 1) THEN
    V_IN = -IP_QTY;
  V_OUT = -V_IN;
  EXECUTE PROCEDURE SP_ADD_RESERVE(:IP_SENDER_ID, :IP_ARTICLE, :V_OUT);
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID AND C.CUST_TYPE < 1000)) THEN
    EXECUTE PROCEDURE SP_ADD_RESERVE(:IP_CUST_ID, :IP_ARTICLE, :V_IN);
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
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY INTEGER;
BEGIN
  FOR SELECT I.ITEM_ARTICLE, COALESCE(I.ITEM_QTY, 0) * :IP_SIGN
        FROM ITEMS I WHERE I.ITEM_ORDER_ID = :IP_ORDER_ID
        INTO :V_ARTICLE, :V_QTY
  DO
    EXECUTE PROCEDURE SP_MOVE_ORDER_ARTICLE(:IP_SENDER_ID, :IP_CUST_ID, :IP_ORDER_TYPE, :V_ARTICLE, :V_QTY);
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
  moves the stock of the order's lines from the old parties to the new ones,
  and a new price category re-prices the lines as SP_CHANGE_ORDER_PC does.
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
  DECLARE VARIABLE V_MOVE SMALLINT;
BEGIN
  IF (IP_SIGN IS DISTINCT FROM 1) THEN
    EXCEPTION E_ORDER_SIGN 'Editing an order takes the direction 1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_ORDER_CUST_ID, 'NULL') || ' does not exist';
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_ORDER_SENDER_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The sender ' || COALESCE(IP_ORDER_SENDER_ID, 'NULL') || ' does not exist';

  V_MOVE = 0;
  IF (V_CUST_ID IS DISTINCT FROM IP_ORDER_CUST_ID
      OR V_SENDER_ID IS DISTINCT FROM IP_ORDER_SENDER_ID
      OR (V_TYPE IS NOT DISTINCT FROM 1) <> (IP_ORDER_TYPE IS NOT DISTINCT FROM 1)) THEN
    V_MOVE = 1;
  IF (V_MOVE = 1) THEN
    EXECUTE PROCEDURE SP_MOVE_ORDER_LINES(:IP_ORDER_ID, :V_SENDER_ID, :V_CUST_ID, :V_TYPE, -1);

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

  IF (V_MOVE = 1) THEN
    EXECUTE PROCEDURE SP_MOVE_ORDER_LINES(:IP_ORDER_ID, :IP_ORDER_SENDER_ID, :IP_ORDER_CUST_ID, :IP_ORDER_TYPE, 1);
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
BEGIN
  IF (IP_SIGN IS DISTINCT FROM 1) THEN
    EXCEPTION E_ORDER_SIGN 'Saving order lines takes the direction 1, not ' || COALESCE(IP_SIGN, 'NULL');
  EXECUTE PROCEDURE SP_LOCK_ORDER(:IP_ORDER_ID)
    RETURNING_VALUES :V_CUST_ID, :V_SENDER_ID, :V_TYPE, :V_PC;

  /* new quantity less old quantity, per article */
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
    EXECUTE PROCEDURE SP_MOVE_ORDER_ARTICLE(:V_SENDER_ID, :V_CUST_ID, :V_TYPE, :V_ARTICLE, :V_DIFF);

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

SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (6, '006_orders', CURRENT_TIMESTAMP);

COMMIT;

/*
  month.sql: the month report and the import of a store's transfer file.

  CUST_LEVEL is a customer's depth in the sponsor tree (0 for the top of a
  tree), by which the distributors' list of the month report puts every
  sponsor before the people it registered. The import loads a transfer file
  into TEMP_TRANSFER, one set of rows per operator code, and turns an
  operator's rows into saved orders, either with a few statements over all of
  them (SP_SAVE_TEMP_TRANSFER) or with a walk of procedure calls per order
  and line (SP_IMPORT_TEMP_TRANSFER); both give the same orders, lines, sums,
  stamps and balances.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
*/
SET TERM ^ ;

/*
  Recomputes CUSTOMERS.CUST_LEVEL for every customer. The tops of the trees
  have level 0: a customer without a sponsor (an empty number, or the run of
  ID_Length lead characters that stands for no number), its own sponsor, or
  a sponsor that is not a customer. Every other customer is one level below
  its sponsor. The tree is walked level by level from the tops, each customer
  at most once, so a cycle of sponsors (A sponsors B, B sponsors A) cannot
  make it loop; the members of such a cycle, which no top reaches, and the
  people below them get the level after the deepest one. Only rows whose
  level changes are written. The inputs are kept for the callers' sake and
  not read.
*/
CREATE OR ALTER PROCEDURE SP_CALC_CUST_LEVEL (
  IP_FIRST            INTEGER,
  IP_CUST_LEVEL       INTEGER,
  IP_CUR_CUST_LEVEL   INTEGER)
AS
  DECLARE VARIABLE V_LEVEL INTEGER;
  DECLARE VARIABLE V_NONE VARCHAR(10);
  DECLARE VARIABLE V_LENGTH INTEGER;
  DECLARE VARIABLE V_LEAD VARCHAR(10);
BEGIN
  DELETE FROM TEMP_CUST_LEVEL;
  V_LENGTH = 0;
  V_LEAD = '';
  SELECT COALESCE(S.PAR_INT_VALUE, 0) FROM SETTINGS S WHERE S.PAR_NAME = 'ID_Length' INTO :V_LENGTH;
  SELECT COALESCE(S.PAR_CHAR_VALUE, '') FROM SETTINGS S WHERE S.PAR_NAME = 'ID_Lead_Char' INTO :V_LEAD;
  V_NONE = '';
  IF (CHAR_LENGTH(V_LEAD) = 1 AND V_LENGTH BETWEEN 1 AND 10) THEN
    V_NONE = LPAD('', V_LENGTH, V_LEAD);

  INSERT INTO TEMP_CUST_LEVEL (TCL_ID, TCL_LEVEL)
    SELECT C.CUST_ID, 0 FROM CUSTOMERS C
     WHERE C.CUST_IS = '' OR C.CUST_IS = :V_NONE OR C.CUST_IS = C.CUST_ID
        OR NOT EXISTS(SELECT 1 FROM CUSTOMERS P WHERE P.CUST_ID = C.CUST_IS);
  V_LEVEL = 0;
  WHILE (ROW_COUNT > 0) DO
  BEGIN
    INSERT INTO TEMP_CUST_LEVEL (TCL_ID, TCL_LEVEL)
      SELECT C.CUST_ID, :V_LEVEL + 1
        FROM TEMP_CUST_LEVEL T
        JOIN CUSTOMERS C ON C.CUST_IS = T.TCL_ID
       WHERE T.TCL_LEVEL = :V_LEVEL
         AND NOT EXISTS(SELECT 1 FROM TEMP_CUST_LEVEL X WHERE X.TCL_ID = C.CUST_ID);
    V_LEVEL = V_LEVEL + 1;
  END

  UPDATE CUSTOMERS C
     SET C.CUST_LEVEL = COALESCE((SELECT T.TCL_LEVEL FROM TEMP_CUST_LEVEL T WHERE T.TCL_ID = C.CUST_ID), :V_LEVEL)
   WHERE C.CUST_LEVEL IS DISTINCT FROM
         COALESCE((SELECT T.TCL_LEVEL FROM TEMP_CUST_LEVEL T WHERE T.TCL_ID = C.CUST_ID), :V_LEVEL);
  DELETE FROM TEMP_CUST_LEVEL;
END^

/* Removes the transfer rows of an operator. */
CREATE OR ALTER PROCEDURE SP_CLEAR_TEMP_TRANSFER (IP_TT_OC VARCHAR(6))
AS
BEGIN
  DELETE FROM TEMP_TRANSFER T WHERE T.TT_OC = :IP_TT_OC;
END^

/* One line of a transfer file, as an operator's row. */
CREATE OR ALTER PROCEDURE SP_INSERT_TEMP_TRANSFER (
  IP_TT_OC        VARCHAR(6),
  IP_TT_STORE_ID  VARCHAR(10),
  IP_TT_CUST_ID   VARCHAR(10),
  IP_TT_ARTICLE   INTEGER,
  IP_TT_QTY       INTEGER)
AS
BEGIN
  INSERT INTO TEMP_TRANSFER (TT_OC, TT_STORE_ID, TT_CUST_ID, TT_ARTICLE, TT_QTY)
    VALUES (:IP_TT_OC, :IP_TT_STORE_ID, :IP_TT_CUST_ID, :IP_TT_ARTICLE, :IP_TT_QTY);
END^

/*
  Turns an operator's transfer rows into saved orders, one per store and
  distributor, as the client would one call at a time: SP_INSERT_ORDER with
  the distributor as buyer, the store as sender and the store's sale price
  category, SP_INSERT_TEMP_ITEMS for each article with the summed quantity,
  then SP_SAVE_ORDER, which moves the stock. The rows are walked by store,
  distributor and article. A summed quantity that does not fit a line raises
  an error, and the caller rolls everything back. OP_ORDERS is the number of
  orders made.
*/
CREATE OR ALTER PROCEDURE SP_IMPORT_TEMP_TRANSFER (
  IP_OC        VARCHAR(6),
  IP_PERIOD    INTEGER,
  IP_REMARK    VARCHAR(500),
  IP_CUR_DATE  DATE,
  IP_CUR_TIME  TIME)
RETURNS (OP_ORDERS INTEGER)
AS
  DECLARE VARIABLE V_STORE VARCHAR(10);
  DECLARE VARIABLE V_CUST VARCHAR(10);
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY BIGINT;
  DECLARE VARIABLE V_LAST_STORE VARCHAR(10);
  DECLARE VARIABLE V_LAST_CUST VARCHAR(10);
  DECLARE VARIABLE V_ORDER INTEGER;
  DECLARE VARIABLE V_PC INTEGER;
BEGIN
  OP_ORDERS = 0;
  V_ORDER = NULL;
  FOR SELECT T.TT_STORE_ID, T.TT_CUST_ID, T.TT_ARTICLE, SUM(T.TT_QTY)
        FROM TEMP_TRANSFER T
       WHERE T.TT_OC = :IP_OC
       GROUP BY T.TT_STORE_ID, T.TT_CUST_ID, T.TT_ARTICLE
       ORDER BY T.TT_STORE_ID, T.TT_CUST_ID, T.TT_ARTICLE
        INTO :V_STORE, :V_CUST, :V_ARTICLE, :V_QTY
  DO
  BEGIN
    IF (V_ORDER IS NULL OR V_STORE IS DISTINCT FROM V_LAST_STORE OR V_CUST IS DISTINCT FROM V_LAST_CUST) THEN
    BEGIN
      IF (V_ORDER IS NOT NULL) THEN
        EXECUTE PROCEDURE SP_SAVE_ORDER(:V_ORDER, 1, :IP_CUR_DATE, :IP_CUR_TIME, :IP_OC);
      V_PC = NULL;
      SELECT S.STORE_SALE_PC FROM STORES S WHERE S.STORE_ID = :V_STORE INTO :V_PC;
      EXECUTE PROCEDURE SP_INSERT_ORDER(:V_CUST, :V_STORE, :IP_CUR_DATE, :IP_PERIOD, :V_PC, 0, 0, 0, 0, 0,
                                        :IP_REMARK, :IP_CUR_DATE, :IP_CUR_TIME, :IP_OC)
        RETURNING_VALUES :V_ORDER;
      OP_ORDERS = OP_ORDERS + 1;
      V_LAST_STORE = V_STORE;
      V_LAST_CUST = V_CUST;
    END
    EXECUTE PROCEDURE SP_INSERT_TEMP_ITEMS(:V_ORDER, :V_ARTICLE, :V_QTY, 0, NULL, NULL);
  END
  IF (V_ORDER IS NOT NULL) THEN
    EXECUTE PROCEDURE SP_SAVE_ORDER(:V_ORDER, 1, :IP_CUR_DATE, :IP_CUR_TIME, :IP_OC);
END^

/*
  Turns an operator's transfer rows into saved orders, one per store and
  distributor, with the distributor as buyer, the store as sender, the
  store's sale price category (or, where it has none, the category
  SP_INSERT_ORDER would propose), the date, time and operator code given as
  creation and last change, and the remark given. The orders take their
  numbers from GEN_ORDERS_ID in the order of store and distributor; a line is
  an article with the file's quantities summed, its score from the catalogue
  and its price in the order's category (0 where there is none), a line of
  quantity 0 included; the sums of scores and prices follow from the lines.
  The stock moves from the store to the buyer (to a buyer that is a store
  only). An unknown customer, sender, price category or article raises the
  exception the single-order procedures raise, and a summed quantity that
  does not fit a line raises an error: the caller rolls everything back.
  OP_ORDERS is the number of orders made.
*/
CREATE OR ALTER PROCEDURE SP_SAVE_TEMP_TRANSFER (
  IP_OC        VARCHAR(6),
  IP_PERIOD    INTEGER,
  IP_REMARK    VARCHAR(500),
  IP_CUR_DATE  DATE,
  IP_CUR_TIME  TIME)
RETURNS (OP_ORDERS INTEGER)
AS
  DECLARE VARIABLE V_FIRST INTEGER;
  DECLARE VARIABLE V_CUST VARCHAR(10);
  DECLARE VARIABLE V_STORE VARCHAR(10);
  DECLARE VARIABLE V_PC INTEGER;
  DECLARE VARIABLE V_PROBLEM INTEGER;
  DECLARE VARIABLE V_ARTICLE INTEGER;
  DECLARE VARIABLE V_QTY INTEGER;
BEGIN
  /* (the work rows go with the transaction; these are of an earlier call in it) */
  DELETE FROM TEMP_TRANSFER_LINES;
  DELETE FROM TEMP_TRANSFER_ORDERS;

  INSERT INTO TEMP_TRANSFER_ORDERS (TTO_NO, TTO_STORE_ID, TTO_CUST_ID, TTO_PC, TTO_BUYER_ID)
    SELECT ROW_NUMBER() OVER (ORDER BY K.STORE_ID, K.CUST_ID), K.STORE_ID, K.CUST_ID,
           COALESCE(S.STORE_SALE_PC,
                    IIF(EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = K.CUST_ID AND C.CUST_TYPE >= 1000), NULL,
                        (SELECT B.STORE_SUPLLY_PC FROM STORES B WHERE B.STORE_ID = K.CUST_ID))),
           IIF(EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = K.CUST_ID AND C.CUST_TYPE < 1000), K.CUST_ID, NULL)
      FROM (SELECT DISTINCT T.TT_STORE_ID AS STORE_ID, T.TT_CUST_ID AS CUST_ID
              FROM TEMP_TRANSFER T WHERE T.TT_OC = :IP_OC) K
      LEFT JOIN STORES S ON S.STORE_ID = K.STORE_ID;
  OP_ORDERS = ROW_COUNT;
  IF (OP_ORDERS = 0) THEN
    EXIT;

  /* the first order that SP_INSERT_ORDER would refuse */
  SELECT FIRST 1 O.TTO_CUST_ID, O.TTO_STORE_ID, O.TTO_PC,
         IIF(NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = O.TTO_CUST_ID), 1,
             IIF(NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = O.TTO_STORE_ID), 2, 3))
    FROM TEMP_TRANSFER_ORDERS O
   WHERE NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = O.TTO_CUST_ID)
      OR NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = O.TTO_STORE_ID)
      OR NOT EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = O.TTO_PC)
   ORDER BY O.TTO_NO
    INTO :V_CUST, :V_STORE, :V_PC, :V_PROBLEM;
  IF (ROW_COUNT > 0) THEN
  BEGIN
    IF (V_PROBLEM = 1) THEN
      EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(V_CUST, 'NULL') || ' does not exist';
    IF (V_PROBLEM = 2) THEN
      EXCEPTION E_CUST_NOT_FOUND 'The sender ' || COALESCE(V_STORE, 'NULL') || ' does not exist';
    EXCEPTION E_PC_NOT_FOUND 'The price category ' || COALESCE(V_PC, 'NULL') || ' does not exist';
  END

  INSERT INTO TEMP_TRANSFER_LINES (TTL_NO, TTL_ARTICLE, TTL_QTY, TTL_SCORE, TTL_PRICE, TTL_KNOWN, TTL_STORE_ID,
                                   TTL_BUYER_ID)
    SELECT O.TTO_NO, L.ARTICLE, L.QTY, COALESCE(G.GOOD_SCORE, 0), COALESCE(P.PR_PRICE, 0), G.GOOD_ARTICLE,
           O.TTO_STORE_ID, O.TTO_BUYER_ID
      FROM (SELECT T.TT_STORE_ID AS STORE_ID, T.TT_CUST_ID AS CUST_ID, T.TT_ARTICLE AS ARTICLE,
                   COALESCE(SUM(T.TT_QTY), 0) AS QTY
              FROM TEMP_TRANSFER T WHERE T.TT_OC = :IP_OC
             GROUP BY T.TT_STORE_ID, T.TT_CUST_ID, T.TT_ARTICLE) L
      JOIN TEMP_TRANSFER_ORDERS O ON O.TTO_STORE_ID = L.STORE_ID AND O.TTO_CUST_ID = L.CUST_ID
      LEFT JOIN GOODS G ON G.GOOD_ARTICLE = L.ARTICLE
      LEFT JOIN PRICES P ON P.PR_ARTICLE = L.ARTICLE AND P.PR_CATEGORY = O.TTO_PC;
  SELECT FIRST 1 L.TTL_ARTICLE FROM TEMP_TRANSFER_LINES L WHERE L.TTL_KNOWN IS NULL INTO :V_ARTICLE;
  IF (ROW_COUNT > 0) THEN
    EXCEPTION E_GOOD_NOT_FOUND 'The article ' || COALESCE(V_ARTICLE, 'NULL') || ' does not exist';

  /* the balances that move, locked (or created) in the order of their key before anything changes */
  FOR SELECT M.STORE_ID, M.ARTICLE
        FROM (SELECT L.TTL_STORE_ID AS STORE_ID, L.TTL_ARTICLE AS ARTICLE
                FROM TEMP_TRANSFER_LINES L WHERE L.TTL_QTY <> 0
              UNION
              SELECT L.TTL_BUYER_ID, L.TTL_ARTICLE
                FROM TEMP_TRANSFER_LINES L WHERE L.TTL_QTY <> 0 AND L.TTL_BUYER_ID IS NOT NULL) M
       ORDER BY M.STORE_ID, M.ARTICLE
        INTO :V_STORE, :V_ARTICLE
  DO
  BEGIN
    SELECT R.RES_QTY FROM RESERVES R
     WHERE R.RES_STORE_ID = :V_STORE AND R.RES_PERIOD_ID = 0 AND R.RES_ARTICLE = :V_ARTICLE
      WITH LOCK
      INTO :V_QTY;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) VALUES (0, :V_STORE, :V_ARTICLE, 0);
  END

  V_FIRST = GEN_ID(GEN_ORDERS_ID, OP_ORDERS) - OP_ORDERS;
  INSERT INTO ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC,
                      ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES,
                      ORDER_TYPE, ORDER_REMARK, ORDER_SESSION_ID,
                      ORDER_CR_DATE, ORDER_CR_TIME, ORDER_CR_OC, ORDER_ED_DATE, ORDER_ED_TIME, ORDER_OC)
    SELECT :V_FIRST + O.TTO_NO, O.TTO_CUST_ID, O.TTO_STORE_ID, :IP_CUR_DATE, :IP_PERIOD, O.TTO_PC,
           0, 0, 0, S.SCORES, S.PRICES, 0, :IP_REMARK, 0,
           :IP_CUR_DATE, :IP_CUR_TIME, :IP_OC, :IP_CUR_DATE, :IP_CUR_TIME, :IP_OC
      FROM (SELECT L.TTL_NO, SUM(L.TTL_SCORE * L.TTL_QTY) AS SCORES, SUM(L.TTL_PRICE * L.TTL_QTY) AS PRICES
              FROM TEMP_TRANSFER_LINES L GROUP BY L.TTL_NO) S
      JOIN TEMP_TRANSFER_ORDERS O ON O.TTO_NO = S.TTL_NO;
  INSERT INTO ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE)
    SELECT :V_FIRST + L.TTL_NO, L.TTL_ARTICLE, L.TTL_QTY, L.TTL_SCORE, L.TTL_PRICE
      FROM TEMP_TRANSFER_LINES L;

  /* what each balance gains: the buyer (a store) what it bought, the store less what it sold */
  MERGE INTO RESERVES R
    USING (SELECT M.STORE_ID, M.ARTICLE, SUM(M.QTY) AS QTY
             FROM (SELECT L.TTL_STORE_ID AS STORE_ID, L.TTL_ARTICLE AS ARTICLE, -L.TTL_QTY AS QTY
                     FROM TEMP_TRANSFER_LINES L WHERE L.TTL_QTY <> 0
                   UNION ALL
                   SELECT L.TTL_BUYER_ID, L.TTL_ARTICLE, L.TTL_QTY
                     FROM TEMP_TRANSFER_LINES L WHERE L.TTL_QTY <> 0 AND L.TTL_BUYER_ID IS NOT NULL) M
            GROUP BY M.STORE_ID, M.ARTICLE) D
    ON R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = D.STORE_ID AND R.RES_ARTICLE = D.ARTICLE
  WHEN MATCHED THEN
    UPDATE SET R.RES_QTY = COALESCE(R.RES_QTY, 0) + D.QTY;
END^

SET TERM ; ^

/*
  013_month.sql: the month report and the import of a store's transfer file.

  CUST_LEVEL is a customer's depth in the sponsor tree (0 for the top of a
  tree), by which the distributors' list of the month report puts every
  sponsor before the people it registered. The import loads a transfer file
  into TEMP_TRANSFER, one set of rows per operator code.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  /* the levels found so far while SP_CALC_CUST_LEVEL runs; private to its transaction */
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'TEMP_CUST_LEVEL')) THEN
  BEGIN
    EXECUTE STATEMENT
      'CREATE GLOBAL TEMPORARY TABLE TEMP_CUST_LEVEL (
         TCL_ID     VARCHAR(10) NOT NULL,
         TCL_LEVEL  INTEGER NOT NULL,
         CONSTRAINT PK_TEMP_CUST_LEVEL PRIMARY KEY (TCL_ID)
       ) ON COMMIT DELETE ROWS';
    EXECUTE STATEMENT 'CREATE INDEX IDX_TEMP_CUST_LEVEL ON TEMP_CUST_LEVEL (TCL_LEVEL)';
  END
END^
SET TERM ; ^

COMMIT;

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

SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (13, '013_month', CURRENT_TIMESTAMP);

COMMIT;

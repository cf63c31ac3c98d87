/*
  distributors.sql: a distributor's personal volume in a period and the
  lines of the downline report (REP_TREE, private to the transaction that
  builds and shows them).

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
*/
SET TERM ^ ;

/*
  A customer's personal volume in a period: the scores and the sum of the
  orders it bought in that period (0 and 0 when it bought nothing).
*/
CREATE OR ALTER PROCEDURE SP_CALC_CUST_PV (
  IP_CUST_ID  VARCHAR(10),
  IP_PERIOD   INTEGER)
RETURNS (
  OP_SUM_SCORES  NUMERIC(18,2),
  OP_SUM_PRICES  NUMERIC(18,2))
AS
BEGIN
  SELECT COALESCE(SUM(O.ORDER_SUM_SCORES), 0), COALESCE(SUM(O.ORDER_SUM_PRICES), 0)
    FROM ORDERS O
   WHERE O.ORDER_CUST_ID = :IP_CUST_ID AND O.ORDER_PERIOD = :IP_PERIOD
    INTO :OP_SUM_SCORES, :OP_SUM_PRICES;
END^

/* Removes the downline lines of an operator. */
CREATE OR ALTER PROCEDURE SP_CLEAR_REP_TREE (IP_OC VARCHAR(6))
AS
BEGIN
  DELETE FROM REP_TREE T WHERE T.REP_TREE_OC = :IP_OC;
END^

/*
  One line of an operator's downline: its position, level and number as the
  caller gives them; the server completes the sponsor, name, telephones,
  e-mails, type and store of the customer, and adds its personal volume in
  IP_PERIOD to the sums passed. A number that names no customer gives no line.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_REP_TREE (
  IP_REP_TREE_OC          VARCHAR(6),
  IP_REP_TREE_GLOBAL_ID   INTEGER,
  IP_REP_TREE_LEVEL       INTEGER,
  IP_REP_TREE_ID          VARCHAR(10),
  IP_REP_TREE_SUM_SCORES  NUMERIC(18,2),
  IP_REP_TREE_SUM_PRICES  NUMERIC(18,2),
  IP_PERIOD               INTEGER)
AS
BEGIN
  INSERT INTO REP_TREE (REP_TREE_OC, REP_TREE_GLOBAL_ID, REP_TREE_LEVEL, REP_TREE_ID, REP_TREE_IS, REP_TREE_NAME,
                        REP_TREE_TELEPHONES, REP_TREE_EMAILS, REP_TREE_TYPE, REP_TREE_STORE_ID,
                        REP_TREE_SUM_SCORES, REP_TREE_SUM_PRICES)
  SELECT :IP_REP_TREE_OC, :IP_REP_TREE_GLOBAL_ID, :IP_REP_TREE_LEVEL, C.CUST_ID, C.CUST_IS,
         COALESCE(S.STORE_NAME, D.DISTR_NAME),
         COALESCE(S.STORE_TELEPHONES, D.DISTR_TELEPHONES),
         COALESCE(S.STORE_EMAILS, D.DISTR_EMAILS),
         C.CUST_TYPE, C.CUST_STORE_ID,
         COALESCE(:IP_REP_TREE_SUM_SCORES, 0) + COALESCE(V.SUM_SCORES, 0),
         COALESCE(:IP_REP_TREE_SUM_PRICES, 0) + COALESCE(V.SUM_PRICES, 0)
    FROM CUSTOMERS C
    LEFT JOIN STORES S ON S.STORE_ID = C.CUST_ID
    LEFT JOIN DISTRIBUTORS D ON D.DISTR_ID = C.CUST_ID
    LEFT JOIN (SELECT SUM(O.ORDER_SUM_SCORES) AS SUM_SCORES, SUM(O.ORDER_SUM_PRICES) AS SUM_PRICES
                 FROM ORDERS O
                WHERE O.ORDER_CUST_ID = :IP_REP_TREE_ID AND O.ORDER_PERIOD = :IP_PERIOD) V ON 1 = 1
   WHERE C.CUST_ID = :IP_REP_TREE_ID;
END^

SET TERM ; ^

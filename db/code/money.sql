/*
  money.sql: the money between stores: the finance movements (payments and
  withholdings between a store and its grantee) and the payups of the price
  difference of client orders, each linked to the orders it covers.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  A movement always names two different customers: the paying store and the
  grantee. Its sum is never below 0 when written through these procedures.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_FIN_NOT_FOUND 'The finance record does not exist'^
CREATE OR ALTER EXCEPTION E_FIN_SAME_STORE 'The paying store and the grantee must differ'^
CREATE OR ALTER EXCEPTION E_FIN_NEGATIVE 'The sum of a finance record may not be below 0'^
CREATE OR ALTER EXCEPTION E_PAYUP_NOT_FOUND 'The payup does not exist'^
CREATE OR ALTER EXCEPTION E_PAYUP_CHANGED 'The orders of the payup changed since it was calculated'^

/* ------------------------------------------------------------------ */
/* Finance movements                                                  */
/* ------------------------------------------------------------------ */

/* The checks shared by a new and a changed record. */
CREATE OR ALTER PROCEDURE SP_CHECK_FIN (
  IP_FIN_STORE_ID    VARCHAR(10),
  IP_FIN_GRANTEE_ID  VARCHAR(10),
  IP_FIN_SUM         NUMERIC(18,2))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM STORES S WHERE S.STORE_ID = :IP_FIN_STORE_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The store ' || COALESCE(IP_FIN_STORE_ID, 'NULL') || ' does not exist';
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_FIN_GRANTEE_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The grantee ' || COALESCE(IP_FIN_GRANTEE_ID, 'NULL') || ' does not exist';
  IF (IP_FIN_STORE_ID = IP_FIN_GRANTEE_ID) THEN
    EXCEPTION E_FIN_SAME_STORE;
  IF (COALESCE(IP_FIN_SUM, 0) < 0) THEN
    EXCEPTION E_FIN_NEGATIVE;
END^

CREATE OR ALTER PROCEDURE SP_INSERT_FIN (
  IP_FIN_STORE_ID    VARCHAR(10),
  IP_FIN_GRANTEE_ID  VARCHAR(10),
  IP_FIN_DATE        DATE,
  IP_FIN_PERIOD      INTEGER,
  IP_FIN_TYPE        INTEGER,
  IP_FIN_CURRENCY    INTEGER,
  IP_FIN_SUM         NUMERIC(18,2),
  IP_FIN_PAYDESK     INTEGER,
  IP_FIN_REMARK      VARCHAR(500),
  IP_FIN_CUR_DATE    DATE,
  IP_FIN_CUR_TIME    TIME,
  IP_FIN_OC          VARCHAR(6))
RETURNS (OP_FIN_ID INTEGER)
AS
BEGIN
  EXECUTE PROCEDURE SP_CHECK_FIN(:IP_FIN_STORE_ID, :IP_FIN_GRANTEE_ID, :IP_FIN_SUM);
  OP_FIN_ID = NEXT VALUE FOR GEN_FINANCES_ID;
  INSERT INTO FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY,
                        FIN_SUM, FIN_PAYDESK, FIN_REMARK, FIN_CR_DATE, FIN_CR_TIME, FIN_CR_OC,
                        FIN_ED_DATE, FIN_ED_TIME, FIN_OC)
    VALUES (:OP_FIN_ID, :IP_FIN_STORE_ID, :IP_FIN_GRANTEE_ID, :IP_FIN_DATE, :IP_FIN_PERIOD, :IP_FIN_TYPE,
            :IP_FIN_CURRENCY, :IP_FIN_SUM, :IP_FIN_PAYDESK, :IP_FIN_REMARK,
            :IP_FIN_CUR_DATE, :IP_FIN_CUR_TIME, :IP_FIN_OC,
            :IP_FIN_CUR_DATE, :IP_FIN_CUR_TIME, :IP_FIN_OC);
END^

/* Changes every field of a record; the creation stamp stays. */
CREATE OR ALTER PROCEDURE SP_EDIT_FIN (
  IP_FIN_ID          INTEGER,
  IP_FIN_STORE_ID    VARCHAR(10),
  IP_FIN_GRANTEE_ID  VARCHAR(10),
  IP_FIN_DATE        DATE,
  IP_FIN_PERIOD      INTEGER,
  IP_FIN_TYPE        INTEGER,
  IP_FIN_CURRENCY    INTEGER,
  IP_FIN_SUM         NUMERIC(18,2),
  IP_FIN_PAYDESK     INTEGER,
  IP_FIN_REMARK      VARCHAR(500),
  IP_FIN_CUR_DATE    DATE,
  IP_FIN_CUR_TIME    TIME,
  IP_FIN_OC          VARCHAR(6))
AS
BEGIN
  EXECUTE PROCEDURE SP_CHECK_FIN(:IP_FIN_STORE_ID, :IP_FIN_GRANTEE_ID, :IP_FIN_SUM);
  UPDATE FINANCES F SET
    F.FIN_STORE_ID = :IP_FIN_STORE_ID, F.FIN_GRANTEE_ID = :IP_FIN_GRANTEE_ID, F.FIN_DATE = :IP_FIN_DATE,
    F.FIN_PERIOD = :IP_FIN_PERIOD, F.FIN_TYPE = :IP_FIN_TYPE, F.FIN_CURRENCY = :IP_FIN_CURRENCY,
    F.FIN_SUM = :IP_FIN_SUM, F.FIN_PAYDESK = :IP_FIN_PAYDESK, F.FIN_REMARK = :IP_FIN_REMARK,
    F.FIN_ED_DATE = :IP_FIN_CUR_DATE, F.FIN_ED_TIME = :IP_FIN_CUR_TIME, F.FIN_OC = :IP_FIN_OC
  WHERE F.FIN_ID = :IP_FIN_ID;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_FIN_NOT_FOUND 'The finance record ' || COALESCE(IP_FIN_ID, 'NULL') || ' does not exist';
END^

CREATE OR ALTER PROCEDURE SP_DELETE_FIN (IP_FIN_ID INTEGER)
AS
BEGIN
  DELETE FROM FINANCES F WHERE F.FIN_ID = :IP_FIN_ID;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_FIN_NOT_FOUND 'The finance record ' || COALESCE(IP_FIN_ID, 'NULL') || ' does not exist';
END^

/* Store and grantee of a record; both empty when there is no such record. */
CREATE OR ALTER PROCEDURE SP_GET_FIN_STORE_GRANTEE (IP_FIN_ID INTEGER)
RETURNS (OP_STORE_ID VARCHAR(10), OP_GRANTEE_ID VARCHAR(10))
AS
BEGIN
  OP_STORE_ID = '';
  OP_GRANTEE_ID = '';
  SELECT F.FIN_STORE_ID, F.FIN_GRANTEE_ID FROM FINANCES F WHERE F.FIN_ID = :IP_FIN_ID
    INTO :OP_STORE_ID, :OP_GRANTEE_ID;
END^

/* ------------------------------------------------------------------ */
/* Payups of the price difference of client orders                    */
/* ------------------------------------------------------------------ */

/*
  The difference of a client order is what it comes to after its price
  correction less the sum of its prices. SP_CALC_PAYUP totals it over the
  customer's orders of the type IP_ORDER_TYPE; SP_INSERT_PAYUP totals it
  again over the orders it then locks and refuses when the total is no
  longer the one confirmed, so that a payup covers exactly the orders it
  counted. Each covered order is linked to its payup, takes the type
  IP_ORDER_NEW_TYPE, and only the linked orders go back to IP_ORDER_TYPE
  when the payup is deleted.
*/
CREATE OR ALTER PROCEDURE SP_CALC_PAYUP (IP_PU_CUST_ID VARCHAR(10), IP_ORDER_TYPE INTEGER)
RETURNS (OP_PU_SUM NUMERIC(18,2))
AS
BEGIN
  SELECT COALESCE(SUM(COALESCE(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0) - COALESCE(O.ORDER_SUM_PRICES, 0)), 0)
    FROM ORDERS O WHERE O.ORDER_CUST_ID = :IP_PU_CUST_ID AND O.ORDER_TYPE = :IP_ORDER_TYPE
    INTO :OP_PU_SUM;
END^

CREATE OR ALTER PROCEDURE SP_INSERT_PAYUP (
  IP_PU_CUST_ID       VARCHAR(10),
  IP_PU_SUM           NUMERIC(18,2),
  IP_PU_SUM_ON_HAND   NUMERIC(18,2),
  IP_PU_DATE          DATE,
  IP_PU_TIME          TIME,
  IP_PU_PAYDESK       INTEGER,
  IP_PU_TYPE          INTEGER,
  IP_PU_OC            VARCHAR(6),
  IP_ORDER_TYPE       INTEGER,
  IP_ORDER_NEW_TYPE   INTEGER)
RETURNS (OP_PU_ID INTEGER)
AS
  DECLARE VARIABLE V_ORDER_ID INTEGER;
  DECLARE VARIABLE V_DATE DATE;
  DECLARE VARIABLE V_SUM NUMERIC(18,2);
  DECLARE VARIABLE V_TOTAL NUMERIC(18,2) = 0;
  DECLARE VARIABLE V_FIRST DATE;
  DECLARE VARIABLE V_LAST DATE;
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_PU_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_PU_CUST_ID, 'NULL') || ' does not exist';
  OP_PU_ID = NEXT VALUE FOR GEN_PAYUPS_ID;
  INSERT INTO PAYUPS (PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_PAYDESK, PU_TYPE,
                      PU_CR_DATE, PU_CR_TIME, PU_CR_OC, PU_LE_DATE, PU_LE_TIME, PU_OC)
    VALUES (:OP_PU_ID, :IP_PU_CUST_ID, :IP_PU_SUM, :IP_PU_SUM_ON_HAND, :IP_PU_DATE, :IP_PU_TIME, :IP_PU_PAYDESK,
            :IP_PU_TYPE, :IP_PU_DATE, :IP_PU_TIME, :IP_PU_OC, :IP_PU_DATE, :IP_PU_TIME, :IP_PU_OC);
  /* each order is locked as it is counted: an order changed meanwhile fails the payup */
  FOR SELECT O.ORDER_ID, O.ORDER_DATE FROM ORDERS O
      WHERE O.ORDER_CUST_ID = :IP_PU_CUST_ID AND O.ORDER_TYPE = :IP_ORDER_TYPE
      ORDER BY O.ORDER_ID
      FOR UPDATE WITH LOCK
      INTO :V_ORDER_ID, :V_DATE
  DO BEGIN
    V_SUM = COALESCE(FN_CALC_ORDER_SUM_CP(:V_ORDER_ID), 0) -
            COALESCE((SELECT O.ORDER_SUM_PRICES FROM ORDERS O WHERE O.ORDER_ID = :V_ORDER_ID), 0);
    V_TOTAL = V_TOTAL + V_SUM;
    IF (V_FIRST IS NULL OR V_DATE < V_FIRST) THEN V_FIRST = V_DATE;
    IF (V_LAST IS NULL OR V_DATE > V_LAST) THEN V_LAST = V_DATE;
    INSERT INTO PAYUP_ORDERS (PO_PU_ID, PO_ORDER_ID) VALUES (:OP_PU_ID, :V_ORDER_ID);
    UPDATE ORDERS O SET O.ORDER_TYPE = :IP_ORDER_NEW_TYPE WHERE O.ORDER_ID = :V_ORDER_ID;
  END
  IF (V_TOTAL <> COALESCE(IP_PU_SUM, 0)) THEN
    EXCEPTION E_PAYUP_CHANGED 'The orders now come to ' || V_TOTAL || ', not ' || COALESCE(IP_PU_SUM, 'NULL');
  UPDATE PAYUPS P SET P.PU_INITIAL_DATE = :V_FIRST, P.PU_FINAL_DATE = :V_LAST WHERE P.PU_ID = :OP_PU_ID;
END^

CREATE OR ALTER PROCEDURE SP_DELETE_PAYUP (IP_PU_ID INTEGER, IP_ORDER_TYPE INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM PAYUPS P WHERE P.PU_ID = :IP_PU_ID)) THEN
    EXCEPTION E_PAYUP_NOT_FOUND 'The payup ' || COALESCE(IP_PU_ID, 'NULL') || ' does not exist';
  UPDATE ORDERS O SET O.ORDER_TYPE = :IP_ORDER_TYPE
    WHERE O.ORDER_ID IN (SELECT L.PO_ORDER_ID FROM PAYUP_ORDERS L WHERE L.PO_PU_ID = :IP_PU_ID);
  DELETE FROM PAYUP_ORDERS L WHERE L.PO_PU_ID = :IP_PU_ID;
  DELETE FROM PAYUPS P WHERE P.PU_ID = :IP_PU_ID;
END^

/* The customer of a payup; empty when there is none. */
CREATE OR ALTER PROCEDURE SP_GET_PAYUP_CUST (IP_PU_ID INTEGER)
RETURNS (OP_CUST_ID VARCHAR(10))
AS
BEGIN
  OP_CUST_ID = '';
  SELECT P.PU_CUST_ID FROM PAYUPS P WHERE P.PU_ID = :IP_PU_ID INTO :OP_CUST_ID;
END^

SET TERM ; ^

/*
  007_money.sql: procedures of the money between stores: the finance
  movements (payments and withholdings between a store and its grantee).

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  A movement always names two different customers: the paying store and the
  grantee. Its sum is never below 0 when written through these procedures.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

CREATE OR ALTER EXCEPTION E_FIN_NOT_FOUND 'The finance record does not exist';
CREATE OR ALTER EXCEPTION E_FIN_SAME_STORE 'The paying store and the grantee must differ';
CREATE OR ALTER EXCEPTION E_FIN_NEGATIVE 'The sum of a finance record may not be below 0';
COMMIT;

SET TERM ^ ;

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

SET TERM ; ^

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (7, '007_money', CURRENT_TIMESTAMP);

COMMIT;

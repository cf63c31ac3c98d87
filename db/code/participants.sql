/*
  participants.sql: procedures of stores, distributors and customers
  (existence, creation, editing, deletion, renumbering, look-ups).

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  Deleting a customer is refused while anything still refers to it (documents,
  bonuses, stock balances, other customers, stores it is responsible for).
  Types 5 and 1003 mark a store or a distributor as deleted without losing
  its history.

  Renumbering a customer carries the new number into every column that holds
  it: the foreign keys with ON UPDATE CASCADE move STORES, DISTRIBUTORS,
  ORDERS, FINANCES and PAYUPS, the procedure itself moves CUST_IS and
  CUST_STORE_ID of all customers (the renumbered one included, a store usually
  being its own power of attorney), STORE_RESP_ID, BONUSES and RESERVES.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_CUST_ID_EMPTY 'The customer number is empty'^
CREATE OR ALTER EXCEPTION E_CUST_ID_TAKEN 'The customer number is already taken'^
CREATE OR ALTER EXCEPTION E_CUST_NOT_FOUND 'The customer does not exist'^
CREATE OR ALTER EXCEPTION E_CUST_REFERENCED 'The customer is still referred to and cannot be deleted'^
CREATE OR ALTER EXCEPTION E_CUST_RENUMBER_CONFLICT 'Rows of the new customer number collide with rows of the old one'^

/* ------------------------------------------------------------------ */
/* Existence                                                          */
/* ------------------------------------------------------------------ */

/* OP_EXISTS is the stored number of the store, or NULL. An empty number never exists. */
CREATE OR ALTER PROCEDURE SP_EXISTS_STORE (IP_STORE_ID VARCHAR(10))
RETURNS (OP_EXISTS VARCHAR(10))
AS
BEGIN
  OP_EXISTS = NULL;
  IF (IP_STORE_ID IS NULL OR IP_STORE_ID = '') THEN
    EXIT;
  SELECT S.STORE_ID FROM STORES S WHERE S.STORE_ID = :IP_STORE_ID INTO :OP_EXISTS;
END^

/* OP_EXISTS is the stored number of the distributor, or NULL. An empty number never exists. */
CREATE OR ALTER PROCEDURE SP_EXISTS_DISTRIBUTOR (IP_DISTR_ID VARCHAR(10))
RETURNS (OP_EXISTS VARCHAR(10))
AS
BEGIN
  OP_EXISTS = NULL;
  IF (IP_DISTR_ID IS NULL OR IP_DISTR_ID = '') THEN
    EXIT;
  SELECT D.DISTR_ID FROM DISTRIBUTORS D WHERE D.DISTR_ID = :IP_DISTR_ID INTO :OP_EXISTS;
END^

/* ------------------------------------------------------------------ */
/* Stores                                                             */
/* ------------------------------------------------------------------ */

/*
  A new store: its CUSTOMERS row (second number IP_STORE_IS, power-of-attorney
  store IP_STORE_STORE_ID, type IP_STORE_TYPE) and its STORES row.
  An empty number and a number any customer already has are refused.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_STORE (
  IP_STORE_ID          VARCHAR(10),
  IP_STORE_IS          VARCHAR(10),
  IP_STORE_TYPE        INTEGER,
  IP_STORE_STORE_ID    VARCHAR(10),
  IP_STORE_NAME        VARCHAR(150),
  IP_STORE_RESP_ID     VARCHAR(10),
  IP_STORE_RESP_NAME   VARCHAR(150),
  IP_STORE_ADDRESS     VARCHAR(150),
  IP_STORE_TELEPHONES  VARCHAR(100),
  IP_STORE_EMAILS      VARCHAR(100),
  IP_STORE_SUPLLY_PC   INTEGER,
  IP_STORE_SALE_PC     INTEGER,
  IP_STORE_TYPE_CP     INTEGER,
  IP_STORE_AMOUNT_CP   NUMERIC(18,2),
  IP_STORE_REG_DATE    DATE,
  IP_STORE_REMARK      VARCHAR(500),
  IP_STORE_OC          VARCHAR(6))
AS
BEGIN
  IF (IP_STORE_ID IS NULL OR IP_STORE_ID = '') THEN
    EXCEPTION E_CUST_ID_EMPTY;
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_STORE_ID)) THEN
    EXCEPTION E_CUST_ID_TAKEN 'The customer number ' || IP_STORE_ID || ' is already taken';
  INSERT INTO CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE)
    VALUES (:IP_STORE_ID, :IP_STORE_IS, :IP_STORE_STORE_ID, :IP_STORE_TYPE);
  INSERT INTO STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_RESP_NAME, STORE_ADDRESS,
                      STORE_TELEPHONES, STORE_EMAILS, STORE_SUPLLY_PC, STORE_SALE_PC,
                      STORE_TYPE_CP, STORE_AMOUNT_CP, STORE_REG_DATE, STORE_REMARK, STORE_OC)
    VALUES (:IP_STORE_ID, :IP_STORE_NAME, :IP_STORE_RESP_ID, :IP_STORE_RESP_NAME, :IP_STORE_ADDRESS,
            :IP_STORE_TELEPHONES, :IP_STORE_EMAILS, :IP_STORE_SUPLLY_PC, :IP_STORE_SALE_PC,
            :IP_STORE_TYPE_CP, :IP_STORE_AMOUNT_CP, :IP_STORE_REG_DATE, :IP_STORE_REMARK, :IP_STORE_OC);
END^

/*
  Changes a store's details, its type and its power-of-attorney store.
  The second number (CUST_IS) is changed only by SP_EDIT_CUST_ID_IS.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_STORE (
  IP_STORE_ID          VARCHAR(10),
  IP_STORE_TYPE        INTEGER,
  IP_STORE_STORE_ID    VARCHAR(10),
  IP_STORE_NAME        VARCHAR(150),
  IP_STORE_RESP_ID     VARCHAR(10),
  IP_STORE_RESP_NAME   VARCHAR(150),
  IP_STORE_ADDRESS     VARCHAR(150),
  IP_STORE_TELEPHONES  VARCHAR(100),
  IP_STORE_EMAILS      VARCHAR(100),
  IP_STORE_SUPLLY_PC   INTEGER,
  IP_STORE_SALE_PC     INTEGER,
  IP_STORE_TYPE_CP     INTEGER,
  IP_STORE_AMOUNT_CP   NUMERIC(18,2),
  IP_STORE_REG_DATE    DATE,
  IP_STORE_REMARK      VARCHAR(500),
  IP_STORE_OC          VARCHAR(6))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM STORES S WHERE S.STORE_ID = :IP_STORE_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The store ' || COALESCE(IP_STORE_ID, 'NULL') || ' does not exist';
  UPDATE STORES S
     SET S.STORE_NAME = :IP_STORE_NAME,
         S.STORE_RESP_ID = :IP_STORE_RESP_ID,
         S.STORE_RESP_NAME = :IP_STORE_RESP_NAME,
         S.STORE_ADDRESS = :IP_STORE_ADDRESS,
         S.STORE_TELEPHONES = :IP_STORE_TELEPHONES,
         S.STORE_EMAILS = :IP_STORE_EMAILS,
         S.STORE_SUPLLY_PC = :IP_STORE_SUPLLY_PC,
         S.STORE_SALE_PC = :IP_STORE_SALE_PC,
         S.STORE_TYPE_CP = :IP_STORE_TYPE_CP,
         S.STORE_AMOUNT_CP = :IP_STORE_AMOUNT_CP,
         S.STORE_REG_DATE = :IP_STORE_REG_DATE,
         S.STORE_REMARK = :IP_STORE_REMARK,
         S.STORE_OC = :IP_STORE_OC
   WHERE S.STORE_ID = :IP_STORE_ID;
  UPDATE CUSTOMERS C
     SET C.CUST_TYPE = :IP_STORE_TYPE,
         C.CUST_STORE_ID = :IP_STORE_STORE_ID
   WHERE C.CUST_ID = :IP_STORE_ID;
END^

/* ------------------------------------------------------------------ */
/* Distributors                                                       */
/* ------------------------------------------------------------------ */

/*
  A new distributor: its CUSTOMERS row (sponsor IP_DISTR_IS, serving store
  IP_DISTR_STORE_ID, type IP_DISTR_TYPE) and its DISTRIBUTORS row. Dates may
  be NULL. An empty number and a number any customer already has are refused.
*/
CREATE OR ALTER PROCEDURE SP_INSERT_DISTR (
  IP_DISTR_ID              VARCHAR(10),
  IP_DISTR_IS              VARCHAR(10),
  IP_DISTR_TYPE            INTEGER,
  IP_DISTR_STORE_ID        VARCHAR(10),
  IP_DISTR_NAME            VARCHAR(150),
  IP_DISTR_BIRTHDAY        DATE,
  IP_DISTR_SEX             INTEGER,
  IP_DISTR_PASSPORT_SN     VARCHAR(16),
  IP_DISTR_PASSPORT_ISSUE  VARCHAR(100),
  IP_DISTR_PASSPORT_DATE   DATE,
  IP_DISTR_COUNTRY         VARCHAR(150),
  IP_DISTR_POSTCODE        VARCHAR(6),
  IP_DISTR_PROVINCE        VARCHAR(150),
  IP_DISTR_REGION          VARCHAR(150),
  IP_DISTR_CITY            VARCHAR(150),
  IP_DISTR_ADDRESS         VARCHAR(150),
  IP_DISTR_TELEPHONES      VARCHAR(100),
  IP_DISTR_EMAILS          VARCHAR(100),
  IP_DISTR_REG_DATE        DATE,
  IP_DISTR_REMARK          VARCHAR(500))
AS
BEGIN
  IF (IP_DISTR_ID IS NULL OR IP_DISTR_ID = '') THEN
    EXCEPTION E_CUST_ID_EMPTY;
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_DISTR_ID)) THEN
    EXCEPTION E_CUST_ID_TAKEN 'The customer number ' || IP_DISTR_ID || ' is already taken';
  INSERT INTO CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE)
    VALUES (:IP_DISTR_ID, :IP_DISTR_IS, :IP_DISTR_STORE_ID, :IP_DISTR_TYPE);
  INSERT INTO DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_PASSPORT_SN,
                            DISTR_PASSPORT_ISSUE, DISTR_PASSPORT_DATE, DISTR_COUNTRY, DISTR_POSTCODE,
                            DISTR_PROVINCE, DISTR_REGION, DISTR_CITY, DISTR_ADDRESS,
                            DISTR_TELEPHONES, DISTR_EMAILS, DISTR_REG_DATE, DISTR_REMARK)
    VALUES (:IP_DISTR_ID, :IP_DISTR_NAME, :IP_DISTR_BIRTHDAY, :IP_DISTR_SEX, :IP_DISTR_PASSPORT_SN,
            :IP_DISTR_PASSPORT_ISSUE, :IP_DISTR_PASSPORT_DATE, :IP_DISTR_COUNTRY, :IP_DISTR_POSTCODE,
            :IP_DISTR_PROVINCE, :IP_DISTR_REGION, :IP_DISTR_CITY, :IP_DISTR_ADDRESS,
            :IP_DISTR_TELEPHONES, :IP_DISTR_EMAILS, :IP_DISTR_REG_DATE, :IP_DISTR_REMARK);
END^

/*
  Changes a distributor's details, its type and its serving store.
  The sponsor (CUST_IS) is changed only by SP_EDIT_CUST_ID_IS.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_DISTR (
  IP_DISTR_ID              VARCHAR(10),
  IP_DISTR_TYPE            INTEGER,
  IP_DISTR_STORE_ID        VARCHAR(10),
  IP_DISTR_NAME            VARCHAR(150),
  IP_DISTR_BIRTHDAY        DATE,
  IP_DISTR_SEX             INTEGER,
  IP_DISTR_PASSPORT_SN     VARCHAR(16),
  IP_DISTR_PASSPORT_ISSUE  VARCHAR(100),
  IP_DISTR_PASSPORT_DATE   DATE,
  IP_DISTR_COUNTRY         VARCHAR(150),
  IP_DISTR_POSTCODE        VARCHAR(6),
  IP_DISTR_PROVINCE        VARCHAR(150),
  IP_DISTR_REGION          VARCHAR(150),
  IP_DISTR_CITY            VARCHAR(150),
  IP_DISTR_ADDRESS         VARCHAR(150),
  IP_DISTR_TELEPHONES      VARCHAR(100),
  IP_DISTR_EMAILS          VARCHAR(100),
  IP_DISTR_REG_DATE        DATE,
  IP_DISTR_REMARK          VARCHAR(500))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM DISTRIBUTORS D WHERE D.DISTR_ID = :IP_DISTR_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The distributor ' || COALESCE(IP_DISTR_ID, 'NULL') || ' does not exist';
  UPDATE DISTRIBUTORS D
     SET D.DISTR_NAME = :IP_DISTR_NAME,
         D.DISTR_BIRTHDAY = :IP_DISTR_BIRTHDAY,
         D.DISTR_SEX = :IP_DISTR_SEX,
         D.DISTR_PASSPORT_SN = :IP_DISTR_PASSPORT_SN,
         D.DISTR_PASSPORT_ISSUE = :IP_DISTR_PASSPORT_ISSUE,
         D.DISTR_PASSPORT_DATE = :IP_DISTR_PASSPORT_DATE,
         D.DISTR_COUNTRY = :IP_DISTR_COUNTRY,
         D.DISTR_POSTCODE = :IP_DISTR_POSTCODE,
         D.DISTR_PROVINCE = :IP_DISTR_PROVINCE,
         D.DISTR_REGION = :IP_DISTR_REGION,
         D.DISTR_CITY = :IP_DISTR_CITY,
         D.DISTR_ADDRESS = :IP_DISTR_ADDRESS,
         D.DISTR_TELEPHONES = :IP_DISTR_TELEPHONES,
         D.DISTR_EMAILS = :IP_DISTR_EMAILS,
         D.DISTR_REG_DATE = :IP_DISTR_REG_DATE,
         D.DISTR_REMARK = :IP_DISTR_REMARK
   WHERE D.DISTR_ID = :IP_DISTR_ID;
  UPDATE CUSTOMERS C
     SET C.CUST_TYPE = :IP_DISTR_TYPE,
         C.CUST_STORE_ID = :IP_DISTR_STORE_ID
   WHERE C.CUST_ID = :IP_DISTR_ID;
END^

/* ------------------------------------------------------------------ */
/* Customers                                                          */
/* ------------------------------------------------------------------ */

/*
  Deletes a store or a distributor (its STORES or DISTRIBUTORS row goes with
  its CUSTOMERS row). Refused while anything refers to the number: orders as
  buyer or sender, finance movements as store or grantee, payups, bonuses as
  distributor or paying store, stock balances, another customer's sponsor or
  power-of-attorney store, another store's responsible distributor.
  References of the customer to itself do not count.
*/
CREATE OR ALTER PROCEDURE SP_DELETE_CUST (IP_CUST_ID VARCHAR(10))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_CUST_ID, 'NULL') || ' does not exist';
  IF (EXISTS(SELECT 1 FROM ORDERS O WHERE O.ORDER_CUST_ID = :IP_CUST_ID)
      OR EXISTS(SELECT 1 FROM ORDERS O WHERE O.ORDER_SENDER_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' has orders';
  IF (EXISTS(SELECT 1 FROM FINANCES F WHERE F.FIN_STORE_ID = :IP_CUST_ID)
      OR EXISTS(SELECT 1 FROM FINANCES F WHERE F.FIN_GRANTEE_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' has finance movements';
  IF (EXISTS(SELECT 1 FROM PAYUPS P WHERE P.PU_CUST_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' has payups';
  IF (EXISTS(SELECT 1 FROM BONUSES B WHERE B.BNS_DISTR_ID = :IP_CUST_ID)
      OR EXISTS(SELECT 1 FROM BONUSES B WHERE B.BNS_STORE_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' has bonuses';
  IF (EXISTS(SELECT 1 FROM RESERVES R WHERE R.RES_STORE_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' has stock balances';
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C
              WHERE C.CUST_IS = :IP_CUST_ID AND C.CUST_ID <> :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' is the second number of other customers';
  IF (EXISTS(SELECT 1 FROM CUSTOMERS C
              WHERE C.CUST_STORE_ID = :IP_CUST_ID AND C.CUST_ID <> :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' is the power-of-attorney store of other customers';
  IF (EXISTS(SELECT 1 FROM STORES S
              WHERE S.STORE_RESP_ID = :IP_CUST_ID AND S.STORE_ID <> :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_REFERENCED 'The customer ' || IP_CUST_ID || ' is responsible for stores';
  DELETE FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID;
END^

CREATE OR ALTER PROCEDURE SP_EDIT_CUST_ID_IS (
  IP_CUST_ID      VARCHAR(10),
  IP_CUST_IS      VARCHAR(10),
  IP_NEW_CUST_ID  VARCHAR(10))
AS
  DECLARE VARIABLE V_HELD INTEGER;
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_CUST_ID, 'NULL') || ' does not exist';

  UPDATE CUSTOMERS C SET C.CUST_IS = :IP_CUST_IS WHERE C.CUST_ID = :IP_CUST_ID;

  IF (IP_NEW_CUST_ID IS NULL OR IP_NEW_CUST_ID = '' OR IP_NEW_CUST_ID = IP_CUST_ID) THEN
    EXIT;

  IF (EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_NEW_CUST_ID)) THEN
    EXCEPTION E_CUST_ID_TAKEN 'The customer number ' || IP_NEW_CUST_ID || ' is already taken';
  IF (EXISTS(SELECT 1 FROM BONUSES B1 JOIN BONUSES B2 ON B2.BNS_PERIOD_ID = B1.BNS_PERIOD_ID
              WHERE B1.BNS_DISTR_ID = :IP_CUST_ID AND B2.BNS_DISTR_ID = :IP_NEW_CUST_ID)) THEN
    EXCEPTION E_CUST_RENUMBER_CONFLICT 'Bonuses of ' || IP_NEW_CUST_ID || ' exist in a period where ' || IP_CUST_ID || ' has bonuses';
  IF (EXISTS(SELECT 1 FROM RESERVES R1 JOIN RESERVES R2
                ON R2.RES_PERIOD_ID = R1.RES_PERIOD_ID AND R2.RES_ARTICLE = R1.RES_ARTICLE
              WHERE R1.RES_STORE_ID = :IP_CUST_ID AND R2.RES_STORE_ID = :IP_NEW_CUST_ID)) THEN
    EXCEPTION E_CUST_RENUMBER_CONFLICT 'Stock balances of ' || IP_NEW_CUST_ID || ' collide with those of ' || IP_CUST_ID;

  /* every balance of the store held first, in key order */
  FOR SELECT 1 FROM RESERVES R
       WHERE R.RES_STORE_ID = :IP_CUST_ID
       ORDER BY R.RES_PERIOD_ID, R.RES_STORE_ID, R.RES_ARTICLE
        WITH LOCK
        INTO :V_HELD
  DO
    V_HELD = 0;

  /* the cascading foreign keys carry STORES, DISTRIBUTORS, ORDERS, FINANCES and PAYUPS */
  UPDATE CUSTOMERS C SET C.CUST_ID = :IP_NEW_CUST_ID WHERE C.CUST_ID = :IP_CUST_ID;

  /* columns without a foreign key */
  UPDATE CUSTOMERS C SET C.CUST_IS = :IP_NEW_CUST_ID WHERE C.CUST_IS = :IP_CUST_ID;
  UPDATE CUSTOMERS C SET C.CUST_STORE_ID = :IP_NEW_CUST_ID WHERE C.CUST_STORE_ID = :IP_CUST_ID;
  UPDATE STORES S SET S.STORE_RESP_ID = :IP_NEW_CUST_ID WHERE S.STORE_RESP_ID = :IP_CUST_ID;
  UPDATE BONUSES B SET B.BNS_DISTR_ID = :IP_NEW_CUST_ID WHERE B.BNS_DISTR_ID = :IP_CUST_ID;
  UPDATE BONUSES B SET B.BNS_STORE_ID = :IP_NEW_CUST_ID WHERE B.BNS_STORE_ID = :IP_CUST_ID;
  UPDATE RESERVES R SET R.RES_STORE_ID = :IP_NEW_CUST_ID WHERE R.RES_STORE_ID = :IP_CUST_ID;
END^

/*
  Sets the type of a customer. Its power-of-attorney store is replaced only
  by a non-empty IP_CUST_STORE_ID: an empty or NULL one keeps the store.
*/
CREATE OR ALTER PROCEDURE SP_EDIT_CUST (
  IP_CUST_ID        VARCHAR(10),
  IP_CUST_TYPE      INTEGER,
  IP_CUST_STORE_ID  VARCHAR(10))
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID)) THEN
    EXCEPTION E_CUST_NOT_FOUND 'The customer ' || COALESCE(IP_CUST_ID, 'NULL') || ' does not exist';
  IF (IP_CUST_STORE_ID IS NULL OR IP_CUST_STORE_ID = '') THEN
    UPDATE CUSTOMERS C SET C.CUST_TYPE = :IP_CUST_TYPE WHERE C.CUST_ID = :IP_CUST_ID;
  ELSE
    UPDATE CUSTOMERS C
       SET C.CUST_TYPE = :IP_CUST_TYPE,
           C.CUST_STORE_ID = :IP_CUST_STORE_ID
     WHERE C.CUST_ID = :IP_CUST_ID;
END^

/* The responsible distributor of a store, number and name. NULLs for anything else. */
CREATE OR ALTER PROCEDURE SP_GET_CUST_RESPONSIBLE (IP_CUST_ID VARCHAR(10))
RETURNS (
  OP_RESP_ID    VARCHAR(10),
  OP_RESP_NAME  VARCHAR(150))
AS
BEGIN
  OP_RESP_ID = NULL;
  OP_RESP_NAME = NULL;
  SELECT S.STORE_RESP_ID, S.STORE_RESP_NAME FROM STORES S WHERE S.STORE_ID = :IP_CUST_ID
    INTO :OP_RESP_ID, :OP_RESP_NAME;
END^

/*
  Price correction of a store, its type and amount (0 where not set).
  A distributor or an unknown number has none: 0 and 0.
*/
CREATE OR ALTER PROCEDURE SP_GET_CUST_TYPE_AMOUNT_CP (IP_CUST_ID VARCHAR(10))
RETURNS (
  OP_TYPE_CP    INTEGER,
  OP_AMOUNT_CP  NUMERIC(18,2))
AS
BEGIN
  OP_TYPE_CP = 0;
  OP_AMOUNT_CP = 0;
  SELECT COALESCE(S.STORE_TYPE_CP, 0), COALESCE(S.STORE_AMOUNT_CP, 0)
    FROM STORES S WHERE S.STORE_ID = :IP_CUST_ID
    INTO :OP_TYPE_CP, :OP_AMOUNT_CP;
END^

/* Price category a store buys at, NULL for an unknown store. */
CREATE OR ALTER PROCEDURE SP_GET_STORE_SUPLLY_PC (IP_STORE_ID VARCHAR(10))
RETURNS (OP_STORE_SUPLLY_PC INTEGER)
AS
BEGIN
  OP_STORE_SUPLLY_PC = NULL;
  SELECT S.STORE_SUPLLY_PC FROM STORES S WHERE S.STORE_ID = :IP_STORE_ID INTO :OP_STORE_SUPLLY_PC;
END^

/* Price category a store sells at, NULL for an unknown store. */
CREATE OR ALTER PROCEDURE SP_GET_STORE_SALE_PC (IP_STORE_ID VARCHAR(10))
RETURNS (OP_STORE_SALE_PC INTEGER)
AS
BEGIN
  OP_STORE_SALE_PC = NULL;
  SELECT S.STORE_SALE_PC FROM STORES S WHERE S.STORE_ID = :IP_STORE_ID INTO :OP_STORE_SALE_PC;
END^

SET TERM ; ^

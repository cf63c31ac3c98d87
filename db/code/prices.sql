/*
  prices.sql: price categories and the prices of articles in them.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_PC_ID_EMPTY 'The price category number may not be empty or 0'^
CREATE OR ALTER EXCEPTION E_PC_EXISTS 'The price category already exists'^
CREATE OR ALTER EXCEPTION E_PC_NOT_FOUND 'The price category does not exist'^
CREATE OR ALTER EXCEPTION E_PC_REFERENCED 'The price category is still in use and cannot be deleted'^

/* ------------------------------------------------------------------ */
/* Price categories and prices                                        */
/* ------------------------------------------------------------------ */

/* OP_EXISTS is the stored category number, or NULL. */
CREATE OR ALTER PROCEDURE SP_EXISTS_PRICES_CATEGORY (IP_PC_ID INTEGER)
RETURNS (OP_EXISTS INTEGER)
AS
BEGIN
  OP_EXISTS = NULL;
  SELECT P.PC_ID FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_PC_ID INTO :OP_EXISTS;
END^

/* A new category under the number given. 0, NULL and a number that exists are refused. */
CREATE OR ALTER PROCEDURE SP_INSERT_PRICES_CATEGORY (
  IP_PC_ID        INTEGER,
  IP_PC_NAME      VARCHAR(150),
  IP_PC_CURRENCY  INTEGER,
  IP_PC_TYPE      INTEGER)
AS
BEGIN
  IF (IP_PC_ID IS NULL OR IP_PC_ID = 0) THEN
    EXCEPTION E_PC_ID_EMPTY;
  IF (EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_PC_ID)) THEN
    EXCEPTION E_PC_EXISTS 'The price category ' || IP_PC_ID || ' already exists';
  INSERT INTO PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE)
    VALUES (:IP_PC_ID, :IP_PC_NAME, :IP_PC_CURRENCY, :IP_PC_TYPE);
END^

/* Name, currency and status of an existing category. */
CREATE OR ALTER PROCEDURE SP_EDIT_PRICES_CATEGORY (
  IP_PC_ID        INTEGER,
  IP_PC_NAME      VARCHAR(150),
  IP_PC_CURRENCY  INTEGER,
  IP_PC_TYPE      INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_PC_ID)) THEN
    EXCEPTION E_PC_NOT_FOUND 'The price category ' || COALESCE(IP_PC_ID, 'NULL') || ' does not exist';
  UPDATE PRICES_CATEGORIES P
     SET P.PC_NAME = :IP_PC_NAME,
         P.PC_CURRENCY = :IP_PC_CURRENCY,
         P.PC_TYPE = :IP_PC_TYPE
   WHERE P.PC_ID = :IP_PC_ID;
END^

/*
  Deletes a category with its own prices. Refused while a store buys or
  sells at it or an order is priced in it.
*/
CREATE OR ALTER PROCEDURE SP_DELETE_PRICES_CATEGORY (IP_PC_ID INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_PC_ID)) THEN
    EXCEPTION E_PC_NOT_FOUND 'The price category ' || COALESCE(IP_PC_ID, 'NULL') || ' does not exist';
  IF (EXISTS(SELECT 1 FROM STORES S WHERE S.STORE_SUPLLY_PC = :IP_PC_ID OR S.STORE_SALE_PC = :IP_PC_ID)) THEN
    EXCEPTION E_PC_REFERENCED 'The price category ' || IP_PC_ID || ' is used by stores';
  IF (EXISTS(SELECT 1 FROM ORDERS O WHERE O.ORDER_PC = :IP_PC_ID)) THEN
    EXCEPTION E_PC_REFERENCED 'The price category ' || IP_PC_ID || ' is used by orders';
  /* PRICES rows of the category follow by their cascading foreign key */
  DELETE FROM PRICES_CATEGORIES P WHERE P.PC_ID = :IP_PC_ID;
END^

/* Price of an article in a category, NULL when there is no price row. */
CREATE OR ALTER PROCEDURE SP_GET_PRICE (
  IP_PR_ARTICLE   INTEGER,
  IP_PR_CATEGORY  INTEGER)
RETURNS (OP_PR_PRICE NUMERIC(18,2))
AS
BEGIN
  OP_PR_PRICE = NULL;
  SELECT P.PR_PRICE FROM PRICES P
   WHERE P.PR_ARTICLE = :IP_PR_ARTICLE AND P.PR_CATEGORY = :IP_PR_CATEGORY
    INTO :OP_PR_PRICE;
END^

/* Stores the price of an article in a category, inserting or replacing its row. */
CREATE OR ALTER PROCEDURE SP_I_U_PRICE (
  IP_PR_ARTICLE   INTEGER,
  IP_PR_CATEGORY  INTEGER,
  IP_PR_PRICE     NUMERIC(18,2))
AS
BEGIN
  UPDATE OR INSERT INTO PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE)
    VALUES (:IP_PR_ARTICLE, :IP_PR_CATEGORY, :IP_PR_PRICE)
    MATCHING (PR_ARTICLE, PR_CATEGORY);
END^

CREATE OR ALTER PROCEDURE SP_INSERT_PRICE (
  IP_PR_ARTICLE   INTEGER,
  IP_PR_CATEGORY  INTEGER,
  IP_PR_PRICE     NUMERIC(18,2))
AS
BEGIN
  INSERT INTO PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE)
    VALUES (:IP_PR_ARTICLE, :IP_PR_CATEGORY, :IP_PR_PRICE);
END^

/* Deletes every price of an article, in all categories. */
CREATE OR ALTER PROCEDURE SP_DELETE_ALL_PRICE (IP_PR_ARTICLE INTEGER)
AS
BEGIN
  DELETE FROM PRICES P WHERE P.PR_ARTICLE = :IP_PR_ARTICLE;
END^

SET TERM ; ^

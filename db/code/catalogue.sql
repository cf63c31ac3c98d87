/*
  catalogue.sql: series and goods.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_SERIE_ID_EMPTY 'The series number may not be empty or 0'^
CREATE OR ALTER EXCEPTION E_SERIE_EXISTS 'The series already exists'^
CREATE OR ALTER EXCEPTION E_SERIE_NOT_FOUND 'The series does not exist'^
CREATE OR ALTER EXCEPTION E_SERIE_REFERENCED 'The series still has goods and cannot be deleted'^
CREATE OR ALTER EXCEPTION E_GOOD_ARTICLE_EMPTY 'The article may not be empty or 0'^
CREATE OR ALTER EXCEPTION E_GOOD_EXISTS 'The article already exists'^
CREATE OR ALTER EXCEPTION E_GOOD_NOT_FOUND 'The article does not exist'^
CREATE OR ALTER EXCEPTION E_GOOD_REFERENCED 'The article is still in use and cannot be deleted'^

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

SET TERM ; ^

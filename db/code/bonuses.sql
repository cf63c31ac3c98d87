/*
  bonuses.sql: the distributors' bonuses: whether a distributor has a bonus
  in a period, a bonus written by the import or the distribution (insert, or
  update of the period's row of the distributor), and a bonus changed by the
  editing dialog, key included.

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
  A change that the server refuses raises one of the exceptions below, so the
  caller rolls back its editing transaction and shows its own message.

  The import and the distribution write one row per distributor of the
  period.
*/
SET TERM ^ ;
CREATE OR ALTER EXCEPTION E_BONUS_NOT_FOUND 'The bonus does not exist'^
CREATE OR ALTER EXCEPTION E_BONUS_EXISTS 'The distributor already has a bonus in the period'^

/* OP_EXISTS is the distributor's number when it has a bonus in the period, else NULL. */
CREATE OR ALTER PROCEDURE SP_EXISTS_BONUS (
  IP_PERIOD_ID  INTEGER,
  IP_DISTR_ID   VARCHAR(10))
RETURNS (OP_EXISTS VARCHAR(10))
AS
BEGIN
  OP_EXISTS = NULL;
  SELECT B.BNS_DISTR_ID FROM BONUSES B
    WHERE B.BNS_PERIOD_ID = :IP_PERIOD_ID AND B.BNS_DISTR_ID = :IP_DISTR_ID
    INTO :OP_EXISTS;
END^

/* Inserts the bonus, or updates the row of (period, distributor). */
CREATE OR ALTER PROCEDURE SP_I_U_BONUS (
  IP_BNS_PERIOD_ID      INTEGER,
  IP_BNS_DISTR_ID       VARCHAR(10),
  IP_BNS_BASIC_NAME     VARCHAR(150),
  IP_BNS_DISTR_NAME     VARCHAR(150),
  IP_BNS_BONUS          NUMERIC(18,2),
  IP_BNS_TYPE_CB        INTEGER,
  IP_BNS_AMOUNT_CB      NUMERIC(18,2),
  IP_BNS_BONUS_ON_HAND  NUMERIC(18,2),
  IP_BNS_STORE_ID       VARCHAR(10),
  IP_BNS_CUR_DATE       DATE,
  IP_BNS_CUR_TIME       TIME,
  IP_BNS_OC             VARCHAR(6))
AS
BEGIN
  UPDATE BONUSES B SET
      B.BNS_BASIC_NAME = :IP_BNS_BASIC_NAME,
      B.BNS_DISTR_NAME = :IP_BNS_DISTR_NAME,
      B.BNS_BONUS = :IP_BNS_BONUS,
      B.BNS_TYPE_CB = :IP_BNS_TYPE_CB,
      B.BNS_AMOUNT_CB = :IP_BNS_AMOUNT_CB,
      B.BNS_BONUS_ON_HAND = :IP_BNS_BONUS_ON_HAND,
      B.BNS_STORE_ID = :IP_BNS_STORE_ID,
      B.BNS_LE_DATE = :IP_BNS_CUR_DATE,
      B.BNS_LE_TIME = :IP_BNS_CUR_TIME,
      B.BNS_OC = :IP_BNS_OC
    WHERE B.BNS_PERIOD_ID = :IP_BNS_PERIOD_ID AND B.BNS_DISTR_ID = :IP_BNS_DISTR_ID;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB,
        BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID, BNS_CR_DATE, BNS_CR_TIME, BNS_CR_OC, BNS_LE_DATE,
        BNS_LE_TIME, BNS_OC)
      VALUES (:IP_BNS_PERIOD_ID, :IP_BNS_DISTR_ID, :IP_BNS_BASIC_NAME, :IP_BNS_DISTR_NAME, :IP_BNS_BONUS,
        :IP_BNS_TYPE_CB, :IP_BNS_AMOUNT_CB, :IP_BNS_BONUS_ON_HAND, :IP_BNS_STORE_ID, :IP_BNS_CUR_DATE,
        :IP_BNS_CUR_TIME, :IP_BNS_OC, :IP_BNS_CUR_DATE, :IP_BNS_CUR_TIME, :IP_BNS_OC);
END^

/* The row of the old key takes the new key and values; a new key that is taken is refused. */
CREATE OR ALTER PROCEDURE SP_EDIT_BONUS (
  IP_BNS_PERIOD_ID      INTEGER,
  IP_BNS_PERIOD_ID_NEW  INTEGER,
  IP_BNS_DISTR_ID       VARCHAR(10),
  IP_BNS_DISTR_ID_NEW   VARCHAR(10),
  IP_BNS_BASIC_NAME     VARCHAR(150),
  IP_BNS_DISTR_NAME     VARCHAR(150),
  IP_BNS_BONUS          NUMERIC(18,2),
  IP_BNS_TYPE_CB        INTEGER,
  IP_BNS_AMOUNT_CB      NUMERIC(18,2),
  IP_BNS_BONUS_ON_HAND  NUMERIC(18,2),
  IP_BNS_STORE_ID       VARCHAR(10),
  IP_BNS_REMARK         VARCHAR(500),
  IP_BNS_CUR_DATE       DATE,
  IP_BNS_CUR_TIME       TIME,
  IP_BNS_OC             VARCHAR(6))
AS
BEGIN
  IF ((IP_BNS_PERIOD_ID_NEW <> IP_BNS_PERIOD_ID OR IP_BNS_DISTR_ID_NEW <> IP_BNS_DISTR_ID)
      AND EXISTS(SELECT 1 FROM BONUSES B WHERE B.BNS_PERIOD_ID = :IP_BNS_PERIOD_ID_NEW
                   AND B.BNS_DISTR_ID = :IP_BNS_DISTR_ID_NEW)) THEN
    EXCEPTION E_BONUS_EXISTS;
  UPDATE BONUSES B SET
      B.BNS_PERIOD_ID = :IP_BNS_PERIOD_ID_NEW,
      B.BNS_DISTR_ID = :IP_BNS_DISTR_ID_NEW,
      B.BNS_BASIC_NAME = :IP_BNS_BASIC_NAME,
      B.BNS_DISTR_NAME = :IP_BNS_DISTR_NAME,
      B.BNS_BONUS = :IP_BNS_BONUS,
      B.BNS_TYPE_CB = :IP_BNS_TYPE_CB,
      B.BNS_AMOUNT_CB = :IP_BNS_AMOUNT_CB,
      B.BNS_BONUS_ON_HAND = :IP_BNS_BONUS_ON_HAND,
      B.BNS_STORE_ID = :IP_BNS_STORE_ID,
      B.BNS_REMARK = :IP_BNS_REMARK,
      B.BNS_LE_DATE = :IP_BNS_CUR_DATE,
      B.BNS_LE_TIME = :IP_BNS_CUR_TIME,
      B.BNS_OC = :IP_BNS_OC
    WHERE B.BNS_PERIOD_ID = :IP_BNS_PERIOD_ID AND B.BNS_DISTR_ID = :IP_BNS_DISTR_ID;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_BONUS_NOT_FOUND;
END^

SET TERM ; ^

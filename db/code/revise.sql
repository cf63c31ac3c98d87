/*
  revise.sql: the reconciliation of a store with its grantee, alone (in the
  transaction-private work table REP_REVISE) or for every store of a type (in
  REP_ALL_REVISE, one set of lines per operator code).

  Procedures are executable (no SUSPEND), inputs IP_..., outputs OP_....
*/
SET TERM ^ ;

/*
  The lines of a store against the grantee in one currency, written for the
  operator code IP_OC after the transaction's earlier lines for it are
  removed: each order between the two (its sum after the price correction;
  positive when the store bought, negative when it sold, a return (type 1)
  with the opposite sign; orders of type IP_WITHOUT_ORDER_TYPE left out) and
  each payment or expense between them (positive when the store paid,
  negative when the grantee did). The outputs are the sums of all the lines,
  whatever their period.

  The correction of an order (ORDER_TYPE_CP): 1 a coefficient (at least 1)
  applied to every line's price, rounded half up to kopecks while it is 1 and
  to roubles above; 2 a discount and 3 a surcharge of ORDER_AMOUNT_CP on the
  order's sum; anything else the order's sum as it stands.
*/
CREATE OR ALTER PROCEDURE SP_CREATE_REP_REVISE (
  IP_OC                   VARCHAR(6),
  IP_STORE_ID             VARCHAR(10),
  IP_GRANTEE_ID           VARCHAR(10),
  IP_CURRENCY             INTEGER,
  IP_WITHOUT_ORDER_TYPE   INTEGER,
  IP_EXPENSE_ID           INTEGER,
  IP_PAYMENT_ID           INTEGER)
RETURNS (OP_ORDER_SUM NUMERIC(18,2), OP_EXPENSE_SUM NUMERIC(18,2), OP_PAYMENT_SUM NUMERIC(18,2))
AS
BEGIN
  DELETE FROM REP_REVISE R WHERE R.REP_REVISE_OC = :IP_OC;
  INSERT INTO REP_REVISE (REP_REVISE_OC, REP_REVISE_DATE, REP_REVISE_DOC_ID, REP_REVISE_PERIOD,
                          REP_REVISE_ORDER_SUM, REP_REVISE_EXPENSE_SUM, REP_REVISE_PAYMENT_SUM, REP_REVISE_REMARK,
                          REP_REVISE_CR_DATE, REP_REVISE_CR_TIME, REP_REVISE_CR_OC,
                          REP_REVISE_ED_DATE, REP_REVISE_ED_TIME, REP_REVISE_ED_OC)
    SELECT :IP_OC, O.ORDER_DATE, O.ORDER_ID, O.ORDER_PERIOD,
           IIF(O.ORDER_CUST_ID = :IP_STORE_ID, 1, -1) * IIF(O.ORDER_TYPE = 1, -1, 1) *
             CASE O.ORDER_TYPE_CP
               WHEN 1 THEN
                 (SELECT COALESCE(SUM(I.ITEM_QTY *
                           (CAST(FLOOR(I.ITEM_PRICE * CAST(MAXVALUE(COALESCE(O.ORDER_AMOUNT_CP, 0), 1) AS NUMERIC(18,2)) *
                                       IIF(COALESCE(O.ORDER_AMOUNT_CP, 0) > 1, 1, 100) + 0.5) AS NUMERIC(18,2)) /
                            IIF(COALESCE(O.ORDER_AMOUNT_CP, 0) > 1, 1, 100))), 0)
                    FROM ITEMS I WHERE I.ITEM_ORDER_ID = O.ORDER_ID)
               WHEN 2 THEN COALESCE(O.ORDER_SUM_PRICES, 0) - COALESCE(O.ORDER_AMOUNT_CP, 0)
               WHEN 3 THEN COALESCE(O.ORDER_SUM_PRICES, 0) + COALESCE(O.ORDER_AMOUNT_CP, 0)
               ELSE COALESCE(O.ORDER_SUM_PRICES, 0)
             END,
           NULL, NULL, O.ORDER_REMARK,
           O.ORDER_CR_DATE, O.ORDER_CR_TIME, O.ORDER_CR_OC, O.ORDER_ED_DATE, O.ORDER_ED_TIME, O.ORDER_OC
    FROM ORDERS O JOIN PRICES_CATEGORIES P ON P.PC_ID = O.ORDER_PC
    WHERE ((O.ORDER_CUST_ID = :IP_STORE_ID AND O.ORDER_SENDER_ID = :IP_GRANTEE_ID)
        OR (O.ORDER_CUST_ID = :IP_GRANTEE_ID AND O.ORDER_SENDER_ID = :IP_STORE_ID))
      AND COALESCE(O.ORDER_TYPE, 0) <> :IP_WITHOUT_ORDER_TYPE
      AND P.PC_CURRENCY = :IP_CURRENCY;
  INSERT INTO REP_REVISE (REP_REVISE_OC, REP_REVISE_DATE, REP_REVISE_DOC_ID, REP_REVISE_PERIOD,
                          REP_REVISE_ORDER_SUM, REP_REVISE_EXPENSE_SUM, REP_REVISE_PAYMENT_SUM, REP_REVISE_REMARK,
                          REP_REVISE_CR_DATE, REP_REVISE_CR_TIME, REP_REVISE_CR_OC,
                          REP_REVISE_ED_DATE, REP_REVISE_ED_TIME, REP_REVISE_ED_OC)
    SELECT :IP_OC, F.FIN_DATE, F.FIN_ID, F.FIN_PERIOD, NULL,
           IIF(F.FIN_TYPE = :IP_EXPENSE_ID, IIF(F.FIN_STORE_ID = :IP_STORE_ID, 1, -1) * COALESCE(F.FIN_SUM, 0), NULL),
           IIF(F.FIN_TYPE = :IP_PAYMENT_ID, IIF(F.FIN_STORE_ID = :IP_STORE_ID, 1, -1) * COALESCE(F.FIN_SUM, 0), NULL),
           F.FIN_REMARK, F.FIN_CR_DATE, F.FIN_CR_TIME, F.FIN_CR_OC, F.FIN_ED_DATE, F.FIN_ED_TIME, F.FIN_OC
    FROM FINANCES F
    WHERE ((F.FIN_STORE_ID = :IP_STORE_ID AND F.FIN_GRANTEE_ID = :IP_GRANTEE_ID)
        OR (F.FIN_STORE_ID = :IP_GRANTEE_ID AND F.FIN_GRANTEE_ID = :IP_STORE_ID))
      AND F.FIN_CURRENCY = :IP_CURRENCY
      AND F.FIN_TYPE IN (:IP_EXPENSE_ID, :IP_PAYMENT_ID);
  SELECT COALESCE(SUM(R.REP_REVISE_ORDER_SUM), 0), COALESCE(SUM(R.REP_REVISE_EXPENSE_SUM), 0),
         COALESCE(SUM(R.REP_REVISE_PAYMENT_SUM), 0)
    FROM REP_REVISE R WHERE R.REP_REVISE_OC = :IP_OC
    INTO :OP_ORDER_SUM, :OP_EXPENSE_SUM, :OP_PAYMENT_SUM;
END^

/* Removes the operator's reconciliation lines written in this transaction. */
CREATE OR ALTER PROCEDURE SP_CLEAR_REP_REVISE (IP_OC VARCHAR(6))
AS
BEGIN
  DELETE FROM REP_REVISE R WHERE R.REP_REVISE_OC = :IP_OC;
END^

/* Removes the operator's lines of the reconciliation with several stores. */
CREATE OR ALTER PROCEDURE SP_CLEAR_REP_ALL_REVISE (IP_OC VARCHAR(6))
AS
BEGIN
  DELETE FROM REP_ALL_REVISE A WHERE A.REP_AR_OC = :IP_OC;
END^

CREATE OR ALTER PROCEDURE SP_INSERT_REP_ALL_REVISE (
  IP_REP_AR_OC            VARCHAR(6),
  IP_REP_AR_STORE_ID      VARCHAR(10),
  IP_REP_AR_CUR_BALANCE   NUMERIC(18,2),
  IP_REP_AR_BALANCE       NUMERIC(18,2),
  IP_REP_AR_SUM_RESERVES  NUMERIC(18,2))
AS
BEGIN
  INSERT INTO REP_ALL_REVISE (REP_AR_OC, REP_AR_STORE_ID, REP_AR_CUR_BALANCE, REP_AR_BALANCE, REP_AR_SUM_RESERVES)
    VALUES (:IP_REP_AR_OC, :IP_REP_AR_STORE_ID, :IP_REP_AR_CUR_BALANCE, :IP_REP_AR_BALANCE, :IP_REP_AR_SUM_RESERVES);
END^

/*
  The value of a store's current stock at the prices of one category: the
  goods of series of the report type IP_SERIE_REPORT_TYPE (-1: of every
  type); an article without a price in the category counts 0.
*/
CREATE OR ALTER PROCEDURE SP_CALC_SUM_RESERVES (
  IP_STORE_ID           VARCHAR(10),
  IP_SERIE_REPORT_TYPE  INTEGER,
  IP_PC                 INTEGER)
RETURNS (OP_SUM_PRICE NUMERIC(18,2))
AS
BEGIN
  SELECT COALESCE(SUM(R.RES_QTY * COALESCE(P.PR_PRICE, 0)), 0)
    FROM RESERVES R
    JOIN GOODS G ON G.GOOD_ARTICLE = R.RES_ARTICLE
    JOIN SERIES S ON S.SERIE_ID = G.GOOD_SERIE_ID
    LEFT JOIN PRICES P ON P.PR_ARTICLE = R.RES_ARTICLE AND P.PR_CATEGORY = :IP_PC
    WHERE R.RES_PERIOD_ID = 0 AND R.RES_STORE_ID = :IP_STORE_ID
      AND (:IP_SERIE_REPORT_TYPE = -1 OR S.SERIE_REPORT_TYPE = :IP_SERIE_REPORT_TYPE)
    INTO :OP_SUM_PRICE;
END^

SET TERM ; ^

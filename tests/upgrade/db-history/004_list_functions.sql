/*
  004_list_functions.sql: what the main window's lists compute on the server, row by row in
  one statement: an order's sum after its price correction, and the type of a customer.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;

/*
  Sum of an order after its price correction:
    type 0 - the sum of prices;
    type 1 - the coefficient k = max(amount, 1) applied line by line: every unit price times k,
             rounded half up to whole units when k > 1 (to kopecks otherwise), times the quantity;
             the same figures as the order's lines show;
    type 2 - the sum less the amount;
    type 3 - the sum plus the amount;
    other  - the sum of prices.
  NULL for an order that does not exist.
*/
CREATE OR ALTER FUNCTION FN_CALC_ORDER_SUM_CP (P_ORDER_ID INTEGER)
RETURNS NUMERIC(18,2)
AS
  DECLARE VARIABLE V_TYPE INTEGER;
  DECLARE VARIABLE V_AMOUNT NUMERIC(18,2);
  DECLARE VARIABLE V_SUM NUMERIC(18,2);
  DECLARE VARIABLE V_K NUMERIC(18,2);
  DECLARE VARIABLE V_N INTEGER;
BEGIN
  SELECT O.ORDER_TYPE_CP, COALESCE(O.ORDER_AMOUNT_CP, 0), COALESCE(O.ORDER_SUM_PRICES, 0)
    FROM ORDERS O WHERE O.ORDER_ID = :P_ORDER_ID
    INTO :V_TYPE, :V_AMOUNT, :V_SUM;
  IF (ROW_COUNT = 0) THEN
    RETURN NULL;
  IF (V_TYPE = 1) THEN
  BEGIN
    V_K = V_AMOUNT;
    IF (V_K < 1) THEN
      V_K = 1;
    V_N = 100;
    IF (V_K > 1) THEN
      V_N = 1;
    SELECT COALESCE(SUM(I.ITEM_QTY * (CAST(FLOOR(I.ITEM_PRICE * :V_K * :V_N + 0.5) AS NUMERIC(18,2)) / :V_N)), 0)
      FROM ITEMS I WHERE I.ITEM_ORDER_ID = :P_ORDER_ID
      INTO :V_SUM;
    RETURN V_SUM;
  END
  IF (V_TYPE = 2) THEN
    RETURN V_SUM - V_AMOUNT;
  IF (V_TYPE = 3) THEN
    RETURN V_SUM + V_AMOUNT;
  RETURN V_SUM;
END^

CREATE OR ALTER PROCEDURE SP_CALC_ORDER_SUM_CP (IP_ORDER_ID INTEGER)
RETURNS (OP_SUM_CP NUMERIC(18,2))
AS
BEGIN
  OP_SUM_CP = FN_CALC_ORDER_SUM_CP(:IP_ORDER_ID);
END^

/* Type of a customer (1..6 stores, 1000..1003 distributors); NULL when unknown. */
CREATE OR ALTER PROCEDURE SP_GET_CUST_TYPE (IP_CUST_ID VARCHAR(10))
RETURNS (OP_CUST_TYPE INTEGER)
AS
BEGIN
  OP_CUST_TYPE = NULL;
  SELECT C.CUST_TYPE FROM CUSTOMERS C WHERE C.CUST_ID = :IP_CUST_ID INTO :OP_CUST_TYPE;
END^

SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (4, '004_list_functions', CURRENT_TIMESTAMP);

COMMIT;

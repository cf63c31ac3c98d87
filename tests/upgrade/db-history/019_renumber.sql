/*
  019_renumber.sql: a customer's new number under several workstations.

  SP_EDIT_CUST_ID_IS of 005_participants.sql is redefined with the same
  inputs, checks and results. Before it gives the stock balances of a store
  its new number, it locks every one of them in the order of the key of
  RESERVES (period, store, article), the order every procedure that changes
  balances keeps (015_locking.sql). A workstation changing one of them makes
  the renumbering wait or fail before anything has changed.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;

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

SET TERM ; ^
COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (19, '019_renumber', CURRENT_TIMESTAMP);

COMMIT;

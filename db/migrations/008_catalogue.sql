/*
  008_catalogue.sql: brought the recalculation of the stock balances, which
  lives in code/stock.sql. No table or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (8, '008_catalogue', CURRENT_TIMESTAMP);

COMMIT;


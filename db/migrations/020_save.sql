/*
  020_save.sql: brought the faster saving of an order's lines, which lives in
  code/orders.sql and code/stock.sql. No table or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (20, '020_save', CURRENT_TIMESTAMP);

COMMIT;


/*
  004_list_functions.sql: brought what the main window's lists compute on
  the server (an order's sum after its price correction, the type of a
  customer), which lives in code/orders.sql and code/shell.sql. No table or
  data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (4, '004_list_functions', CURRENT_TIMESTAMP);

COMMIT;


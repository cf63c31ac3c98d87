/*
  005_participants.sql: brought the procedures of stores, distributors,
  customers, price categories and prices, which live in code/participants.sql
  and code/prices.sql. No table or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (5, '005_participants', CURRENT_TIMESTAMP);

COMMIT;


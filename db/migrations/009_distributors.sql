/*
  009_distributors.sql: brought a distributor's personal volume and the
  downline report's procedures, which live in code/distributors.sql. No table
  or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (9, '009_distributors', CURRENT_TIMESTAMP);

COMMIT;


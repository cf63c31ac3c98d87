/*
  011_import.sql: brought the goods import's price procedure, which lives in
  code/prices.sql. No table or data changed here.
*/
INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (11, '011_import', CURRENT_TIMESTAMP);

COMMIT;


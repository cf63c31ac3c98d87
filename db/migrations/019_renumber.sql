/*
  019_renumber.sql: brought the renumbering that locks a store's balances in
  key order first, which lives in code/participants.sql. No table or data
  changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (19, '019_renumber', CURRENT_TIMESTAMP);

COMMIT;


/*
  012_bonuses.sql: brought the procedures of the distributors' bonuses,
  which live in code/bonuses.sql. No table or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (12, '012_bonuses', CURRENT_TIMESTAMP);

COMMIT;


/*
  002_procedures.sql: brought the shell's functions and procedures (floor,
  customer names and existence, program settings, periods), which live in
  code/shell.sql. No table or data changed here.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (2, '002_procedures', CURRENT_TIMESTAMP);

COMMIT;


/*
  021_code.sql: the record of the server's code (the procedures, functions,
  triggers, views and exceptions of code/*.sql): one row per object with the
  checksum of the text it was last made from. The program compares it with
  the text it carries and makes the code again when they differ.

  Created only when missing, so running this script again leaves it as it is.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'DB_CODE')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE DB_CODE (
         CODE_KIND      VARCHAR(20) NOT NULL,
         CODE_NAME      VARCHAR(63) NOT NULL,
         CODE_FILE      VARCHAR(100) NOT NULL,
         CODE_CHECKSUM  VARCHAR(64) NOT NULL,
         CODE_APPLIED   TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
         CONSTRAINT PK_DB_CODE PRIMARY KEY (CODE_KIND, CODE_NAME)
       )';
END^
SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (21, '021_code', CURRENT_TIMESTAMP);

COMMIT;

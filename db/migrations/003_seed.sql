/*
  003_seed.sql: what a new database needs from its first day: the rouble
  (code 643) for new documents, and the twelve periods of the current year,
  so that the program can book documents and add the following years.
  Rows that already exist are left as they are.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (CHAR_LENGTH('Январь') <> 6) THEN
    EXCEPTION E_WRONG_CHARSET 'The connection character set does not match the script text (use UTF8)';
END^
SET TERM ; ^
UPDATE OR INSERT INTO CURRENCIES (CUR_ID, CUR_NAME)
  VALUES (643, 'Российский рубль')
  MATCHING (CUR_ID);

COMMIT;

/*
  Period code = year * 12 + month. Short name "MM.YYYY", long name
  "<month> YYYY г." with the month in the nominative, and the first and
  last day of the month (the day before the first of the next month).
*/
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE Y INTEGER;
  DECLARE VARIABLE M INTEGER;
  DECLARE VARIABLE JAN1 DATE;
  DECLARE VARIABLE FIRST_DAY DATE;
  DECLARE VARIABLE MONTH_NAME VARCHAR(8);
BEGIN
  Y = EXTRACT(YEAR FROM CURRENT_DATE);
  JAN1 = CURRENT_DATE - EXTRACT(YEARDAY FROM CURRENT_DATE);
  M = 1;
  WHILE (M <= 12) DO
  BEGIN
    FIRST_DAY = DATEADD(M - 1 MONTH TO JAN1);
    MONTH_NAME = DECODE(M,
      1, 'Январь', 2, 'Февраль', 3, 'Март', 4, 'Апрель',
      5, 'Май', 6, 'Июнь', 7, 'Июль', 8, 'Август',
      9, 'Сентябрь', 10, 'Октябрь', 11, 'Ноябрь', 12, 'Декабрь');
    IF (NOT EXISTS(SELECT 1 FROM PERIODS P WHERE P.PER_ID = :Y * 12 + :M)) THEN
      INSERT INTO PERIODS (PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE)
        VALUES (:Y * 12 + :M,
                LPAD(:M, 2, '0') || '.' || :Y,
                :MONTH_NAME || ' ' || :Y || ' г.',
                :FIRST_DAY,
                DATEADD(1 MONTH TO :FIRST_DAY) - 1);
    M = M + 1;
  END
END^
SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (3, '003_seed', CURRENT_TIMESTAMP);

COMMIT;


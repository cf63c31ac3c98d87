/*
  010_search.sql: the reconciliation's lines kept where only their own
  transaction sees them.

  REP_REVISE becomes a global temporary table whose rows go with the end of
  the transaction that wrote them: the reconciliation window writes and reads
  them in its one editing transaction and rolls it back when it closes, so two
  workstations never see each other's lines, even under the same operator
  code, and nothing is left behind. The table holds one window's lines only,
  so it needs no index. The columns stay as they were, the operator code
  included.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

DROP TABLE REP_REVISE;

COMMIT;

CREATE GLOBAL TEMPORARY TABLE REP_REVISE (
  REP_REVISE_OC           VARCHAR(6),
  REP_REVISE_DATE         DATE,
  REP_REVISE_DOC_ID       INTEGER,
  REP_REVISE_PERIOD       INTEGER,
  REP_REVISE_ORDER_SUM    NUMERIC(18,2),
  REP_REVISE_EXPENSE_SUM  NUMERIC(18,2),
  REP_REVISE_PAYMENT_SUM  NUMERIC(18,2),
  REP_REVISE_REMARK       VARCHAR(500),
  REP_REVISE_CR_DATE      DATE,
  REP_REVISE_CR_TIME      TIME,
  REP_REVISE_CR_OC        VARCHAR(6),
  REP_REVISE_ED_DATE      DATE,
  REP_REVISE_ED_TIME      TIME,
  REP_REVISE_ED_OC        VARCHAR(6)
) ON COMMIT DELETE ROWS;

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (10, '010_search', CURRENT_TIMESTAMP);

COMMIT;


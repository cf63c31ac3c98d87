/*
  014_tree.sql: the downline report's work lines (REP_TREE) live only as long
  as the transaction that builds and shows them. A temporary table keeps each
  connection's lines to itself, costs no shared page writes to fill, and its
  lines go with the rollback that closes the report; the operator code stays
  in every line as before.
*/
SET SQL DIALECT 3;
SET NAMES UTF8;

DROP TABLE REP_TREE;

COMMIT;

CREATE GLOBAL TEMPORARY TABLE REP_TREE (
  REP_TREE_OC          VARCHAR(6),
  REP_TREE_GLOBAL_ID   INTEGER,
  REP_TREE_LEVEL       INTEGER,
  REP_TREE_ID          VARCHAR(10),
  REP_TREE_IS          VARCHAR(10),
  REP_TREE_NAME        VARCHAR(150),
  REP_TREE_TELEPHONES  VARCHAR(100),
  REP_TREE_EMAILS      VARCHAR(100),
  REP_TREE_TYPE        INTEGER,
  REP_TREE_STORE_ID    VARCHAR(10),
  REP_TREE_SUM_SCORES  NUMERIC(18,2),
  REP_TREE_SUM_PRICES  NUMERIC(18,2)
) ON COMMIT DELETE ROWS;
CREATE INDEX IDX_REP_TREE_OC ON REP_TREE (REP_TREE_OC, REP_TREE_GLOBAL_ID);

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (14, '014_tree', CURRENT_TIMESTAMP);

COMMIT;


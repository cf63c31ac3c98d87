/*
  The goods import from the company's price list: one price of a new product in one category.
  Unlike SP_I_U_PRICE it never changes a price that is there already: the import adds products
  and their prices, and a second price for the same pair breaks the primary key, an error that
  undoes the file.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_INSERT_PRICE (
  IP_PR_ARTICLE   INTEGER,
  IP_PR_CATEGORY  INTEGER,
  IP_PR_PRICE     NUMERIC(18,2))
AS
BEGIN
  INSERT INTO PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE)
    VALUES (:IP_PR_ARTICLE, :IP_PR_CATEGORY, :IP_PR_PRICE);
END^

SET TERM ; ^

COMMIT;

INSERT INTO DB_VERSION (VER_NUMBER, VER_NAME, VER_APPLIED)
  VALUES (11, '011_import', CURRENT_TIMESTAMP);

COMMIT;

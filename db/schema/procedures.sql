-- Stored procedures of a company database.

SET TERM ^ ;

-- Levels of the chart of accounts: each level adds 4 digits to the code.
-- 0 when there are no accounts yet.
CREATE OR ALTER PROCEDURE pgetnivel
RETURNS (nivel INTEGER)
AS
BEGIN
  SELECT COALESCE(MAX(CHAR_LENGTH(TRIM(cod))), 0) / 4 FROM cuentas INTO :nivel;
  SUSPEND;
END^

SET TERM ; ^
COMMIT;

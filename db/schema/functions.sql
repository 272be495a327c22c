-- Stored functions. f_lrtrim stands in for the UDF of the same name, so no
-- external library has to be installed beside the server.

SET TERM ^ ;

-- The argument without leading and trailing blanks.
CREATE OR ALTER FUNCTION f_lrtrim(s VARCHAR(4000)) RETURNS VARCHAR(4000) DETERMINISTIC AS
BEGIN
  RETURN TRIM(BOTH ' ' FROM s);
END^

-- A stored code ("000100030012") in its dotted form ("1.3.12"); other texts unchanged.
CREATE OR ALTER FUNCTION f_coddotted(c VARCHAR(20)) RETURNS VARCHAR(30) DETERMINISTIC AS
DECLARE s VARCHAR(20);
DECLARE n INTEGER;
DECLARE r VARCHAR(30);
BEGIN
  s = TRIM(COALESCE(c, ''));
  n = CHAR_LENGTH(s);
  IF (n = 0 OR MOD(n, 4) <> 0) THEN RETURN s;
  -- Unrolled, without a loop or a pattern test: reports call this once per journal line.
  BEGIN
    r = CAST(CAST(LEFT(s, 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 4) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 5 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 8) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 9 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 12) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 13 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 16) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 17 FOR 4) AS INTEGER) AS VARCHAR(5));
    RETURN r;
    WHEN ANY DO RETURN s; -- not digits: unchanged
  END
END^

SET TERM ; ^
COMMIT;

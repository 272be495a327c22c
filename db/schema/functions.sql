-- Stored functions. f_lrtrim stands in for the UDF of the same name, so no
-- external library has to be installed beside the server.

SET TERM ^ ;

-- The argument without leading and trailing blanks.
CREATE FUNCTION f_lrtrim(s VARCHAR(4000)) RETURNS VARCHAR(4000) DETERMINISTIC AS
BEGIN
  RETURN TRIM(BOTH ' ' FROM s);
END^

-- A stored code ("000100030012") in its dotted form ("1.3.12"); other texts unchanged.
CREATE FUNCTION f_coddotted(c VARCHAR(20)) RETURNS VARCHAR(30) DETERMINISTIC AS
DECLARE s VARCHAR(20);
DECLARE r VARCHAR(30) = '';
DECLARE i INTEGER = 1;
BEGIN
  s = TRIM(COALESCE(c, ''));
  IF (s = '' OR s NOT SIMILAR TO '[0-9]+' OR MOD(CHAR_LENGTH(s), 4) <> 0) THEN RETURN s;
  WHILE (i <= CHAR_LENGTH(s)) DO
  BEGIN
    IF (r <> '') THEN r = r || '.';
    r = r || CAST(CAST(SUBSTRING(s FROM i FOR 4) AS INTEGER) AS VARCHAR(5));
    i = i + 4;
  END
  RETURN r;
END^

SET TERM ; ^
COMMIT;

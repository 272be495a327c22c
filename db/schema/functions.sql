-- Stored functions. f_lrtrim stands in for the UDF of the same name, so no
-- external library has to be installed beside the server.

SET TERM ^ ;

-- The argument without leading and trailing blanks.
CREATE FUNCTION f_lrtrim(s VARCHAR(4000)) RETURNS VARCHAR(4000) DETERMINISTIC AS
BEGIN
  RETURN TRIM(BOTH ' ' FROM s);
END^

SET TERM ; ^
COMMIT;

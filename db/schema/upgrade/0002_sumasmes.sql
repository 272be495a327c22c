-- Monthly sums per year and account, kept by a trigger on pases (see reports.sql) so that a
-- trial balance reads one row per account and month instead of every line. The trigger only
-- inserts rows (pendiente = 1, with the signs of the change): two users posting to the same
-- account never wait on each other; FoldMonthlySums later merges them into one row per key
-- (pendiente = 0). Readers sum every row of a key.
-- Files made before the schema had a version may have the table already: it is created only
-- when missing, and its rows are rebuilt from the lines after every upgrade (derived.sql).

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'SUMASMES')) THEN
  BEGIN
    EXECUTE STATEMENT '
CREATE TABLE sumasmes (
  idej          INTEGER NOT NULL,
  cod           VARCHAR(20) CHARACTER SET OCTETS NOT NULL,
  an            SMALLINT NOT NULL,
  mes           SMALLINT NOT NULL,
  n             INTEGER NOT NULL,
  d             BIGINT NOT NULL,
  h             BIGINT NOT NULL,
  pendiente     SMALLINT NOT NULL
)';
    -- In this order a year's sums come out in code and month order without a sort.
    EXECUTE STATEMENT 'CREATE INDEX ix_sumasmes ON sumasmes (idej, cod, an, mes)';
    EXECUTE STATEMENT 'CREATE INDEX ix_sumasmes_pendiente ON sumasmes (idej, pendiente)';
  END
END^

SET TERM ; ^

-- The schema version of the company file: the number of the last upgrade step applied, and a
-- digest of the procedure, trigger and view scripts (and of the rebuild of derived data) that
-- were last installed. A file with neither is of the first version.
CREATE TABLE esquema (
  version       INTEGER NOT NULL,
  rutinas       VARCHAR(40) NOT NULL
);

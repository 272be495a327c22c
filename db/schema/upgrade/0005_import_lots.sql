-- The entries each import lot stored, with a fingerprint of the entry as stored: deleting the
-- last lot removes only these entries, and only while they are unchanged (an entry copied or
-- edited since is kept).
-- Imports look vouchers up by number, and every new entry reads the year's highest number.

CREATE TABLE lotesimp (
  nlote         INTEGER NOT NULL,
  idasi         INTEGER NOT NULL,
  huella        VARCHAR(64) NOT NULL,
  CONSTRAINT uq_lotesimp UNIQUE (nlote, idasi)
);

CREATE INDEX ix_asientos_nro ON asientos (nro);
CREATE DESCENDING INDEX ix_asientos_ej_num_desc ON asientos (idej, num);

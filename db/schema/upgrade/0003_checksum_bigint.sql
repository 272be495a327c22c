-- The sum of an entry's line ids passes 2^31 - 1 once the ids are in the thousands of millions:
-- the checksum is kept in 64 bits. Widening keeps every stored value.

ALTER TABLE asientos ALTER COLUMN checksum TYPE BIGINT;

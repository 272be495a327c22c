-- The VAT books and the position read one side's vouchers of one VAT month.

CREATE INDEX ix_asientos_ej_clas_mes ON asientos (idej, clas, mes);

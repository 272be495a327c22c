-- The current year of the demo company's books: three generic entries a month (a cash sale, a
-- purchase of goods paid from the bank, sundry expenses paid in cash), numbered from 2. Number 1
-- is the opening entry, made by nubo_demofill from the closing entry of 2025.
-- npas, checksum and imp are computed from the lines at the end.

SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE ej INTEGER;
DECLARE y INTEGER;
DECLARE m INTEGER = 1;
DECLARE n INTEGER = 1;
DECLARE a INTEGER;
DECLARE f DATE;
DECLARE amt BIGINT;
BEGIN
  SELECT MAX(id) FROM ejerc INTO :ej;
  SELECT EXTRACT(YEAR FROM fech1) FROM ejerc WHERE id = :ej INTO :y;

  WHILE (m <= 12) DO
  BEGIN
    f = CAST(y || '-' || m || '-05' AS DATE);
    amt = 12000000 + m * 731500;
    n = n + 1;
    INSERT INTO asientos (idej, num, clas, fecha, descrip, idtip)
      VALUES (:ej, :n, 0, :f, 'Ventas de contado del mes', 0) RETURNING id INTO :a;
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 1, '0001000100010001', 'D', :amt, 'Cobranzas en efectivo', :f, 0, 0);
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 2, '0004000100010001', 'C', :amt, '', :f, 0, 0);

    f = CAST(y || '-' || m || '-12' AS DATE);
    amt = 7000000 + m * 415025;
    n = n + 1;
    INSERT INTO asientos (idej, num, clas, fecha, descrip, idtip)
      VALUES (:ej, :n, 0, :f, 'Compra de mercaderías', 0) RETURNING id INTO :a;
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 1, '0001000100060001', 'D', :amt, 'Reposición de stock', :f, 0, 0);
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 2, '0001000100010002', 'C', :amt, 'Transferencia bancaria', :f, 0, 0);

    f = CAST(y || '-' || m || '-25' AS DATE);
    amt = 950000 + m * 12345;
    n = n + 1;
    INSERT INTO asientos (idej, num, clas, fecha, descrip, idtip)
      VALUES (:ej, :n, 0, :f, 'Gastos varios del mes', 0) RETURNING id INTO :a;
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 1, '0004000200020001', 'D', :amt, 'Librería y limpieza', :f, 0, 0);
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:a, :ej, 2, '0001000100010001', 'C', :amt, '', :f, 0, 0);
    m = m + 1;
  END
END^

SET TERM ; ^

UPDATE asientos a SET
  npas = (SELECT COUNT(*) FROM pases p WHERE p.idasi = a.id),
  checksum = (SELECT COALESCE(SUM(p.id), 0) FROM pases p WHERE p.idasi = a.id),
  imp = (SELECT COALESCE(SUM(p.imp), 0) FROM pases p WHERE p.idasi = a.id AND p.dh = 'D');
COMMIT;

-- The demo company's book of that time: data only, applied to either schema.

-- ==== demo.sql
-- The demo company, applied on top of the template.
-- CUIT 30-71234567-1: weights 5432765432 give 142, 142 mod 11 = 10, check digit 11 - 10 = 1.
UPDATE empresa SET
  nombre = 'EMPRESA DEMO S.A.',
  domicilio = 'Av. Corrientes 1234, Piso 5',
  ciudad = 'Ciudad Autónoma de Buenos Aires',
  codpostal = 'C1043AAZ',
  telefonos = '011 4321-5678',
  email = 'contacto@empresademo.com.ar',
  cuit = '30-71234567-1',
  ingbrut = '901-123456-7',
  ganancias = '30-71234567-1',
  actividades = '464999 ',
  sucursal = 1;

INSERT INTO ejerc (fech1, fech2, descrip, activ, suc, ultfac, idrefun, idcierre)
VALUES ('2026-01-01', '2026-12-31', 'EJERCICIO 2026', '-', 1, 0, 0, 0);
COMMIT;

-- ==== demo_accounts.sql
-- The demo company's chart: the standard chart in 4 levels, and a few providers and
-- customers with valid CUITs (stored as their 11 digits, document type 80).

INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001', 'ACTIVO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('00010001', 'ACTIVO CORRIENTE', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000100010001', 'DISPONIBILIDADES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100010001', 'Caja', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100010002', 'Banco', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000100010006', 'BIENES DE CAMBIO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100060001', 'Mercaderías', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000100010004', 'CREDITOS FISCALES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100040003', 'IVA Crédito Fiscal', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100040012', 'IVA C.F. Retenciones', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100040014', 'IVA C.F. Percepciones', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100040015', 'Ing.Brutos Retenciones', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100040017', 'Ing.Brutos Percepciones', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000100010008', 'CLIENTES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100080001', 'Clientes Varios', 0, 2, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0001000100080002', 'Consumidor Final', 0, 2, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0002', 'PASIVO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('00020001', 'PASIVO CORRIENTE', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000200010003', 'CARGAS FISCALES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0002000100030001', 'IVA Débito Fiscal', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000200010008', 'PROVEEDORES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0002000100080001', 'Proveedores Varios', 0, 1, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0003', 'PATRIMONIO NETO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('00030001', 'PATRIMONIO NETO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000300010001', 'PATRIMONIO NETO', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0003000100010001', 'Capital Social', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0003000100010002', 'Ajustes al Capital', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0003000100010003', 'Ganancias Reservadas', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0003000100010004', 'Resultados no asignados', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004', 'RESULTADOS', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('00040001', 'INGRESOS', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000400010001', 'INGRESOS CORRIENTES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000100010001', 'Ventas de Mercaderías', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000100010002', 'Intereses Percibidos', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000100010003', 'Descuentos Obtenidos', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000100010008', 'Ingresos Varios', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('00040002', 'EGRESOS', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000400020001', 'AMORTIZACIONES', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000200010001', 'Amortizaciones del Ejercicio', 0, 0, 1);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('000400020002', 'GASTOS', 0, 0, 0);
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp) VALUES ('0004000200020001', 'Gastos Varios', 0, 0, 1);

INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0002000100080002', 'Distribuidora del Plata S.A.', 0, 1, 1, 'RI', '80', '30708123451', 'Av. Belgrano 1520', 'Ciudad Autónoma de Buenos Aires', 'Buenos Aires', 'C1093AAP', '011 4381-2200');
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0002000100080003', 'Papelera Norte S.R.L.', 0, 1, 1, 'RI', '80', '30715550004', 'Ruta 9 km 1284', 'San Miguel de Tucumán', 'Tucumán', 'T4000', '0381 442-1010');
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0002000100080004', 'Transportes Gómez', 0, 1, 1, 'MT', '80', '20287654325', 'San Martín 455', 'Rosario', 'Santa Fe', 'S2000', '0341 425-8899');
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0001000100080003', 'Comercial Andina S.A.', 0, 2, 1, 'RI', '80', '30695432107', 'Av. San Juan 2210', 'Mendoza', 'Mendoza', 'M5500', '0261 429-3344');
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0001000100080004', 'Almacén La Esquina', 0, 2, 1, 'MT', '80', '27246801350', 'Mitre 78', 'Córdoba', 'Córdoba', 'X5000', '0351 421-5566');
INSERT INTO cuentas (cod, cuenta, ajus, clase, imp, respiva, tipodoc, doc, dom, loc, provincia, cp, tel)
VALUES ('0001000100080005', 'María López', 0, 2, 1, 'RI', '80', '27314567892', 'Rivadavia 3120', 'La Plata', 'Buenos Aires', 'B1900', '0221 483-7788');

UPDATE empresa SET nivel = 4;
COMMIT;

-- ==== demo_entries.sql
-- A year of the demo company's books: the opening entry and three generic entries a month
-- (a cash sale, a purchase of goods paid from the bank, sundry expenses paid in cash).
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
  f = CAST(y || '-01-01' AS DATE);

  INSERT INTO asientos (idej, num, clas, fecha, descrip, idtip) VALUES (:ej, :n, -1, :f, 'Asiento de Apertura', 0)
    RETURNING id INTO :a;
  INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
    VALUES (:a, :ej, 1, '0001000100010001', 'D', 150000000, 'Saldo inicial', :f, -1, -1);
  INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
    VALUES (:a, :ej, 2, '0001000100010002', 'D', 850000000, 'Saldo inicial', :f, -1, -1);
  INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
    VALUES (:a, :ej, 3, '0001000100060001', 'D', 300000000, 'Existencia inicial', :f, -1, -1);
  INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
    VALUES (:a, :ej, 4, '0003000100010001', 'C', 1000000000, 'Capital suscripto', :f, -1, -1);
  INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
    VALUES (:a, :ej, 5, '0003000100010004', 'C', 300000000, 'Resultados anteriores', :f, -1, -1);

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

-- A company of the previous version of the program, as that version laid out its tables:
-- provider data in auxctas, voucher data in auxasi, decimal line amounts, account codes padded
-- to 20 digits, voucher types as letters, empresa.vmodo below 30. Ids deliberately differ from
-- those a fresh file would assign, and there are more than 20 fiscal years; the entries sit in
-- the 21st and 22nd.

CREATE TABLE empresa (
  id INTEGER, nombre VARCHAR(80), domicilio VARCHAR(80), ciudad VARCHAR(60), codpostal VARCHAR(20),
  telefonos VARCHAR(80), email VARCHAR(80), cuit VARCHAR(20), ingbrut VARCHAR(20), ganancias VARCHAR(20),
  obs VARCHAR(255), logo VARCHAR(255), sucursal INTEGER, desdecuenta CHAR(20), hastacuenta CHAR(20),
  desdefecha DATE, hastafecha DATE, nivel INTEGER, ccodigos VARCHAR(300), cdeha VARCHAR(20),
  vcodigos VARCHAR(300), vdeha VARCHAR(20), vmodo INTEGER);
CREATE TABLE tipoper (id INTEGER, tip VARCHAR(1), descrip VARCHAR(60));
CREATE TABLE cuentas (id INTEGER, cod CHAR(20), idaux INTEGER, nro INTEGER, clase INTEGER, cuenta VARCHAR(60),
  moneda VARCHAR(20), ajus INTEGER, imp INTEGER);
CREATE TABLE auxctas (id INTEGER, respiva VARCHAR(10), loc VARCHAR(60), provincia VARCHAR(60), tipodoc VARCHAR(10),
  doc VARCHAR(30), dom VARCHAR(80), tel VARCHAR(60), cp VARCHAR(20), ib VARCHAR(15), gan VARCHAR(15),
  contacto VARCHAR(80), email VARCHAR(80), web VARCHAR(80), porib NUMERIC(9,2), idtipoper INTEGER);
CREATE TABLE ejerc (id INTEGER, idrefun INTEGER, idcierre INTEGER, suc INTEGER, descrip VARCHAR(40),
  fech1 DATE, fech2 DATE);
CREATE TABLE asientos (id INTEGER, idej INTEGER, idaux INTEGER, num INTEGER, descrip VARCHAR(60), fecha DATE,
  fechav DATE, clase INTEGER, concepto VARCHAR(60));
CREATE TABLE auxasi (id INTEGER, codprov CHAR(20), mes INTEGER, tipo VARCHAR(5), porib NUMERIC(9,2),
  nro VARCHAR(20), nro2 VARCHAR(20), idtipop INTEGER);
CREATE TABLE pases (id INTEGER, cod CHAR(20), idasi INTEGER, idej INTEGER, nconcep INTEGER, dh VARCHAR(1),
  detalle VARCHAR(30), importe NUMERIC(15,2), fecha DATE, fechav DATE, resta VARCHAR(5), nro VARCHAR(5));
COMMIT;

INSERT INTO empresa VALUES (1, 'D''Agostino S.R.L.', 'Av. O''Higgins 1234', 'Córdoba', '5000', '351-555',
  'dagostino@example.com', '30-71234567-8', '901-123', '', 'Los ''viejos'' datos', '', 3,
  '0001', '00040003000000000000', '2023-01-01', '2023-12-31', 0,
  '000400010000000000000001000200000000000000000000000000000000', 'DD', '', '', 20);

INSERT INTO tipoper VALUES (7, 'C', 'Compras de bienes');
INSERT INTO tipoper VALUES (9, 'V', 'Ventas al contado');

INSERT INTO cuentas VALUES (11, '0001', 0, 1, 0, 'ACTIVO', '', 0, 0);
INSERT INTO cuentas VALUES (12, '00010001000000000000', 0, 2, 0, 'Caja', '', 0, 1);
INSERT INTO cuentas VALUES (13, '00010002000000000000', 0, 3, 0, 'IVA Crédito Fiscal', '', 0, 1);
INSERT INTO cuentas VALUES (14, '00020000000000000000', 0, 4, 0, 'PASIVO', '', 0, 0);
INSERT INTO cuentas VALUES (15, '00020001000000000000', 0, 5, 0, 'Proveedores', '', 0, 0);
INSERT INTO cuentas VALUES (16, '00020001000100000000', 31, 6, 1, 'Proveedor D''Oro', '', 0, 1);
INSERT INTO cuentas VALUES (17, '0003', 0, 7, 0, 'PATRIMONIO', '', 0, 0);
INSERT INTO cuentas VALUES (18, '00030001000000000000', 0, 8, 0, 'Capital', '', 0, 1);
INSERT INTO cuentas VALUES (19, '0004', 0, 9, 0, 'RESULTADOS', '', 0, 0);
INSERT INTO cuentas VALUES (20, '00040001000000000000', 0, 10, 0, 'Compras', '', 0, 1);
INSERT INTO cuentas VALUES (21, '00040002000000000000', 0, 11, 0, 'Ventas', '', 0, 1);
INSERT INTO cuentas VALUES (22, '00040003000000000000', 0, 12, 0, 'Resultado del ejercicio', '', 0, 1);

INSERT INTO auxctas VALUES (31, 'RI', 'Córdoba', 'Córdoba', '', '20-12345678-6', 'San Martín 1', '', '5000',
  '', '', 'José D''Oro', '', '', 3.5, 7);

-- Twenty empty years first (2001-2020), then the two with entries.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE y INTEGER = 2001;
BEGIN
  WHILE (y <= 2020) DO
  BEGIN
    INSERT INTO ejerc VALUES (:y - 1800, 0, 0, 3, 'Ejercicio ' || :y,
      CAST(:y || '-01-01' AS DATE), CAST(:y || '-12-31' AS DATE));
    y = y + 1;
  END
END^
SET TERM ; ^
INSERT INTO ejerc VALUES (221, 504, 0, 3, 'Ejercicio 2023 (D''Agostino)', '2023-01-01', '2023-12-31');
INSERT INTO ejerc VALUES (222, 0, 0, 3, 'Ejercicio 2024', '2024-01-01', '2024-12-31');

-- 2023: opening, a purchase voucher, a general entry, the result closing.
INSERT INTO asientos VALUES (501, 221, -1, 1, 'Asiento de apertura', '2023-01-01', '2023-01-01', 0, '');
INSERT INTO pases VALUES (901, '00010001000000000000', 501, 221, -1, 'D', '', 1000.00, '2023-01-01', '2023-01-01', '0', '1');
INSERT INTO pases VALUES (902, '00030001000000000000', 501, 221, -1, 'H', '', 1000.00, '2023-01-01', '2023-01-01', '0', '2');

INSERT INTO asientos VALUES (502, 221, 41, 2, 'FAC-A 0001-00000123 Proveedor D''Oro', '2023-03-10', '2023-04-10', 1, '');
INSERT INTO auxasi VALUES (41, '00020001000100000000', 1479, 'a', 3.5, '000100000123', '000100000123', 7);
INSERT INTO pases VALUES (903, '00040001000000000000', 502, 221, 1, 'D', 'Neto', 100.00, '2023-03-10', '2023-04-10', '0', '2');
INSERT INTO pases VALUES (904, '00010002000000000000', 502, 221, 2, 'D', 'IVA 21%', 21.00, '2023-03-10', '2023-04-10', '0', '3');
INSERT INTO pases VALUES (905, '00010002000000000000', 502, 221, 3, 'D', 'IVA 10,5%', 10.50, '2023-03-10', '2023-04-10', '0', '4');
INSERT INTO pases VALUES (906, '00010002000000000000', 502, 221, 6, 'D', 'Percepción IVA', 3.00, '2023-03-10', '2023-04-10', '0', '5');
INSERT INTO pases VALUES (907, '00020001000100000000', 502, 221, 12, 'H', 'D''Oro', 134.50, '2023-03-10', '2023-04-10', '0', '1');

INSERT INTO asientos VALUES (503, 221, 0, 3, 'Venta a D''Agostino', '2023-06-30', '2023-06-30', 0, '');
INSERT INTO pases VALUES (908, '00010001000000000000', 503, 221, 0, 'D', '', 500.00, '2023-06-30', '2023-06-30', '', '1');
INSERT INTO pases VALUES (909, '00040002000000000000', 503, 221, 0, 'H', '', 500.00, '2023-06-30', '2023-06-30', '', '2');

INSERT INTO asientos VALUES (504, 221, 0, 4, 'Refundición de cuentas de resultado', '2023-12-31', '2023-12-31', 0, '');
INSERT INTO pases VALUES (910, '00040002000000000000', 504, 221, -2, 'D', '', 500.00, '2023-12-31', '2023-12-31', '0', '1');
INSERT INTO pases VALUES (911, '00040001000000000000', 504, 221, -2, 'H', '', 100.00, '2023-12-31', '2023-12-31', '0', '2');
INSERT INTO pases VALUES (912, '00040003000000000000', 504, 221, -2, 'H', '', 400.00, '2023-12-31', '2023-12-31', '0', '3');

-- 2024: a general entry; a purchase with one net for two rates (its nets are 999.99 at 21 % and
-- 234.57 at 10.5 %, the VATs 210.00 and 24.63), its lines out of order; one at 10.5 % alone.
INSERT INTO asientos VALUES (505, 222, 0, 1, 'Aporte', '2024-02-01', '2024-02-01', 0, '');
INSERT INTO pases VALUES (913, '00010001000000000000', 505, 222, 0, 'D', '', 10.25, '2024-02-01', '2024-02-01', '', '1');
INSERT INTO pases VALUES (914, '00030001000000000000', 505, 222, 0, 'H', '', 10.25, '2024-02-01', '2024-02-01', '', '2');

INSERT INTO asientos VALUES (506, 222, 42, 2, 'FAC-A 0002-00000456 Proveedor D''Oro', '2024-05-15', '2024-06-15', 1, '');
INSERT INTO auxasi VALUES (42, '00020001000100000000', 1493, 'A', 3.5, '000200000456', '000200000456', 7);
INSERT INTO pases VALUES (915, '00040001000000000000', 506, 222, 1, 'D', 'Mercaderías', 1234.56, '2024-05-15', '2024-06-15', '0', '1');
INSERT INTO pases VALUES (916, '00010002000000000000', 506, 222, 3, 'D', 'IVA 10,5%', 24.63, '2024-05-15', '2024-06-15', '0', '2');
INSERT INTO pases VALUES (917, '00020001000100000000', 506, 222, 12, 'H', 'D''Oro', 1469.19, '2024-05-15', '2024-06-15', '0', '3');
INSERT INTO pases VALUES (918, '00010002000000000000', 506, 222, 2, 'D', 'IVA 21%', 210.00, '2024-05-15', '2024-06-15', '0', '4');

INSERT INTO asientos VALUES (507, 222, 43, 3, 'FAC-A 0002-00000457 Proveedor D''Oro', '2024-05-20', '2024-06-20', 1, '');
INSERT INTO auxasi VALUES (43, '00020001000100000000', 1493, 'A', 3.5, '000200000457', '000200000457', 7);
INSERT INTO pases VALUES (919, '00020001000100000000', 507, 222, 12, 'H', 'D''Oro', 110.50, '2024-05-20', '2024-06-20', '0', '1');
INSERT INTO pases VALUES (920, '00040001000000000000', 507, 222, 1, 'D', 'Libros', 100.00, '2024-05-20', '2024-06-20', '0', '2');
INSERT INTO pases VALUES (921, '00010002000000000000', 507, 222, 3, 'D', 'IVA 10,5%', 10.50, '2024-05-20', '2024-06-20', '0', '3');

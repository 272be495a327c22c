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

-- How the demo company books its vouchers. Concept lists: one entry per line kind 00 to 12
-- (total, exempt, net, VAT, internal taxes, VAT withholding and perception, gross-income
-- withholding and perception, municipal perception, three own concepts), side and stored code.
-- Purchases go to goods with their VAT credit and the perceptions suffered; freight is the
-- company's own first concept. Sales: customers, sales, VAT debit, and the withholdings that
-- agent customers make, which reduce what they owe.
UPDATE empresa SET
  cconcepts = 'Fletes||',
  ccodlist = 'C0002000100080001|D0001000100060001|D0001000100060001|D0001000100040003|||D0001000100040014||D0001000100040017||D0004000200020001|||',
  vconcepts = '',
  vcodlist = 'D0001000100080001|C0004000100010001|C0004000100010001|C0002000100030001||D0001000100040012||D0001000100040015||||||',
  ctipcompronormal = 'SERVPSERVICIOS PUBLICOS|BANCOGASTOS BANCARIOS|',
  ctipcomprosimple = '3PIVADPERCEPCION IVA ADUANA|5PIBADPERCEPCION IIBB ADUANA|',
  vtipcompronormal = 'LIQTJLIQUIDACION TARJETA CREDITO|',
  vtipcomprosimple = '4SIRCRRETENCION IIBB SIRCREB|';

INSERT INTO tipoper (tip, descrip) VALUES ('C', 'Compra de mercaderías');
INSERT INTO tipoper (tip, descrip) VALUES ('C', 'Gastos generales');
INSERT INTO tipoper (tip, descrip) VALUES ('C', 'Servicios');
INSERT INTO tipoper (tip, descrip) VALUES ('V', 'Venta de mercaderías');
INSERT INTO tipoper (tip, descrip) VALUES ('V', 'Venta con tarjeta de crédito');
UPDATE cuentas SET idtipoper = (SELECT id FROM tipoper WHERE tip = 'C' AND descrip = 'Compra de mercaderías')
WHERE cod IN ('0002000100080002', '0002000100080003');
UPDATE cuentas SET idtipoper = (SELECT id FROM tipoper WHERE tip = 'C' AND descrip = 'Servicios')
WHERE cod = '0002000100080004';
COMMIT;

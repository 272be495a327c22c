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

-- 2025 is filled and closed through the program (nubo_demofill); 2026, the current year, comes
-- last, so it has the highest id.
INSERT INTO ejerc (fech1, fech2, descrip, activ, suc, ultfac, idrefun, idcierre)
VALUES ('2025-01-01', '2025-12-31', 'EJERCICIO 2025', '-', 1, 0, 0, 0);
INSERT INTO ejerc (fech1, fech2, descrip, activ, suc, ultfac, idrefun, idcierre)
VALUES ('2026-01-01', '2026-12-31', 'EJERCICIO 2026', '-', 1, 0, 0, 0);
COMMIT;

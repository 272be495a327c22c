-- Procedures of the query-based reports: vouchers and parties, one row each, and the
-- standard report definitions.

SET TERM ^ ;

-- One row per purchase (cl = 1) or sale (cl = 2) voucher of the fiscal year, by date and entry.
-- Its first 13 lines, in their order, fill the numbered columns; IM0 ... IM12 are the amounts
-- as printed: a line that subtracts is negative. IVA sums the VAT lines, OTROS the lines of
-- kind 4 and above (internal taxes, withholdings, perceptions, additional concepts). NROCOMP
-- and NRO2 are the stored first and last numbers (branch 4 + number 8) that the number-gap
-- report reads.
CREATE OR ALTER PROCEDURE pcompras (ej INTEGER, cl INTEGER)
RETURNS (
  id INTEGER, numas INTEGER, mes INTEGER, clase INTEGER, fech DATE, mes2 DATE,
  tip VARCHAR(10), nro VARCHAR(32), tipnro VARCHAR(32), descrip VARCHAR(60), codpr VARCHAR(30),
  prove VARCHAR(60), cuit VARCHAR(15), loc VARCHAR(30), cp VARCHAR(10), provincia VARCHAR(30),
  clas VARCHAR(2), clas2 VARCHAR(10), clas3 VARCHAR(10), iva NUMERIC(18,2), porib NUMERIC(18,2),
  idpas0 INTEGER, dh0 VARCHAR(1), cod0 VARCHAR(30), det0 VARCHAR(35), im0 NUMERIC(18,2),
  idpas1 INTEGER, dh1 VARCHAR(1), cod1 VARCHAR(30), det1 VARCHAR(30), im1 NUMERIC(18,2),
  idpas2 INTEGER, dh2 VARCHAR(1), cod2 VARCHAR(30), det2 VARCHAR(30), im2 NUMERIC(18,2),
  idpas3 INTEGER, dh3 VARCHAR(1), cod3 VARCHAR(30), det3 VARCHAR(30), im3 NUMERIC(18,2),
  idpas4 INTEGER, dh4 VARCHAR(1), cod4 VARCHAR(30), det4 VARCHAR(30), im4 NUMERIC(18,2),
  idpas5 INTEGER, dh5 VARCHAR(1), cod5 VARCHAR(30), det5 VARCHAR(30), im5 NUMERIC(18,2),
  idpas6 INTEGER, dh6 VARCHAR(1), cod6 VARCHAR(30), det6 VARCHAR(30), im6 NUMERIC(18,2),
  idpas7 INTEGER, dh7 VARCHAR(1), cod7 VARCHAR(30), det7 VARCHAR(30), im7 NUMERIC(18,2),
  idpas8 INTEGER, dh8 VARCHAR(1), cod8 VARCHAR(30), det8 VARCHAR(30), im8 NUMERIC(18,2),
  idpas9 INTEGER, dh9 VARCHAR(1), cod9 VARCHAR(30), det9 VARCHAR(30), im9 NUMERIC(18,2),
  idpas10 INTEGER, dh10 VARCHAR(1), cod10 VARCHAR(30), det10 VARCHAR(30), im10 NUMERIC(18,2),
  idpas11 INTEGER, dh11 VARCHAR(1), cod11 VARCHAR(30), det11 VARCHAR(30), im11 NUMERIC(18,2),
  idpas12 INTEGER, dh12 VARCHAR(1), cod12 VARCHAR(30), det12 VARCHAR(30), im12 NUMERIC(18,2),
  otros NUMERIC(18,2), ref VARCHAR(30), web VARCHAR(80), resta VARCHAR(1),
  nrocomp VARCHAR(20), nro2 VARCHAR(20))
AS
DECLARE k INTEGER;
DECLARE lid INTEGER;
DECLARE ldh VARCHAR(1);
DECLARE lcod VARCHAR(30);
DECLARE ldet VARCHAR(35);
DECLARE lim NUMERIC(18,2);
DECLARE lkind INTEGER;
DECLARE lresta VARCHAR(1);
DECLARE rawnro VARCHAR(20);
DECLARE tl VARCHAR(2);
BEGIN
  FOR SELECT a.id, a.num, a.mes, a.clas, a.fecha, a.tipo, TRIM(COALESCE(a.nro, '')), TRIM(COALESCE(a.nro2, '')),
             COALESCE(a.tip2, '') || COALESCE(a.letra, ''), a.descrip, a.codprov,
             SUBSTRING(COALESCE(a.actividad, '') FROM 4 FOR 2), SUBSTRING(COALESCE(a.actividad, '') FROM 1 FOR 10),
             COALESCE(a.porib, 0) / 100, SUBSTRING(COALESCE(a.ref, '') FROM 1 FOR 30),
             c.cuenta, SUBSTRING(COALESCE(c.doc, '') FROM 1 FOR 15), SUBSTRING(COALESCE(c.loc, '') FROM 1 FOR 30),
             SUBSTRING(COALESCE(c.cp, '') FROM 1 FOR 10), SUBSTRING(COALESCE(c.provincia, '') FROM 1 FOR 30),
             c.web
      FROM asientos a LEFT JOIN cuentas c ON c.cod = a.codprov
      WHERE a.idej = :ej AND a.clas = :cl
      ORDER BY a.fecha, a.num, a.id
      INTO :id, :numas, :mes, :clase, :fech, :tip, :rawnro, :nro2, :tl, :descrip, :codpr, :clas, :clas3, :porib, :ref,
           :prove, :cuit, :loc, :cp, :provincia, :web
  DO
  BEGIN
    IF (mes IS NOT NULL AND mes > 0) THEN
      mes2 = DATEADD(mes - 1 MONTH TO DATE '1900-01-01');
    ELSE
      mes2 = NULL;
    nrocomp = SUBSTRING(rawnro FROM 1 FOR 20);
    IF (CHAR_LENGTH(rawnro) = 12) THEN
      nro = SUBSTRING(rawnro FROM 1 FOR 4) || '-' || SUBSTRING(rawnro FROM 5 FOR 8);
    ELSE
      nro = rawnro;
    clas2 = tl;
    tipnro = SUBSTRING(TRIM(tl || ' ' || nro) FROM 1 FOR 32);
    codpr = f_coddotted(codpr);
    idpas0 = NULL; dh0 = NULL; cod0 = NULL; det0 = NULL; im0 = NULL;
    idpas1 = NULL; dh1 = NULL; cod1 = NULL; det1 = NULL; im1 = NULL;
    idpas2 = NULL; dh2 = NULL; cod2 = NULL; det2 = NULL; im2 = NULL;
    idpas3 = NULL; dh3 = NULL; cod3 = NULL; det3 = NULL; im3 = NULL;
    idpas4 = NULL; dh4 = NULL; cod4 = NULL; det4 = NULL; im4 = NULL;
    idpas5 = NULL; dh5 = NULL; cod5 = NULL; det5 = NULL; im5 = NULL;
    idpas6 = NULL; dh6 = NULL; cod6 = NULL; det6 = NULL; im6 = NULL;
    idpas7 = NULL; dh7 = NULL; cod7 = NULL; det7 = NULL; im7 = NULL;
    idpas8 = NULL; dh8 = NULL; cod8 = NULL; det8 = NULL; im8 = NULL;
    idpas9 = NULL; dh9 = NULL; cod9 = NULL; det9 = NULL; im9 = NULL;
    idpas10 = NULL; dh10 = NULL; cod10 = NULL; det10 = NULL; im10 = NULL;
    idpas11 = NULL; dh11 = NULL; cod11 = NULL; det11 = NULL; im11 = NULL;
    idpas12 = NULL; dh12 = NULL; cod12 = NULL; det12 = NULL; im12 = NULL;
    iva = 0;
    otros = 0;
    resta = '0';
    k = 0;
    FOR SELECT p.id, p.dh, f_coddotted(p.cod), SUBSTRING(COALESCE(p.detalle, '') FROM 1 FOR 30),
               IIF(p.resta = '1', -p.imp, p.imp) / 100.00, COALESCE(p.nconcep, 0), COALESCE(p.resta, '0')
        FROM pases p WHERE p.idasi = :id ORDER BY p.nro, p.id
        INTO :lid, :ldh, :lcod, :ldet, :lim, :lkind, :lresta
    DO
    BEGIN
      IF (k = 0) THEN resta = lresta;
      IF (lkind = 3) THEN iva = iva + lim;
      ELSE IF (lkind >= 4) THEN otros = otros + lim;
      IF (k = 0) THEN
      BEGIN idpas0 = lid; dh0 = ldh; cod0 = lcod; det0 = ldet; im0 = lim; END
      ELSE IF (k = 1) THEN
      BEGIN idpas1 = lid; dh1 = ldh; cod1 = lcod; det1 = ldet; im1 = lim; END
      ELSE IF (k = 2) THEN
      BEGIN idpas2 = lid; dh2 = ldh; cod2 = lcod; det2 = ldet; im2 = lim; END
      ELSE IF (k = 3) THEN
      BEGIN idpas3 = lid; dh3 = ldh; cod3 = lcod; det3 = ldet; im3 = lim; END
      ELSE IF (k = 4) THEN
      BEGIN idpas4 = lid; dh4 = ldh; cod4 = lcod; det4 = ldet; im4 = lim; END
      ELSE IF (k = 5) THEN
      BEGIN idpas5 = lid; dh5 = ldh; cod5 = lcod; det5 = ldet; im5 = lim; END
      ELSE IF (k = 6) THEN
      BEGIN idpas6 = lid; dh6 = ldh; cod6 = lcod; det6 = ldet; im6 = lim; END
      ELSE IF (k = 7) THEN
      BEGIN idpas7 = lid; dh7 = ldh; cod7 = lcod; det7 = ldet; im7 = lim; END
      ELSE IF (k = 8) THEN
      BEGIN idpas8 = lid; dh8 = ldh; cod8 = lcod; det8 = ldet; im8 = lim; END
      ELSE IF (k = 9) THEN
      BEGIN idpas9 = lid; dh9 = ldh; cod9 = lcod; det9 = ldet; im9 = lim; END
      ELSE IF (k = 10) THEN
      BEGIN idpas10 = lid; dh10 = ldh; cod10 = lcod; det10 = ldet; im10 = lim; END
      ELSE IF (k = 11) THEN
      BEGIN idpas11 = lid; dh11 = ldh; cod11 = lcod; det11 = ldet; im11 = lim; END
      ELSE IF (k = 12) THEN
      BEGIN idpas12 = lid; dh12 = ldh; cod12 = lcod; det12 = ldet; im12 = lim; END
      k = k + 1;
    END
    SUSPEND;
  END
END^

-- One row per provider (kind = 1) or customer (kind = 2), by name.
CREATE OR ALTER PROCEDURE pprov (kind INTEGER)
RETURNS (
  cod VARCHAR(20), cod2 VARCHAR(30), cuenta VARCHAR(60), cuenta2 VARCHAR(80), respiva VARCHAR(10),
  loc VARCHAR(30), provincia VARCHAR(30), tdoc VARCHAR(10), doc VARCHAR(30), domic VARCHAR(40),
  telef VARCHAR(30), cpost VARCHAR(10), ib VARCHAR(15), gan VARCHAR(15), contacto VARCHAR(80),
  email VARCHAR(80), web VARCHAR(80))
AS
BEGIN
  FOR SELECT cod, f_coddotted(cod), cuenta, respiva, SUBSTRING(COALESCE(loc, '') FROM 1 FOR 30),
             SUBSTRING(COALESCE(provincia, '') FROM 1 FOR 30), tipodoc, doc, SUBSTRING(COALESCE(dom, '') FROM 1 FOR 40),
             SUBSTRING(COALESCE(tel, '') FROM 1 FOR 30), SUBSTRING(COALESCE(cp, '') FROM 1 FOR 10), ib, gan,
             contacto, email, web
      FROM cuentas WHERE clase = :kind
      ORDER BY cuenta, cod
      INTO :cod, :cod2, :cuenta, :respiva, :loc, :provincia, :tdoc, :doc, :domic, :telef, :cpost, :ib, :gan,
           :contacto, :email, :web
  DO
  BEGIN
    cuenta2 = SUBSTRING(cod2 || ' ' || COALESCE(cuenta, '') FROM 1 FOR 80);
    SUSPEND;
  END
END^

-- Writes the standard report-generator definitions: the field definitions of the four
-- queries (always refreshed; the program reads its own copy of them), and each standard
-- report unless the company already has one of that name.
CREATE OR ALTER PROCEDURE presetquerys
AS
BEGIN
  DELETE FROM defquery WHERE typ = 'Q' AND qry IN ('QC', 'QV', 'QP', 'QCL') AND section = 'Fields';
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '0', '0|FECH|Fecha|date|10|FECHA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '1', '1|NUMAS|Número de asiento|integer|8|ASIENTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '2', '2|MES2|Mes de IVA|m/year|7|MES IVA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '3', '3|TIPNRO|Comprobante|string|18|COMPROBANTE');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '4', '4|TIP|Tipo de comprobante|string|5|TIPO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '5', '5|NRO|Número de comprobante|string|14|NUMERO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '6', '6|DESCRIP|Descripción|string|35|DESCRIPCION');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '7', '7|CODPR|Código de proveedor|string|14|CODIGO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '8', '8|PROVE|Proveedor|string|30|PROVEEDOR');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '9', '9|CUIT|CUIT|string|13|CUIT');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '10', '10|LOC|Localidad|string|18|LOCALIDAD');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '11', '11|CP|Código postal|string|8|C.P.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '12', '12|PROVINCIA|Provincia|string|15|PROVINCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '13', '13|CLAS|Responsabilidad IVA|string|5|RESP.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '14', '14|CLAS2|Tipo y letra|string|5|T-L');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '15', '15|IVA|IVA|float|12|IVA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '16', '16|PORIB|Porcentaje Ingresos Brutos|float|7|% IB');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '17', '17|OTROS|Otros conceptos|float|12|OTROS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '18', '18|REF|Referencia|string|15|REFERENCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '19', '19|IM0|Total|float|13|TOTAL');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '20', '20|IM1|Importe línea 2|float|12|IMPORTE 2');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '21', '21|IM2|Importe línea 3|float|12|IMPORTE 3');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '22', '22|IM3|Importe línea 4|float|12|IMPORTE 4');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '23', '23|IM4|Importe línea 5|float|12|IMPORTE 5');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '24', '24|IM5|Importe línea 6|float|12|IMPORTE 6');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '25', '25|IM6|Importe línea 7|float|12|IMPORTE 7');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '26', '26|IM7|Importe línea 8|float|12|IMPORTE 8');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '27', '27|IM8|Importe línea 9|float|12|IMPORTE 9');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '28', '28|IM9|Importe línea 10|float|12|IMPORTE 10');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '29', '29|IM10|Importe línea 11|float|12|IMPORTE 11');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '30', '30|IM11|Importe línea 12|float|12|IMPORTE 12');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '31', '31|IM12|Importe línea 13|float|12|IMPORTE 13');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '32', '32|DET0|Detalle línea 1|string|20|DETALLE 1');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '33', '33|DET1|Detalle línea 2|string|20|DETALLE 2');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '34', '34|DET2|Detalle línea 3|string|20|DETALLE 3');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '35', '35|DET3|Detalle línea 4|string|20|DETALLE 4');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '36', '36|DET4|Detalle línea 5|string|20|DETALLE 5');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '37', '37|DET5|Detalle línea 6|string|20|DETALLE 6');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '38', '38|DET6|Detalle línea 7|string|20|DETALLE 7');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '39', '39|DET7|Detalle línea 8|string|20|DETALLE 8');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '40', '40|DET8|Detalle línea 9|string|20|DETALLE 9');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '41', '41|DET9|Detalle línea 10|string|20|DETALLE 10');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '42', '42|DET10|Detalle línea 11|string|20|DETALLE 11');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '43', '43|DET11|Detalle línea 12|string|20|DETALLE 12');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '44', '44|DET12|Detalle línea 13|string|20|DETALLE 13');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '45', '45|FECH|Día de la fecha|day|4|DIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '46', '46|FECH|Mes de la fecha|month|4|MES');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'Fields', '47', '47|MES|Mes de IVA (número)|integer|6|MES');
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'Q' AND qry = 'QC' AND section = 'General' AND ky = 'FilterName')) THEN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QC', 'General', 'FilterName', 'Compras por fecha');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '0', '0|FECH|Fecha|date|10|FECHA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '1', '1|NUMAS|Número de asiento|integer|8|ASIENTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '2', '2|MES2|Mes de IVA|m/year|7|MES IVA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '3', '3|TIPNRO|Comprobante|string|18|COMPROBANTE');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '4', '4|TIP|Tipo de comprobante|string|5|TIPO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '5', '5|NRO|Número de comprobante|string|14|NUMERO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '6', '6|DESCRIP|Descripción|string|35|DESCRIPCION');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '7', '7|CODPR|Código de cliente|string|14|CODIGO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '8', '8|PROVE|Cliente|string|30|CLIENTE');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '9', '9|CUIT|CUIT|string|13|CUIT');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '10', '10|LOC|Localidad|string|18|LOCALIDAD');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '11', '11|CP|Código postal|string|8|C.P.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '12', '12|PROVINCIA|Provincia|string|15|PROVINCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '13', '13|CLAS|Responsabilidad IVA|string|5|RESP.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '14', '14|CLAS2|Tipo y letra|string|5|T-L');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '15', '15|IVA|IVA|float|12|IVA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '16', '16|PORIB|Porcentaje Ingresos Brutos|float|7|% IB');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '17', '17|OTROS|Otros conceptos|float|12|OTROS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '18', '18|REF|Referencia|string|15|REFERENCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '19', '19|IM0|Total|float|13|TOTAL');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '20', '20|IM1|Importe línea 2|float|12|IMPORTE 2');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '21', '21|IM2|Importe línea 3|float|12|IMPORTE 3');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '22', '22|IM3|Importe línea 4|float|12|IMPORTE 4');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '23', '23|IM4|Importe línea 5|float|12|IMPORTE 5');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '24', '24|IM5|Importe línea 6|float|12|IMPORTE 6');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '25', '25|IM6|Importe línea 7|float|12|IMPORTE 7');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '26', '26|IM7|Importe línea 8|float|12|IMPORTE 8');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '27', '27|IM8|Importe línea 9|float|12|IMPORTE 9');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '28', '28|IM9|Importe línea 10|float|12|IMPORTE 10');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '29', '29|IM10|Importe línea 11|float|12|IMPORTE 11');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '30', '30|IM11|Importe línea 12|float|12|IMPORTE 12');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '31', '31|IM12|Importe línea 13|float|12|IMPORTE 13');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '32', '32|DET0|Detalle línea 1|string|20|DETALLE 1');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '33', '33|DET1|Detalle línea 2|string|20|DETALLE 2');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '34', '34|DET2|Detalle línea 3|string|20|DETALLE 3');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '35', '35|DET3|Detalle línea 4|string|20|DETALLE 4');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '36', '36|DET4|Detalle línea 5|string|20|DETALLE 5');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '37', '37|DET5|Detalle línea 6|string|20|DETALLE 6');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '38', '38|DET6|Detalle línea 7|string|20|DETALLE 7');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '39', '39|DET7|Detalle línea 8|string|20|DETALLE 8');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '40', '40|DET8|Detalle línea 9|string|20|DETALLE 9');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '41', '41|DET9|Detalle línea 10|string|20|DETALLE 10');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '42', '42|DET10|Detalle línea 11|string|20|DETALLE 11');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '43', '43|DET11|Detalle línea 12|string|20|DETALLE 12');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '44', '44|DET12|Detalle línea 13|string|20|DETALLE 13');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '45', '45|FECH|Día de la fecha|day|4|DIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '46', '46|FECH|Mes de la fecha|month|4|MES');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'Fields', '47', '47|MES|Mes de IVA (número)|integer|6|MES');
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'Q' AND qry = 'QV' AND section = 'General' AND ky = 'FilterName')) THEN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QV', 'General', 'FilterName', 'Ventas por fecha');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '0', '0|COD2|Código|string|14|CODIGO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '1', '1|CUENTA|Nombre|string|35|PROVEEDOR');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '2', '2|CUENTA2|Código y nombre|string|45|PROVEEDOR');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '3', '3|RESPIVA|Responsabilidad IVA|string|6|RESP.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '4', '4|TDOC|Tipo de documento|string|6|T.DOC');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '5', '5|DOC|Documento|string|14|DOCUMENTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '6', '6|DOMIC|Domicilio|string|30|DOMICILIO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '7', '7|LOC|Localidad|string|18|LOCALIDAD');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '8', '8|CPOST|Código postal|string|8|C.P.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '9', '9|PROVINCIA|Provincia|string|15|PROVINCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '10', '10|TELEF|Teléfonos|string|18|TELEFONOS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '11', '11|IB|Ingresos Brutos|string|13|ING. BRUTOS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '12', '12|GAN|Ganancias|string|13|GANANCIAS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '13', '13|CONTACTO|Contacto|string|20|CONTACTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '14', '14|EMAIL|Correo electrónico|string|25|E-MAIL');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'Fields', '15', '15|WEB|Sitio web|string|25|WEB');
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'Q' AND qry = 'QP' AND section = 'General' AND ky = 'FilterName')) THEN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QP', 'General', 'FilterName', 'Proveedores');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '0', '0|COD2|Código|string|14|CODIGO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '1', '1|CUENTA|Nombre|string|35|CLIENTE');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '2', '2|CUENTA2|Código y nombre|string|45|CLIENTE');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '3', '3|RESPIVA|Responsabilidad IVA|string|6|RESP.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '4', '4|TDOC|Tipo de documento|string|6|T.DOC');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '5', '5|DOC|Documento|string|14|DOCUMENTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '6', '6|DOMIC|Domicilio|string|30|DOMICILIO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '7', '7|LOC|Localidad|string|18|LOCALIDAD');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '8', '8|CPOST|Código postal|string|8|C.P.');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '9', '9|PROVINCIA|Provincia|string|15|PROVINCIA');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '10', '10|TELEF|Teléfonos|string|18|TELEFONOS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '11', '11|IB|Ingresos Brutos|string|13|ING. BRUTOS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '12', '12|GAN|Ganancias|string|13|GANANCIAS');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '13', '13|CONTACTO|Contacto|string|20|CONTACTO');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '14', '14|EMAIL|Correo electrónico|string|25|E-MAIL');
  INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'Fields', '15', '15|WEB|Sitio web|string|25|WEB');
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'Q' AND qry = 'QCL' AND section = 'General' AND ky = 'FilterName')) THEN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('Q', 'QCL', 'General', 'FilterName', 'Clientes');
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QC' AND section = 'Compras por fecha')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '0', '0|Fecha|FECHA|10|0|dd/mm/yyyy|0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '1', '1|Número de asiento|ASIENTO|8|0|0|1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '2', '3|Comprobante|COMPROBANTE|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '3', '8|Proveedor|PROVEEDOR|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '4', '9|CUIT|CUIT|13|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '5', '15|IVA|IVA|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '6', '17|Otros conceptos|OTROS|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', '7', '19|Total|TOTAL|13|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por fecha', 'OrderByClause', '000010');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QC' AND section = 'Compras por proveedor')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '0', '8|Proveedor|PROVEEDOR|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '1', '9|CUIT|CUIT|13|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '2', '0|Fecha|FECHA|10|0|dd/mm/yyyy|0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '3', '3|Comprobante|COMPROBANTE|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '4', '15|IVA|IVA|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', '5', '19|Total|TOTAL|13|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QC', 'Compras por proveedor', 'OrderByClause', '080000');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QV' AND section = 'Ventas por fecha')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '0', '0|Fecha|FECHA|10|0|dd/mm/yyyy|0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '1', '1|Número de asiento|ASIENTO|8|0|0|1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '2', '3|Comprobante|COMPROBANTE|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '3', '8|Cliente|CLIENTE|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '4', '9|CUIT|CUIT|13|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '5', '15|IVA|IVA|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '6', '17|Otros conceptos|OTROS|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', '7', '19|Total|TOTAL|13|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por fecha', 'OrderByClause', '000010');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QV' AND section = 'Ventas por cliente')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '0', '8|Cliente|CLIENTE|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '1', '9|CUIT|CUIT|13|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '2', '0|Fecha|FECHA|10|0|dd/mm/yyyy|0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '3', '3|Comprobante|COMPROBANTE|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '4', '15|IVA|IVA|12|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', '5', '19|Total|TOTAL|13|1|0.00;(0.00); |1');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QV', 'Ventas por cliente', 'OrderByClause', '080000');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QP' AND section = 'Proveedores')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '0', '0|Código|CODIGO|14|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '1', '1|Nombre|PROVEEDOR|35|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '2', '3|Responsabilidad IVA|RESP.|6|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '3', '5|Documento|DOCUMENTO|14|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '4', '7|Localidad|LOCALIDAD|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', '5', '10|Teléfonos|TELEFONOS|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores', 'OrderByClause', '010');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QP' AND section = 'Proveedores - domicilios')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '0', '1|Nombre|PROVEEDOR|35|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '1', '6|Domicilio|DOMICILIO|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '2', '7|Localidad|LOCALIDAD|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '3', '8|Código postal|C.P.|8|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '4', '9|Provincia|PROVINCIA|15|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', '5', '14|Correo electrónico|E-MAIL|25|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QP', 'Proveedores - domicilios', 'OrderByClause', '090010');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QCL' AND section = 'Clientes')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '0', '0|Código|CODIGO|14|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '1', '1|Nombre|CLIENTE|35|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '2', '3|Responsabilidad IVA|RESP.|6|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '3', '5|Documento|DOCUMENTO|14|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '4', '7|Localidad|LOCALIDAD|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', '5', '10|Teléfonos|TELEFONOS|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes', 'OrderByClause', '010');
  END
  IF (NOT EXISTS (SELECT 1 FROM defquery WHERE typ = 'F' AND qry = 'QCL' AND section = 'Clientes - domicilios')) THEN
  BEGIN
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '0', '1|Nombre|CLIENTE|35|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '1', '6|Domicilio|DOMICILIO|30|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '2', '7|Localidad|LOCALIDAD|18|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '3', '8|Código postal|C.P.|8|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '4', '9|Provincia|PROVINCIA|15|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', '5', '14|Correo electrónico|E-MAIL|25|0||0');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', 'WhereClause', '');
    INSERT INTO defquery (typ, qry, section, ky, valor) VALUES ('F', 'QCL', 'Clientes - domicilios', 'OrderByClause', '090010');
  END
END^

SET TERM ; ^
COMMIT;

-- Procedures of the journal, the summarised journal, the ledger and the account analysis.
-- Amounts of the journal are cents; the others return decimals with two places.
-- Inclusion flags (apertura, refun, cierre) are 1 or 0: the opening entries are those of
-- class -1, the result-closing and closing entries those named by the year's idrefun and
-- idcierre.

SET TERM ^ ;

-- "mm/yyyy" of a date.
CREATE OR ALTER FUNCTION f_mesanio(d DATE) RETURNS VARCHAR(10) DETERMINISTIC AS
BEGIN
  RETURN LPAD(EXTRACT(MONTH FROM d), 2, '0') || '/' || EXTRACT(YEAR FROM d);
END^

-- "dd/mm/yyyy" of a date.
CREATE OR ALTER FUNCTION f_fechatexto(d DATE) RETURNS VARCHAR(10) DETERMINISTIC AS
BEGIN
  RETURN LPAD(EXTRACT(DAY FROM d), 2, '0') || '/' || f_mesanio(d);
END^

-- Whether the inclusion flags take an entry.
CREATE OR ALTER FUNCTION f_asiincluido(ida INTEGER, clas INTEGER, idrefun INTEGER, idcierre INTEGER,
                              apertura INTEGER, refun INTEGER, cierre INTEGER) RETURNS BOOLEAN DETERMINISTIC AS
BEGIN
  IF (COALESCE(clas, 0) = -1) THEN RETURN apertura = 1;
  IF (ida = idrefun) THEN RETURN refun = 1;
  IF (ida = idcierre) THEN RETURN cierre = 1;
  RETURN TRUE;
END^

-- The journal: the lines of the year's entries dated in the period, entry by entry (date,
-- number, id) and line by line. IDAS tells entries apart even when they share a number.
CREATE OR ALTER PROCEDURE pdiario (idej INTEGER, fdesde DATE, fhasta DATE, apertura INTEGER)
RETURNS (fecha DATE, fechav DATE, nro INTEGER, descrip VARCHAR(60), cod VARCHAR(20), cod2 VARCHAR(30),
         cuent VARCHAR(60), detalle VARCHAR(30), mes VARCHAR(10), clase INTEGER, nconc INTEGER, idas INTEGER,
         debe BIGINT, haber BIGINT)
AS
DECLARE dh VARCHAR(1);
DECLARE imp BIGINT;
DECLARE f1 DATE;
BEGIN
  -- A voucher dated in the days before its year is booked on the year's first day.
  SELECT fech1 FROM ejerc WHERE id = :idej INTO :f1;
  FOR SELECT a.id, MAXVALUE(a.fecha, :f1), a.fechav, a.num, a.descrip, COALESCE(a.clas, 0)
      FROM asientos a
      WHERE a.idej = :idej AND MAXVALUE(a.fecha, :f1) BETWEEN :fdesde AND :fhasta
        AND (:apertura = 1 OR COALESCE(a.clas, 0) <> -1)
      ORDER BY 2, a.num, a.id
      INTO :idas, :fecha, :fechav, :nro, :descrip, :clase
  DO BEGIN
    mes = f_mesanio(fecha);
    FOR SELECT TRIM(p.cod), c.cuenta, p.detalle, COALESCE(p.nconcep, 0), p.dh, p.imp
        FROM pases p LEFT JOIN cuentas c ON c.cod = p.cod
        WHERE p.idasi = :idas
        ORDER BY p.nro, p.id
        INTO :cod, :cuent, :detalle, :nconc, :dh, :imp
    DO BEGIN
      cod2 = f_coddotted(cod);
      debe = IIF(dh = 'D', imp, 0);
      haber = IIF(dh = 'D', 0, imp);
      SUSPEND;
    END
  END
END^

-- The net amount per account of the included entries dated d1..d2, debits first, then
-- credits, each in code order; accounts that net to zero are left out. clase: the entry class
-- to take (1 purchases, 2 sales), or NULL for every class.
CREATE OR ALTER PROCEDURE presumirpases (idej INTEGER, d1 DATE, d2 DATE, apertura INTEGER, refun INTEGER, cierre INTEGER,
                                clase INTEGER)
RETURNS (cod VARCHAR(20), cuent VARCHAR(60), debe BIGINT, haber BIGINT)
AS
DECLARE idrefun INTEGER = 0;
DECLARE idcierre INTEGER = 0;
DECLARE neto BIGINT;
DECLARE f1 DATE;
BEGIN
  SELECT COALESCE(idrefun, 0), COALESCE(idcierre, 0), fech1 FROM ejerc WHERE id = :idej
    INTO :idrefun, :idcierre, :f1;
  FOR SELECT t.cod, t.neto
      FROM (SELECT TRIM(p.cod) AS cod, SUM(IIF(p.dh = 'D', p.imp, -p.imp)) AS neto
            FROM asientos a JOIN pases p ON p.idasi = a.id
            WHERE a.idej = :idej AND MAXVALUE(a.fecha, :f1) BETWEEN :d1 AND :d2
              AND f_asiincluido(a.id, a.clas, :idrefun, :idcierre, :apertura, :refun, :cierre)
              AND (:clase IS NULL OR COALESCE(a.clas, 0) = :clase)
            GROUP BY 1) t
      WHERE t.neto <> 0
      ORDER BY IIF(t.neto > 0, 0, 1), t.cod
      INTO :cod, :neto
  DO BEGIN
    cuent = NULL;
    SELECT cuenta FROM cuentas WHERE cod = :cod INTO :cuent;
    debe = IIF(neto > 0, neto, 0);
    haber = IIF(neto > 0, 0, -neto);
    SUSPEND;
  END
END^

-- The whole period as one entry numbered primero, with the journal's columns. descripcion,
-- when not empty, replaces the entry's generated description. The result-closing and closing
-- entries are always taken.
CREATE OR ALTER PROCEDURE pasresumen2 (idej INTEGER, fdesde DATE, fhasta DATE, primero INTEGER, apertura INTEGER,
                              descripcion VARCHAR(60))
RETURNS (fecha DATE, fechav DATE, nro INTEGER, descrip VARCHAR(60), cod VARCHAR(20), cod2 VARCHAR(30),
         cuent VARCHAR(60), detalle VARCHAR(30), mes VARCHAR(10), clase INTEGER, nconc INTEGER, idas INTEGER,
         debe BIGINT, haber BIGINT)
AS
BEGIN
  nro = primero;
  fecha = fhasta;
  fechav = fhasta;
  mes = f_mesanio(fhasta);
  descrip = COALESCE(NULLIF(TRIM(descripcion), ''),
                     'Asiento resumido del ' || f_fechatexto(fdesde) || ' al ' || f_fechatexto(fhasta));
  clase = 0;
  nconc = 0;
  idas = 0;
  FOR SELECT cod, cuent, debe, haber FROM presumirpases(:idej, :fdesde, :fhasta, :apertura, 1, 1, NULL)
      INTO :cod, :cuent, :debe, :haber
  DO BEGIN
    cod2 = f_coddotted(cod);
    SUSPEND;
  END
END^

-- The summarised journal by month. From the month of inicio to fhasta, each month's included
-- entries dated fdesde..fhasta. solocv = 0: one summarised entry per month; 1: per month the
-- generic entries as they are, then one entry of the purchases and one of the sales.
-- Entries are numbered from primero; descripcion, when not empty, replaces the generated
-- descriptions of the summarised entries.
CREATE OR ALTER PROCEDURE pasresumes (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
                             apertura INTEGER, refun INTEGER, cierre INTEGER, descripcion VARCHAR(60),
                             solocv INTEGER)
RETURNS (me INTEGER, an INTEGER, fecha DATE, fechav DATE, nro INTEGER, cod VARCHAR(20), cod2 VARCHAR(30),
         mes VARCHAR(10), descrip VARCHAR(60), cuent VARCHAR(60), detalle VARCHAR(30),
         debe NUMERIC(18,2), haber NUMERIC(18,2))
AS
DECLARE m1 DATE;
DECLARE d1 DATE;
DECLARE d2 DATE;
DECLARE d BIGINT;
DECLARE h BIGINT;
DECLARE hay INTEGER;
DECLARE k INTEGER;
DECLARE ida INTEGER;
DECLARE ida0 INTEGER;
DECLARE idrefun INTEGER = 0;
DECLARE idcierre INTEGER = 0;
DECLARE dh VARCHAR(1);
DECLARE imp BIGINT;
BEGIN
  SELECT COALESCE(idrefun, 0), COALESCE(idcierre, 0) FROM ejerc WHERE id = :idej INTO :idrefun, :idcierre;
  nro = primero;
  m1 = DATEADD(1 - EXTRACT(DAY FROM COALESCE(inicio, fdesde)) DAY TO COALESCE(inicio, fdesde));
  WHILE (m1 <= fhasta) DO
  BEGIN
    d1 = MAXVALUE(m1, fdesde);
    d2 = MINVALUE(DATEADD(-1 DAY TO DATEADD(1 MONTH TO m1)), fhasta);
    me = EXTRACT(MONTH FROM m1);
    an = EXTRACT(YEAR FROM m1);
    mes = f_mesanio(m1);
    IF (solocv = 1 AND d1 <= d2) THEN
    BEGIN
      -- the month's generic entries, line by line
      ida0 = NULL;
      FOR SELECT a.id, a.fecha, a.fechav, a.descrip, TRIM(p.cod), c.cuenta, p.detalle, p.dh, p.imp
          FROM asientos a JOIN pases p ON p.idasi = a.id LEFT JOIN cuentas c ON c.cod = p.cod
          WHERE a.idej = :idej AND a.fecha BETWEEN :d1 AND :d2 AND COALESCE(a.clas, 0) NOT IN (1, 2)
            AND f_asiincluido(a.id, a.clas, :idrefun, :idcierre, :apertura, :refun, :cierre)
          ORDER BY a.fecha, a.num, a.id, p.nro, p.id
          INTO :ida, :fecha, :fechav, :descrip, :cod, :cuent, :detalle, :dh, :imp
      DO BEGIN
        IF (ida0 IS NOT NULL AND ida <> ida0) THEN nro = nro + 1;
        ida0 = ida;
        cod2 = f_coddotted(cod);
        debe = IIF(dh = 'D', imp, 0) * 0.01;
        haber = IIF(dh = 'D', 0, imp) * 0.01;
        SUSPEND;
      END
      IF (ida0 IS NOT NULL) THEN nro = nro + 1;
    END
    -- the summarised entries: the whole month, or its purchases (1) and its sales (2)
    k = IIF(solocv = 1, 1, 0);
    WHILE (k <= IIF(solocv = 1, 2, 0) AND d1 <= d2) DO
    BEGIN
      hay = 0;
      fecha = d2;
      fechav = d2;
      detalle = NULL;
      descrip = COALESCE(NULLIF(TRIM(descripcion), ''),
                         DECODE(k, 1, 'Compras', 2, 'Ventas', 'Asiento resumido') || ' del mes ' || mes);
      FOR SELECT cod, cuent, debe, haber
          FROM presumirpases(:idej, :d1, :d2, :apertura, :refun, :cierre, IIF(:k = 0, NULL, :k))
          INTO :cod, :cuent, :d, :h
      DO BEGIN
        hay = 1;
        cod2 = f_coddotted(cod);
        debe = d * 0.01;
        haber = h * 0.01;
        SUSPEND;
      END
      IF (hay = 1) THEN nro = nro + 1;
      k = k + 1;
    END
    m1 = DATEADD(1 MONTH TO m1);
  END
END^

-- One summarised entry per month.
CREATE OR ALTER PROCEDURE pasresum2 (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
                            apertura INTEGER, refun INTEGER, cierre INTEGER, descripcion VARCHAR(60))
RETURNS (me INTEGER, an INTEGER, fecha DATE, fechav DATE, nro INTEGER, cod VARCHAR(20), cod2 VARCHAR(30),
         mes VARCHAR(10), descrip VARCHAR(60), cuent VARCHAR(60), detalle VARCHAR(30),
         debe NUMERIC(18,2), haber NUMERIC(18,2))
AS
BEGIN
  FOR SELECT * FROM pasresumes(:idej, :fdesde, :fhasta, :inicio, :primero, :apertura, :refun, :cierre,
                               :descripcion, 0)
      INTO :me, :an, :fecha, :fechav, :nro, :cod, :cod2, :mes, :descrip, :cuent, :detalle, :debe, :haber
  DO SUSPEND;
END^

-- Per month the generic entries as they are, the purchases and the sales summarised.
CREATE OR ALTER PROCEDURE pasresum3 (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
                            apertura INTEGER, refun INTEGER, cierre INTEGER, descripcion VARCHAR(60))
RETURNS (me INTEGER, an INTEGER, fecha DATE, fechav DATE, nro INTEGER, cod VARCHAR(20), cod2 VARCHAR(30),
         mes VARCHAR(10), descrip VARCHAR(60), cuent VARCHAR(60), detalle VARCHAR(30),
         debe NUMERIC(18,2), haber NUMERIC(18,2))
AS
BEGIN
  FOR SELECT * FROM pasresumes(:idej, :fdesde, :fhasta, :inicio, :primero, :apertura, :refun, :cierre,
                               :descripcion, 1)
      INTO :me, :an, :fecha, :fechav, :nro, :cod, :cod2, :mes, :descrip, :cuent, :detalle, :debe, :haber
  DO SUSPEND;
END^

-- The ledger: for each account of the range with lines in the period, its lines by date and
-- entry. ACUDEBE, ACUHABER, ACUSALDO (on every row of the account) sum its lines of the year
-- dated from cero up to the day before fdesde; SALDO is the running balance from there.
-- mensual = 1 adds after each month of an account a row with NRO 0, DESCRIPASI "TOTALES
-- mm/yyyy" (also in DETALL, which the report prints), the month's DEBE and HABER and
-- SALDO = DEBE - HABER.
CREATE OR ALTER PROCEDURE pmayorf (idej INTEGER, desde VARCHAR(20), hasta VARCHAR(20), cero DATE, fdesde DATE, fhasta DATE,
                          mensual INTEGER)
RETURNS (cod VARCHAR(20), cod2 VARCHAR(30), cuenta VARCHAR(60), fech DATE, fechv DATE, nro INTEGER,
         descripasi VARCHAR(60), detall VARCHAR(30), acudebe NUMERIC(18,2), acuhaber NUMERIC(18,2),
         acusaldo NUMERIC(18,2), debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
DECLARE ad BIGINT;
DECLARE ah BIGINT;
DECLARE s BIGINT;
DECLARE md BIGINT;
DECLARE mh BIGINT;
DECLARE dh VARCHAR(1);
DECLARE imp BIGINT;
DECLARE f DATE;
DECLARE fv DATE;
DECLARE n INTEGER;
DECLARE dsc VARCHAR(60);
DECLARE det VARCHAR(30);
DECLARE mesant DATE;
DECLARE mesfila DATE;
BEGIN
  FOR SELECT TRIM(c.cod), c.cuenta
      FROM cuentas c
      WHERE f_enrango(c.cod, :desde, :hasta)
        AND EXISTS (SELECT 1 FROM pases p WHERE p.idej = :idej AND p.cod = c.cod AND p.fecha BETWEEN :fdesde AND :fhasta)
      ORDER BY c.cod
      INTO :cod, :cuenta
  DO BEGIN
    cod2 = f_coddotted(cod);
    SELECT COALESCE(SUM(IIF(dh = 'D', imp, 0)), 0), COALESCE(SUM(IIF(dh = 'D', 0, imp)), 0)
      FROM pases
      WHERE idej = :idej AND cod = :cod AND fecha >= :cero AND fecha < :fdesde
      INTO :ad, :ah;
    acudebe = ad * 0.01;
    acuhaber = ah * 0.01;
    acusaldo = (ad - ah) * 0.01;
    s = ad - ah;
    md = 0;
    mh = 0;
    mesant = NULL;
    -- A last row without a date closes the account's last month.
    FOR SELECT t.fecha, t.fechav, t.num, t.descrip, t.detalle, t.dh, t.imp
        FROM (SELECT 0 AS k, p.fecha, p.fechav, a.num, a.descrip, p.detalle, p.dh, p.imp, p.idasi, p.nro, p.id
              FROM pases p LEFT JOIN asientos a ON a.id = p.idasi
              WHERE p.idej = :idej AND p.cod = :cod AND p.fecha BETWEEN :fdesde AND :fhasta
              UNION ALL
              SELECT 1, CAST(NULL AS DATE), CAST(NULL AS DATE), CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(60)),
                     CAST(NULL AS VARCHAR(30)), CAST(NULL AS VARCHAR(1)), CAST(NULL AS BIGINT), CAST(NULL AS INTEGER),
                     CAST(NULL AS INTEGER), CAST(NULL AS INTEGER)
              FROM rdb$database) t
        ORDER BY t.k, t.fecha, t.num, t.idasi, t.nro, t.id
        INTO :f, :fv, :n, :dsc, :det, :dh, :imp
    DO BEGIN
      mesfila = IIF(f IS NULL, NULL, DATEADD(1 - EXTRACT(DAY FROM f) DAY TO f));
      IF (mensual = 1 AND mesant IS NOT NULL AND (f IS NULL OR mesfila <> mesant)) THEN
      BEGIN
        fech = DATEADD(-1 DAY TO DATEADD(1 MONTH TO mesant));
        fechv = NULL;
        nro = 0;
        descripasi = 'TOTALES ' || f_mesanio(mesant);
        detall = descripasi;
        debe = md * 0.01;
        haber = mh * 0.01;
        saldo = (md - mh) * 0.01;
        SUSPEND;
        md = 0;
        mh = 0;
      END
      IF (f IS NOT NULL) THEN
      BEGIN
        mesant = mesfila;
        fech = f;
        fechv = fv;
        nro = n;
        descripasi = dsc;
        detall = det;
        debe = IIF(dh = 'D', imp, 0) * 0.01;
        haber = IIF(dh = 'D', 0, imp) * 0.01;
        s = s + IIF(dh = 'D', imp, -imp);
        md = md + IIF(dh = 'D', imp, 0);
        mh = mh + IIF(dh = 'D', 0, imp);
        saldo = s * 0.01;
        SUSPEND;
      END
    END
  END
END^

-- The analysis rows of an account (and its sub-accounts) in the days d1..d2 of a year, one
-- row per month (pormes = 1) or per day. The bars are scaled so the largest debit or credit
-- of the rows is 100, and the largest balance is 100. No movements, no rows.
CREATE OR ALTER PROCEDURE prescta (cod VARCHAR(20), idej INTEGER, d1 DATE, d2 DATE, pormes INTEGER)
RETURNS (idstr VARCHAR(20), debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         pordebe INTEGER, porhaber INTEGER, porsaldo INTEGER)
AS
DECLARE maxdh BIGINT;
DECLARE maxs BIGINT;
DECLARE f DATE;
DECLARE f2 DATE;
DECLARE d BIGINT;
DECLARE h BIGINT;
BEGIN
  cod = TRIM(cod);
  SELECT MAX(MAXVALUE(t.d, t.h)), MAX(ABS(t.d - t.h))
    FROM (SELECT IIF(:pormes = 1, EXTRACT(YEAR FROM fecha) * 100 + EXTRACT(MONTH FROM fecha), fecha - DATE '2000-01-01') AS k,
                 SUM(IIF(dh = 'D', imp, 0)) AS d, SUM(IIF(dh = 'D', 0, imp)) AS h
          FROM pases
          WHERE idej = :idej AND cod STARTING WITH :cod AND fecha BETWEEN :d1 AND :d2
          GROUP BY 1) t
    INTO :maxdh, :maxs;
  IF (COALESCE(maxdh, 0) = 0) THEN EXIT;
  f = IIF(pormes = 1, DATEADD(1 - EXTRACT(DAY FROM d1) DAY TO d1), d1);
  WHILE (f <= d2) DO
  BEGIN
    f2 = IIF(pormes = 1, DATEADD(-1 DAY TO DATEADD(1 MONTH TO f)), f);
    SELECT COALESCE(SUM(IIF(dh = 'D', imp, 0)), 0), COALESCE(SUM(IIF(dh = 'D', 0, imp)), 0)
      FROM pases
      WHERE idej = :idej AND cod STARTING WITH :cod AND fecha BETWEEN MAXVALUE(:f, :d1) AND MINVALUE(:f2, :d2)
      INTO :d, :h;
    IF (pormes = 1) THEN
      idstr = f_mesanio(f);
    ELSE
      idstr = DECODE(EXTRACT(WEEKDAY FROM f), 0, 'DOM', 1, 'LUN', 2, 'MAR', 3, 'MIE', 4, 'JUE', 5, 'VIE', 'SAB')
              || ' ' || f_fechatexto(f);
    debe = d * 0.01;
    haber = h * 0.01;
    saldo = (d - h) * 0.01;
    pordebe = ROUND(d * 100.0 / maxdh);
    porhaber = ROUND(h * 100.0 / maxdh);
    porsaldo = IIF(maxs = 0, 0, ROUND(ABS(d - h) * 100.0 / maxs));
    SUSPEND;
    f = IIF(pormes = 1, DATEADD(1 MONTH TO f), DATEADD(1 DAY TO f));
  END
END^

-- The analysis by month of the fiscal year.
CREATE OR ALTER PROCEDURE presctaxmes (cod VARCHAR(20), idej INTEGER)
RETURNS (idstr VARCHAR(20), debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         pordebe INTEGER, porhaber INTEGER, porsaldo INTEGER)
AS
DECLARE d1 DATE;
DECLARE d2 DATE;
BEGIN
  SELECT fech1, fech2 FROM ejerc WHERE id = :idej INTO :d1, :d2;
  IF (d1 IS NULL) THEN EXIT;
  FOR SELECT * FROM prescta(:cod, :idej, :d1, :d2, 1)
      INTO :idstr, :debe, :haber, :saldo, :pordebe, :porhaber, :porsaldo
  DO SUSPEND;
END^

-- The analysis by day of the month that starts on mes.
CREATE OR ALTER PROCEDURE presctaxdia (cod VARCHAR(20), mes DATE, idej INTEGER)
RETURNS (idstr VARCHAR(20), debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         pordebe INTEGER, porhaber INTEGER, porsaldo INTEGER)
AS
DECLARE d1 DATE;
BEGIN
  d1 = DATEADD(1 - EXTRACT(DAY FROM mes) DAY TO mes);
  FOR SELECT * FROM prescta(:cod, :idej, :d1, DATEADD(-1 DAY TO DATEADD(1 MONTH TO :d1)), 0)
      INTO :idstr, :debe, :haber, :saldo, :pordebe, :porhaber, :porsaldo
  DO SUSPEND;
END^

SET TERM ; ^
COMMIT;

-- Procedures of the chart, balance and trial-balance reports.

SET TERM ^ ;

-- Whether a code lies in a report's account range; the end bound takes its sub-accounts.
CREATE OR ALTER FUNCTION f_enrango(cod VARCHAR(20), desde VARCHAR(20), hasta VARCHAR(20)) RETURNS BOOLEAN DETERMINISTIC AS
BEGIN
  RETURN cod >= desde AND (cod <= hasta OR cod STARTING WITH hasta);
END^

-- Adds to tmp_sumas, for each upper level, the sums of the posting rows below it.
CREATE OR ALTER PROCEDURE psumarniveles
AS
DECLARE k INTEGER = 1;
BEGIN
  WHILE (k < 5) DO
  BEGIN
    INSERT INTO tmp_sumas (cod, an, mes, base, d, h)
      SELECT SUBSTRING(cod FROM 1 FOR 4 * :k), an, mes, 0, SUM(d), SUM(h)
      FROM tmp_sumas
      WHERE base = 1 AND CHAR_LENGTH(cod) > 4 * :k
      GROUP BY 1, 2, 3;
    k = k + 1;
  END
END^

-- Every change of a line reaches sumasmes as rows to add: minus the old line, plus the new.
CREATE OR ALTER TRIGGER pases_sumasmes FOR pases ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
  IF (UPDATING) THEN
    IF (old.idej = new.idej AND old.cod = new.cod AND old.dh = new.dh AND old.imp = new.imp
        AND old.fecha IS NOT DISTINCT FROM new.fecha) THEN
      EXIT;
  IF (NOT INSERTING AND old.fecha IS NOT NULL) THEN
    INSERT INTO sumasmes (idej, cod, an, mes, n, d, h, pendiente)
      VALUES (old.idej, old.cod, EXTRACT(YEAR FROM old.fecha), EXTRACT(MONTH FROM old.fecha), -1,
              IIF(old.dh = 'D', -old.imp, 0), IIF(old.dh = 'D', 0, -old.imp), 1);
  IF (NOT DELETING AND new.fecha IS NOT NULL) THEN
    INSERT INTO sumasmes (idej, cod, an, mes, n, d, h, pendiente)
      VALUES (new.idej, new.cod, EXTRACT(YEAR FROM new.fecha), EXTRACT(MONTH FROM new.fecha), 1,
              IIF(new.dh = 'D', new.imp, 0), IIF(new.dh = 'D', 0, new.imp), 1);
END^

-- Merges a year's pending rows of sumasmes into one row per key. Run in a snapshot
-- transaction: it deletes exactly the pending rows it summed, and rows committed meanwhile
-- stay pending for the next run.
CREATE OR ALTER PROCEDURE pplegarsumas (idej INTEGER)
AS
DECLARE cod VARCHAR(20) CHARACTER SET OCTETS;
DECLARE an SMALLINT;
DECLARE mes SMALLINT;
DECLARE n INTEGER;
DECLARE d BIGINT;
DECLARE h BIGINT;
BEGIN
  FOR SELECT cod, an, mes, SUM(n), SUM(d), SUM(h) FROM sumasmes
      WHERE idej = :idej AND pendiente = 1
      GROUP BY cod, an, mes
      INTO :cod, :an, :mes, :n, :d, :h
  DO BEGIN
    UPDATE sumasmes s SET s.n = s.n + :n, s.d = s.d + :d, s.h = s.h + :h
      WHERE s.idej = :idej AND s.cod = :cod AND s.an = :an AND s.mes = :mes AND s.pendiente = 0;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO sumasmes (idej, cod, an, mes, n, d, h, pendiente) VALUES (:idej, :cod, :an, :mes, :n, :d, :h, 0);
    DELETE FROM sumasmes s
      WHERE s.idej = :idej AND s.cod = :cod AND s.an = :an AND s.mes = :mes AND s.pendiente = 0
        AND s.n = 0 AND s.d = 0 AND s.h = 0;
  END
  DELETE FROM sumasmes WHERE idej = :idej AND pendiente = 1;
END^

-- Debit and credit sums of the period per account with lines and month, in code order, for
-- pSumySal2 (the report itself runs the same selects directly and rolls the upper levels up
-- while it reads). Whole months come from sumasmes in index order, without a sort; a period
-- that starts or ends inside a month adds those days from the lines themselves.
CREATE OR ALTER PROCEDURE psumasmes (
  idej   INTEGER,
  fdesde DATE,
  fhasta DATE)
RETURNS (
  cod VARCHAR(20),
  an  INTEGER,
  mes INTEGER,
  d   BIGINT,
  h   BIGINT)
AS
DECLARE m1 INTEGER;
DECLARE m2 INTEGER;
BEGIN
  -- The first and last whole month of the period, as year * 12 + month.
  m1 = EXTRACT(YEAR FROM fdesde) * 12 + EXTRACT(MONTH FROM fdesde) + IIF(EXTRACT(DAY FROM fdesde) = 1, 0, 1);
  m2 = EXTRACT(YEAR FROM fhasta) * 12 + EXTRACT(MONTH FROM fhasta) - IIF(EXTRACT(DAY FROM fhasta + 1) = 1, 0, 1);
  IF (EXTRACT(DAY FROM fdesde) = 1 AND EXTRACT(DAY FROM fhasta + 1) = 1) THEN
    FOR SELECT cod, an, mes, SUM(d), SUM(h) FROM sumasmes
        WHERE idej = :idej AND an * 12 + mes BETWEEN :m1 AND :m2
        GROUP BY cod, an, mes
        HAVING SUM(n) <> 0
        ORDER BY cod, an, mes
        INTO :cod, :an, :mes, :d, :h
    DO SUSPEND;
  ELSE
    FOR SELECT cod, an, mes, SUM(d), SUM(h) FROM (
          SELECT cod, an, mes, n, d, h FROM sumasmes
            WHERE idej = :idej AND an * 12 + mes BETWEEN :m1 AND :m2
          UNION ALL
          SELECT CAST(cod AS VARCHAR(20) CHARACTER SET OCTETS), EXTRACT(YEAR FROM fecha), EXTRACT(MONTH FROM fecha), 1,
                 IIF(dh = 'D', imp, 0), IIF(dh = 'D', 0, imp)
            FROM pases
            WHERE idej = :idej AND fecha BETWEEN :fdesde AND :fhasta
              AND EXTRACT(YEAR FROM fecha) * 12 + EXTRACT(MONTH FROM fecha) NOT BETWEEN :m1 AND :m2)
        GROUP BY cod, an, mes
        HAVING SUM(n) <> 0
        ORDER BY cod, an, mes
        INTO :cod, :an, :mes, :d, :h
    DO SUSPEND;
END^

-- The chart of accounts of the range, of the included classes.
CREATE OR ALTER PROCEDURE pplan (
  gen   INTEGER,
  prov  INTEGER,
  cli   INTEGER,
  desde VARCHAR(20),
  hasta VARCHAR(20))
RETURNS (
  cod     VARCHAR(20),
  cod2    VARCHAR(30),
  nro     INTEGER,
  cuenta  VARCHAR(60),
  cuenta2 VARCHAR(80),
  niv     INTEGER,
  abrev   VARCHAR(5),
  debe    NUMERIC(18,2),
  haber   NUMERIC(18,2),
  saldo   NUMERIC(18,2))
AS
BEGIN
  FOR SELECT TRIM(c.cod), c.nro, c.cuenta, c.token
      FROM cuentas c
      WHERE f_enrango(c.cod, :desde, :hasta)
        AND ((COALESCE(c.clase, 0) = 0 AND :gen = 1) OR (c.clase = 1 AND :prov = 1) OR (c.clase = 2 AND :cli = 1))
      ORDER BY c.cod
      INTO :cod, :nro, :cuenta, :abrev
  DO BEGIN
    cod2 = f_coddotted(cod);
    niv = CHAR_LENGTH(cod) / 4;
    cuenta2 = LEFT(RPAD('', 2 * (niv - 1)) || COALESCE(cuenta, ''), 80);
    debe = 0;
    haber = 0;
    saldo = 0;
    SUSPEND;
  END
END^

-- Debit and credit totals of the period for every account of the range: an upper-level
-- account carries the totals of its posting accounts. niveles: "1"/"0" for levels 1..5.
-- modo 1: only accounts with movements in the period.
CREATE OR ALTER PROCEDURE pbalance (
  idej    INTEGER,
  modo    INTEGER,
  desde   VARCHAR(20),
  hasta   VARCHAR(20),
  fdesde  DATE,
  fhasta  DATE,
  niveles VARCHAR(5))
RETURNS (
  cod     VARCHAR(20),
  cod2    VARCHAR(30),
  nro     INTEGER,
  cuenta  VARCHAR(60),
  cuenta2 VARCHAR(80),
  niv     INTEGER,
  abrev   VARCHAR(5),
  debe    NUMERIC(18,2),
  haber   NUMERIC(18,2),
  saldo   NUMERIC(18,2))
AS
DECLARE d BIGINT;
DECLARE h BIGINT;
BEGIN
  DELETE FROM tmp_sumas;
  -- A period of whole months is summed from the monthly sums, any other from the lines.
  IF (EXTRACT(DAY FROM fdesde) = 1 AND EXTRACT(DAY FROM fhasta + 1) = 1) THEN
    INSERT INTO tmp_sumas (cod, an, mes, base, d, h)
      SELECT cod, 0, 0, 1, SUM(d), SUM(h)
      FROM sumasmes
      WHERE idej = :idej AND an * 12 + mes BETWEEN EXTRACT(YEAR FROM :fdesde) * 12 + EXTRACT(MONTH FROM :fdesde)
                                               AND EXTRACT(YEAR FROM :fhasta) * 12 + EXTRACT(MONTH FROM :fhasta)
      GROUP BY cod
      HAVING SUM(n) <> 0;
  ELSE
    -- cod || '' keeps the optimizer from walking the index in code order: a scan of the
    -- year's lines and a sort is several times faster.
    INSERT INTO tmp_sumas (cod, an, mes, base, d, h)
      SELECT cod || '', 0, 0, 1, SUM(IIF(dh = 'D', imp, 0)), SUM(IIF(dh = 'D', 0, imp))
      FROM pases
      WHERE idej = :idej AND fecha BETWEEN :fdesde AND :fhasta
      GROUP BY 1;
  EXECUTE PROCEDURE psumarniveles;

  FOR SELECT TRIM(c.cod), c.nro, c.cuenta, c.token,
             (SELECT SUM(t.d) FROM tmp_sumas t WHERE t.cod = c.cod),
             (SELECT SUM(t.h) FROM tmp_sumas t WHERE t.cod = c.cod)
      FROM cuentas c
      WHERE f_enrango(c.cod, :desde, :hasta)
      ORDER BY c.cod
      INTO :cod, :nro, :cuenta, :abrev, :d, :h
  DO BEGIN
    niv = CHAR_LENGTH(cod) / 4;
    IF (niv BETWEEN 1 AND 5 AND SUBSTRING(COALESCE(niveles, '11111') FROM niv FOR 1) = '1'
        AND (modo <> 1 OR d IS NOT NULL)) THEN
    BEGIN
      d = COALESCE(d, 0);
      h = COALESCE(h, 0);
      cod2 = f_coddotted(cod);
      cuenta2 = LEFT(RPAD('', 2 * (niv - 1)) || COALESCE(cuenta, ''), 80);
      debe = d * 0.01;
      haber = h * 0.01;
      saldo = (d - h) * 0.01;
      SUSPEND;
    END
  END
END^

-- Sums and balances by month: for each account of levels nivel0..nivel1 in the range with
-- movements in the period, one row per month with movements, the month's and the
-- accumulated debit, credit and balance. Ordered by code, then year and month.
CREATE OR ALTER PROCEDURE psumysal2 (
  idej    INTEGER,
  desde   VARCHAR(20),
  hasta   VARCHAR(20),
  fdesde  DATE,
  fhasta  DATE,
  nivel0  INTEGER,
  nivel1  INTEGER)
RETURNS (
  cod   VARCHAR(20),
  cod2  VARCHAR(30),
  cuen  VARCHAR(60),
  mes   INTEGER,
  an    INTEGER,
  deb1  NUMERIC(18,2),
  hab1  NUMERIC(18,2),
  sal1  NUMERIC(18,2),
  deb2  NUMERIC(18,2),
  hab2  NUMERIC(18,2),
  sal2  NUMERIC(18,2))
AS
DECLARE d BIGINT;
DECLARE h BIGINT;
DECLARE ad BIGINT = 0;
DECLARE ah BIGINT = 0;
DECLARE anterior VARCHAR(20) = '';
BEGIN
  DELETE FROM tmp_sumas;
  INSERT INTO tmp_sumas (cod, an, mes, base, d, h)
    SELECT cod, an, mes, 1, d, h FROM psumasmes(:idej, :fdesde, :fhasta);
  EXECUTE PROCEDURE psumarniveles;

  FOR SELECT t.cod, t.an, t.mes, SUM(t.d), SUM(t.h)
      FROM tmp_sumas t
      WHERE CHAR_LENGTH(t.cod) BETWEEN 4 * :nivel0 AND 4 * :nivel1
        AND f_enrango(t.cod, :desde, :hasta)
      GROUP BY t.cod, t.an, t.mes
      ORDER BY t.cod, t.an, t.mes
      INTO :cod, :an, :mes, :d, :h
  DO BEGIN
    IF (cod <> anterior) THEN
    BEGIN
      anterior = cod;
      ad = 0;
      ah = 0;
      cod2 = f_coddotted(cod);
      cuen = NULL;
      SELECT cuenta FROM cuentas WHERE cod = :cod INTO :cuen;
    END
    ad = ad + d;
    ah = ah + h;
    deb1 = d * 0.01;
    hab1 = h * 0.01;
    sal1 = (d - h) * 0.01;
    deb2 = ad * 0.01;
    hab2 = ah * 0.01;
    sal2 = (ad - ah) * 0.01;
    SUSPEND;
  END
END^

SET TERM ; ^
COMMIT;

-- Journal entries: the numbering of new entries, the lists of the entry browser, the lines of
-- one entry, the journal rows of one entry and the renumbering of a year.

SET TERM ^ ;

-- The number a new entry of the year takes: the year's highest plus 1 (1 for the first). The
-- caller locks the year's numbering first, so two workstations never take the same number.
CREATE OR ALTER PROCEDURE psiguienteasiento (ej INTEGER)
RETURNS (numasi INTEGER)
AS
BEGIN
  SELECT COALESCE(MAX(a.num), 0) + 1 FROM asientos a WHERE a.idej = :ej INTO :numasi;
  SUSPEND;
END^

-- The lines of an entry in their order; the amount in the column of its side.
CREATE OR ALTER PROCEDURE pselpases (ida INTEGER)
RETURNS (id INTEGER, idasi INTEGER, cod VARCHAR(20), cuent VARCHAR(60), detalle VARCHAR(30), fecha DATE,
         cod2 VARCHAR(30), dh VARCHAR(1), debe BIGINT, haber BIGINT)
AS
BEGIN
  FOR SELECT p.id, p.idasi, p.cod, c.cuenta, p.detalle, p.fecha, f_coddotted(p.cod), p.dh,
             IIF(p.dh = 'D', p.imp, 0), IIF(p.dh = 'D', 0, p.imp)
      FROM pases p LEFT JOIN cuentas c ON c.cod = p.cod
      WHERE p.idasi = :ida
      ORDER BY p.nro, p.id
      INTO :id, :idasi, :cod, :cuent, :detalle, :fecha, :cod2, :dh, :debe, :haber
  DO SUSPEND;
END^

-- The year's entries of a type (0 generic and opening, 1 purchases, 2 sales, 3 all) and month
-- (0 all), further restricted by an amount in cents (0 any: the entry's total or one of its
-- lines), a text (empty any: in the description or a line's detail, ignoring case and accents)
-- and a date span. Rows come in number order straight from the (idej, num) index, so the
-- first rows arrive before the whole year is read.
CREATE OR ALTER PROCEDURE pselasientos2 (ej INTEGER, tipo INTEGER, mes INTEGER, importe BIGINT, txt VARCHAR(60),
                                desde DATE, hasta DATE)
RETURNS (id INTEGER, num INTEGER, descrip VARCHAR(60), fecha DATE, npas INTEGER, idej INTEGER,
         clase VARCHAR(12), clas INTEGER, nfact VARCHAR(40), idtip INTEGER, marc INTEGER,
         concepto VARCHAR(60), import BIGINT)
AS
DECLARE idrefun INTEGER;
DECLARE idcierre INTEGER;
DECLARE tipo2 VARCHAR(10);
DECLARE letra VARCHAR(1);
DECLARE nro VARCHAR(20);
BEGIN
  SELECT COALESCE(e.idrefun, 0), COALESCE(e.idcierre, 0) FROM ejerc e WHERE e.id = :ej INTO :idrefun, :idcierre;
  txt = TRIM(COALESCE(txt, ''));
  FOR SELECT a.id, a.num, a.descrip, a.fecha, a.npas, a.idej, COALESCE(a.clas, 0), a.idtip, a.marca,
             a.concepto, CAST(a.imp AS BIGINT), a.tipo, a.letra, a.nro
      FROM asientos a
      WHERE a.idej = :ej
        AND (:tipo = 3 OR (:tipo = 0 AND COALESCE(a.clas, 0) <= 0) OR (:tipo > 0 AND a.clas = :tipo))
        AND (:mes = 0 OR EXTRACT(MONTH FROM a.fecha) = :mes)
        AND a.fecha >= :desde AND a.fecha <= :hasta
        AND (:importe = 0 OR CAST(a.imp AS BIGINT) = :importe
             OR EXISTS (SELECT 1 FROM pases p WHERE p.idasi = a.id AND p.imp = :importe))
        AND (:txt = '' OR a.descrip COLLATE UNICODE_CI_AI CONTAINING :txt
             OR EXISTS (SELECT 1 FROM pases p WHERE p.idasi = a.id
                        AND p.detalle COLLATE UNICODE_CI_AI CONTAINING :txt))
      ORDER BY a.idej, a.num
      INTO :id, :num, :descrip, :fecha, :npas, :idej, :clas, :idtip, :marc, :concepto, :import, :tipo2, :letra, :nro
  DO
  BEGIN
    -- CASE over literals gives CHAR padded to the longest one.
    clase = TRIM(CASE
      WHEN id = idcierre THEN 'CIERRE'
      WHEN id = idrefun THEN 'REFUNDICION'
      WHEN clas < 0 THEN 'APERTURA'
      WHEN clas = 1 THEN 'COMPRA'
      WHEN clas = 2 THEN 'VENTA'
      ELSE 'GENERICO' END);
    nfact = '';
    IF (clas IN (1, 2)) THEN
      nfact = TRIM(TRIM(COALESCE(tipo2, '')) || ' ' || TRIM(COALESCE(letra, '')) || ' ' || TRIM(COALESCE(nro, '')));
    SUSPEND;
  END
END^

CREATE OR ALTER PROCEDURE pselasientos (ej INTEGER, tipo INTEGER, mes INTEGER)
RETURNS (id INTEGER, num INTEGER, descrip VARCHAR(60), fecha DATE, npas INTEGER, idej INTEGER,
         clase VARCHAR(12), clas INTEGER, nfact VARCHAR(40), idtip INTEGER, marc INTEGER,
         concepto VARCHAR(60), import BIGINT)
AS
BEGIN
  FOR SELECT id, num, descrip, fecha, npas, idej, clase, clas, nfact, idtip, marc, concepto, import
      FROM pselasientos2(:ej, :tipo, :mes, 0, '', DATE '1800-01-01', DATE '3000-12-31')
      INTO :id, :num, :descrip, :fecha, :npas, :idej, :clase, :clas, :nfact, :idtip, :marc, :concepto, :import
  DO SUSPEND;
END^

-- The year's entries whose debits and credits differ.
CREATE OR ALTER PROCEDURE pselasimal (ej INTEGER)
RETURNS (id INTEGER, num INTEGER, descrip VARCHAR(60), fecha DATE, npas INTEGER, idej INTEGER,
         clase VARCHAR(12), clas INTEGER, nfact VARCHAR(40), idtip INTEGER, marc INTEGER,
         concepto VARCHAR(60), import BIGINT)
AS
BEGIN
  FOR SELECT s.id, s.num, s.descrip, s.fecha, s.npas, s.idej, s.clase, s.clas, s.nfact, s.idtip, s.marc,
             s.concepto, s.import
      FROM pselasientos(:ej, 3, 0) s
      WHERE COALESCE((SELECT SUM(IIF(p.dh = 'D', p.imp, -p.imp)) FROM pases p WHERE p.idasi = s.id), 0) <> 0
      INTO :id, :num, :descrip, :fecha, :npas, :idej, :clase, :clas, :nfact, :idtip, :marc, :concepto, :import
  DO SUSPEND;
END^

-- The journal rows of one entry, with the columns of the journal report.
CREATE OR ALTER PROCEDURE pasiento (ej INTEGER, ida INTEGER)
RETURNS (fecha DATE, fechav DATE, nro INTEGER, descrip VARCHAR(60), cod VARCHAR(20), cod2 VARCHAR(30),
         cuent VARCHAR(60), detalle VARCHAR(30), mes VARCHAR(10), clase INTEGER, nconc INTEGER,
         idas INTEGER, debe BIGINT, haber BIGINT)
AS
BEGIN
  FOR SELECT a.fecha, a.fechav, a.num, a.descrip, p.cod, f_coddotted(p.cod), c.cuenta, p.detalle,
             CAST(COALESCE(a.mes, 0) AS VARCHAR(10)), COALESCE(a.clas, 0), p.nconcep, a.id,
             IIF(p.dh = 'D', p.imp, 0), IIF(p.dh = 'D', 0, p.imp)
      FROM asientos a JOIN pases p ON p.idasi = a.id LEFT JOIN cuentas c ON c.cod = p.cod
      WHERE a.idej = :ej AND a.id = :ida
      ORDER BY p.nro, p.id
      INTO :fecha, :fechav, :nro, :descrip, :cod, :cod2, :cuent, :detalle, :mes, :clase, :nconc, :idas,
           :debe, :haber
  DO SUSPEND;
END^

-- Numbers the year's entries from `primero`: the opening entry first, the result-closing and
-- closing entries last, the others by date (flag 1) or in their present number order (flag 0).
-- Recomputes npas, checksum and imp from the lines on the way, so inconsistent entries are
-- repaired; rows already right are not written.
CREATE OR ALTER PROCEDURE preenum (ej INTEGER, primero INTEGER, flag INTEGER)
RETURNS (result INTEGER)
AS
DECLARE idrefun INTEGER;
DECLARE idcierre INTEGER;
DECLARE v_id INTEGER;
DECLARE v_num INTEGER;
DECLARE v_npas INTEGER;
DECLARE v_chk BIGINT;
DECLARE v_imp NUMERIC(18,2);
DECLARE n INTEGER;
DECLARE c BIGINT;
DECLARE d BIGINT;
DECLARE newnum INTEGER;
BEGIN
  result = 0;
  idrefun = 0;
  idcierre = 0;
  SELECT COALESCE(e.idrefun, 0), COALESCE(e.idcierre, 0) FROM ejerc e WHERE e.id = :ej INTO :idrefun, :idcierre;
  FOR SELECT a.id, a.num, a.npas, a.checksum, a.imp
      FROM asientos a
      WHERE a.idej = :ej
      ORDER BY CASE WHEN a.id = :idcierre THEN 3 WHEN a.id = :idrefun THEN 2
                    WHEN COALESCE(a.clas, 0) < 0 THEN 0 ELSE 1 END,
               IIF(:flag = 1, a.fecha, NULL), a.num, a.fecha, a.id
      INTO :v_id, :v_num, :v_npas, :v_chk, :v_imp
  DO
  BEGIN
    SELECT COUNT(*), COALESCE(SUM(p.id), 0), COALESCE(SUM(IIF(p.dh = 'D', p.imp, 0)), 0)
      FROM pases p WHERE p.idasi = :v_id INTO :n, :c, :d;
    newnum = primero + result;
    IF (v_num IS DISTINCT FROM newnum OR v_npas IS DISTINCT FROM n OR v_chk IS DISTINCT FROM c
        OR v_imp IS DISTINCT FROM d) THEN
      UPDATE asientos SET num = :newnum, npas = :n, checksum = :c, imp = :d WHERE id = :v_id;
    result = result + 1;
  END
  SUSPEND;
END^

SET TERM ; ^
COMMIT;

-- Procedures of the VAT books and of the VAT position. They read the coded voucher lines
-- (pases.ivadata, nconcep, resta) of the vouchers booked in a VAT month (asientos.mes).
-- Every amount is cents (BIGINT); the program formats them. Side (lado): 1 purchases, 2 sales.
-- Month 0 takes every month of the year. A line code's rate is characters 6-9 ("2100").

SET TERM ^ ;

-- The digits of a CUIT as typed or stored ("30-50001091-2" gives "30500010912").
CREATE OR ALTER FUNCTION f_cuitdigitos(s VARCHAR(30)) RETURNS VARCHAR(30) DETERMINISTIC AS
BEGIN
  RETURN REPLACE(REPLACE(REPLACE(REPLACE(TRIM(COALESCE(s, '')), '-', ''), ' ', ''), '.', ''), '/', '');
END^

-- "0002-00000345" from the stored "000200000345".
CREATE OR ALTER FUNCTION f_nrocompro(nro VARCHAR(20)) RETURNS VARCHAR(21) DETERMINISTIC AS
BEGIN
  nro = TRIM(COALESCE(nro, ''));
  IF (CHAR_LENGTH(nro) <= 4) THEN RETURN nro;
  RETURN SUBSTRING(nro FROM 1 FOR 4) || '-' || SUBSTRING(nro FROM 5);
END^

-- The vouchers of a side's book: one row per voucher booked in the month, in date, type and
-- number order. datos: the activity positions of groups 1 to 3, the responsibility, then the
-- voucher's line texts in line order, each followed by "~". tip and refer are there for the
-- caller's filter. minimo: the least total in cents; conretiva / conretib: 0 leaves out the
-- VAT (201) and gross-income (202) withholding certificates; pcuit: the party's CUIT digits,
-- empty for any.
CREATE OR ALTER PROCEDURE plibroiva (idej INTEGER, lado INTEGER, mes INTEGER, minimo BIGINT, conretiva INTEGER,
                                     conretib INTEGER, pcuit VARCHAR(30))
RETURNS (fech DATE, tip VARCHAR(10), prove VARCHAR(60), cuit VARCHAR(30), datos VARCHAR(8191),
         tipnro VARCHAR(21), refer VARCHAR(30), ida INTEGER)
AS
DECLARE actividad VARCHAR(6);
DECLARE linea VARCHAR(255);
DECLARE total BIGINT;
DECLARE imp BIGINT;
DECLARE nconcep INTEGER;
BEGIN
  pcuit = f_cuitdigitos(pcuit);
  FOR SELECT a.id, a.fecha, TRIM(a.tipo), c.cuenta, c.doc, a.actividad, a.nro, a.ref
      FROM asientos a LEFT JOIN cuentas c ON c.cod = a.codprov
      WHERE a.idej = :idej AND a.clas = :lado AND (a.mes = :mes OR :mes = 0)
        AND (:conretiva = 1 OR TRIM(a.tipo) <> '201')
        AND (:conretib = 1 OR TRIM(a.tipo) <> '202')
      ORDER BY a.fecha, CHAR_LENGTH(TRIM(a.tipo)), TRIM(a.tipo), a.nro, a.id
      INTO :ida, :fech, :tip, :prove, :cuit, :actividad, :tipnro, :refer
  DO BEGIN
    IF (pcuit = '' OR f_cuitdigitos(cuit) = pcuit) THEN
    BEGIN
      actividad = TRIM(COALESCE(actividad, ''));
      IF (CHAR_LENGTH(actividad) < 5) THEN actividad = '000RI';
      datos = SUBSTRING(actividad FROM 1 FOR 5);
      total = 0;
      FOR SELECT p.ivadata, p.imp, COALESCE(p.nconcep, 0) FROM pases p
          WHERE p.idasi = :ida
          ORDER BY p.nro, p.id
          INTO :linea, :imp, :nconcep
      DO BEGIN
        IF (linea IS NOT NULL) THEN
        BEGIN
          datos = datos || linea || '~';
          IF (nconcep = 0 AND linea STARTING WITH '00') THEN total = total + imp;
        END
      END
      tipnro = f_nrocompro(tipnro);
      cuit = TRIM(COALESCE(cuit, ''));
      IF (total >= COALESCE(minimo, 0)) THEN SUSPEND;
    END
  END
END^

-- The month's amounts of a side as tokens, for the column totals of the book's dialog: one row
-- per voucher, tipnro starting with "RETIV" / "RETIB" for the certificates 201 / 202, and
-- datos the voucher's lines as 24-character tokens separated by "|": kind (2), "0000", rate in
-- tenths (3, "000" but for VAT lines), " ", subtract flag, " ", cents (12).
CREATE OR ALTER PROCEDURE plibroiva2 (idej INTEGER, lado INTEGER, mes INTEGER, minimo BIGINT, conretiva INTEGER,
                                      conretib INTEGER, pcuit VARCHAR(30))
RETURNS (tipnro VARCHAR(30), datos VARCHAR(8191))
AS
DECLARE ida INTEGER;
DECLARE tip VARCHAR(10);
DECLARE nro VARCHAR(21);
DECLARE imp BIGINT;
DECLARE nconcep INTEGER;
DECLARE resta VARCHAR(1);
DECLARE linea VARCHAR(255);
DECLARE tasa VARCHAR(3);
BEGIN
  FOR SELECT ida, tip, tipnro FROM plibroiva(:idej, :lado, :mes, :minimo, :conretiva, :conretib, :pcuit)
      INTO :ida, :tip, :nro
  DO BEGIN
    tipnro = IIF(tip = '201', 'RETIV', IIF(tip = '202', 'RETIB', LPAD(tip, 5, '0'))) || ' ' || nro;
    datos = '';
    FOR SELECT COALESCE(p.nconcep, 0), p.imp, COALESCE(p.resta, '0'), p.ivadata FROM pases p
        WHERE p.idasi = :ida AND p.ivadata IS NOT NULL
        ORDER BY p.nro, p.id
        INTO :nconcep, :imp, :resta, :linea
    DO BEGIN
      tasa = IIF(nconcep = 3, SUBSTRING(linea FROM 6 FOR 3), '000');
      IF (datos <> '') THEN datos = datos || '|';
      datos = datos || LPAD(nconcep, 2, '0') || '0000' || tasa || ' ' || IIF(resta = '1', '1', '0') || ' '
              || LPAD(imp, 12, '0');
    END
    SUSPEND;
  END
END^

-- The book as a worksheet: one row per voucher of plibroiva's selection with every column of
-- the printed book, signed (a line marked to subtract counts negative).
CREATE OR ALTER PROCEDURE plibroivahoja (idej INTEGER, lado INTEGER, mes INTEGER, minimo BIGINT, conretiva INTEGER,
                                         conretib INTEGER, pcuit VARCHAR(30))
RETURNS (fecha DATE, tip VARCHAR(10), tipnro VARCHAR(21), cuit VARCHAR(30), prove VARCHAR(60), refer VARCHAR(30),
         exento BIGINT, neto BIGINT, iva21 BIGINT, iva105 BIGINT, iva27 BIGINT, iva5 BIGINT, iva25 BIGINT,
         impint BIGINT, retiva BIGINT, periva BIGINT, retib BIGINT, perib BIGINT, permuni BIGINT,
         adic1 BIGINT, adic2 BIGINT, adic3 BIGINT, total BIGINT)
AS
DECLARE ida INTEGER;
DECLARE imp BIGINT;
DECLARE k INTEGER;
DECLARE resta VARCHAR(1);
DECLARE tasa VARCHAR(4);
DECLARE linea VARCHAR(255);
BEGIN
  FOR SELECT ida, fech, tip, tipnro, cuit, prove, refer
      FROM plibroiva(:idej, :lado, :mes, :minimo, :conretiva, :conretib, :pcuit)
      INTO :ida, :fecha, :tip, :tipnro, :cuit, :prove, :refer
  DO BEGIN
    exento = 0; neto = 0; iva21 = 0; iva105 = 0; iva27 = 0; iva5 = 0; iva25 = 0; impint = 0; retiva = 0;
    periva = 0; retib = 0; perib = 0; permuni = 0; adic1 = 0; adic2 = 0; adic3 = 0; total = 0;
    FOR SELECT COALESCE(p.nconcep, 0), p.imp, COALESCE(p.resta, '0'), p.ivadata FROM pases p
        WHERE p.idasi = :ida AND p.ivadata IS NOT NULL
        ORDER BY p.nro, p.id
        INTO :k, :imp, :resta, :linea
    DO BEGIN
      -- The same lines the printed book takes: a 12-character code.
      IF (POSITION('|' IN linea) = 13) THEN
      BEGIN
        IF (resta = '1') THEN imp = -imp;
        tasa = SUBSTRING(linea FROM 6 FOR 4);
        IF (k = 0) THEN total = total + imp;
        ELSE IF (k = 1) THEN exento = exento + imp;
        ELSE IF (k = 2) THEN neto = neto + imp;
        ELSE IF (k = 3 AND tasa = '2100') THEN iva21 = iva21 + imp;
        ELSE IF (k = 3 AND tasa = '1050') THEN iva105 = iva105 + imp;
        ELSE IF (k = 3 AND tasa = '2700') THEN iva27 = iva27 + imp;
        ELSE IF (k = 3 AND tasa = '0500') THEN iva5 = iva5 + imp;
        ELSE IF (k = 3 AND tasa = '0250') THEN iva25 = iva25 + imp;
        ELSE IF (k = 4) THEN impint = impint + imp;
        ELSE IF (k = 5) THEN retiva = retiva + imp;
        ELSE IF (k = 6) THEN periva = periva + imp;
        ELSE IF (k = 7) THEN retib = retib + imp;
        ELSE IF (k = 8) THEN perib = perib + imp;
        ELSE IF (k = 9) THEN permuni = permuni + imp;
        ELSE IF (k = 10) THEN adic1 = adic1 + imp;
        ELSE IF (k = 11) THEN adic2 = adic2 + imp;
        ELSE IF (k = 12) THEN adic3 = adic3 + imp;
      END
    END
    SUSPEND;
  END
END^

-- The amounts of a voucher's lines by what the position reads, signed: exempt, net, internal
-- taxes, VAT and gross-income withholdings and perceptions, the other concepts (municipal
-- perception and the additional ones), total, and VAT at 21 %, 10.5 % and the other rates.
CREATE OR ALTER PROCEDURE pposlineas (ida INTEGER)
RETURNS (exen BIGINT, neto BIGINT, impin BIGINT, retiv BIGINT, periv BIGINT, retib BIGINT, perib BIGINT,
         otros BIGINT, total BIGINT, iva21 BIGINT, iva10 BIGINT, ivax BIGINT)
AS
DECLARE imp BIGINT;
DECLARE k INTEGER;
DECLARE resta VARCHAR(1);
DECLARE linea VARCHAR(255);
BEGIN
  exen = 0; neto = 0; impin = 0; retiv = 0; periv = 0; retib = 0; perib = 0; otros = 0; total = 0;
  iva21 = 0; iva10 = 0; ivax = 0;
  FOR SELECT COALESCE(p.nconcep, 0), p.imp, COALESCE(p.resta, '0'), p.ivadata FROM pases p
      WHERE p.idasi = :ida AND p.ivadata IS NOT NULL
      INTO :k, :imp, :resta, :linea
  DO BEGIN
    IF (POSITION('|' IN linea) = 13) THEN
    BEGIN
      IF (resta = '1') THEN imp = -imp;
      IF (k = 0) THEN total = total + imp;
      ELSE IF (k = 1) THEN exen = exen + imp;
      ELSE IF (k = 2) THEN neto = neto + imp;
      ELSE IF (k = 3 AND SUBSTRING(linea FROM 6 FOR 4) = '2100') THEN iva21 = iva21 + imp;
      ELSE IF (k = 3 AND SUBSTRING(linea FROM 6 FOR 4) = '1050') THEN iva10 = iva10 + imp;
      ELSE IF (k = 3) THEN ivax = ivax + imp;
      ELSE IF (k = 4) THEN impin = impin + imp;
      ELSE IF (k = 5) THEN retiv = retiv + imp;
      ELSE IF (k = 6) THEN periv = periv + imp;
      ELSE IF (k = 7) THEN retib = retib + imp;
      ELSE IF (k = 8) THEN perib = perib + imp;
      ELSE IF (k >= 9 AND k <= 12) THEN otros = otros + imp;
    END
  END
  SUSPEND;
END^

-- The position's sales (lado 2) or purchases (1) per voucher type of the month; TIPO is the
-- type number, which the program shows as its short code.
CREATE OR ALTER PROCEDURE pposiva (lado INTEGER, idej INTEGER, mes INTEGER)
RETURNS (tipo VARCHAR(10), exen BIGINT, neto BIGINT, impin BIGINT, retiv BIGINT, periv BIGINT, retib BIGINT,
         perib BIGINT, otros BIGINT, total BIGINT, iva21 BIGINT, iva10 BIGINT, ivax BIGINT)
AS
BEGIN
  FOR SELECT TRIM(a.tipo), SUM(l.exen), SUM(l.neto), SUM(l.impin), SUM(l.retiv), SUM(l.periv), SUM(l.retib),
             SUM(l.perib), SUM(l.otros), SUM(l.total), SUM(l.iva21), SUM(l.iva10), SUM(l.ivax)
      FROM asientos a CROSS JOIN pposlineas(a.id) l
      WHERE a.idej = :idej AND a.clas = :lado AND a.mes = :mes
      GROUP BY 1
      ORDER BY CHAR_LENGTH(TRIM(a.tipo)), 1
      INTO :tipo, :exen, :neto, :impin, :retiv, :periv, :retib, :perib, :otros, :total, :iva21, :iva10, :ivax
  DO SUSPEND;
END^

-- The vouchers of the month, of both sides, with VAT (k1 = 5, k2 = 6) or gross-income (7, 8)
-- withholdings or perceptions: the party, and the signed amounts of purchases' withholdings
-- and perceptions and of sales' withholdings and perceptions.
CREATE OR ALTER PROCEDURE pposretper (idej INTEGER, mes INTEGER, k1 INTEGER, k2 INTEGER)
RETURNS (fecha DATE, tipo VARCHAR(10), cuit VARCHAR(30), prove VARCHAR(60), dom VARCHAR(80), cp VARCHAR(20),
         loc VARCHAR(60), ref VARCHAR(30), nro VARCHAR(21), retc BIGINT, perc BIGINT, retv BIGINT, perv BIGINT)
AS
DECLARE ida INTEGER;
DECLARE clas INTEGER;
DECLARE ret BIGINT;
DECLARE per BIGINT;
BEGIN
  FOR SELECT a.id, a.clas, a.fecha, TRIM(a.tipo), TRIM(c.doc), c.cuenta, c.dom, c.cp, c.loc, a.ref, a.nro
      FROM asientos a LEFT JOIN cuentas c ON c.cod = a.codprov
      WHERE a.idej = :idej AND a.clas IN (1, 2) AND a.mes = :mes
        AND EXISTS(SELECT 1 FROM pases p WHERE p.idasi = a.id AND p.nconcep IN (:k1, :k2) AND p.imp <> 0)
      ORDER BY a.clas, a.fecha, a.tipo, a.nro, a.id
      INTO :ida, :clas, :fecha, :tipo, :cuit, :prove, :dom, :cp, :loc, :ref, :nro
  DO BEGIN
    SELECT COALESCE(SUM(IIF(p.nconcep = :k1, IIF(p.resta = '1', -p.imp, p.imp), 0)), 0),
           COALESCE(SUM(IIF(p.nconcep = :k2, IIF(p.resta = '1', -p.imp, p.imp), 0)), 0)
      FROM pases p WHERE p.idasi = :ida AND p.nconcep IN (:k1, :k2)
      INTO :ret, :per;
    retc = IIF(clas = 1, ret, 0);
    perc = IIF(clas = 1, per, 0);
    retv = IIF(clas = 2, ret, 0);
    perv = IIF(clas = 2, per, 0);
    nro = f_nrocompro(nro);
    SUSPEND;
  END
END^

-- The VAT withholdings and perceptions of the month.
CREATE OR ALTER PROCEDURE pposperc (idej INTEGER, mes INTEGER)
RETURNS (fecha DATE, tipo VARCHAR(10), cuit VARCHAR(30), prove VARCHAR(60), dom VARCHAR(80), cp VARCHAR(20),
         loc VARCHAR(60), ref VARCHAR(30), nro VARCHAR(21), retc BIGINT, perc BIGINT, retv BIGINT, perv BIGINT)
AS
BEGIN
  FOR SELECT fecha, tipo, cuit, prove, dom, cp, loc, ref, nro, retc, perc, retv, perv FROM pposretper(:idej, :mes, 5, 6)
      INTO :fecha, :tipo, :cuit, :prove, :dom, :cp, :loc, :ref, :nro, :retc, :perc, :retv, :perv
  DO SUSPEND;
END^

-- The gross-income withholdings and perceptions of the month.
CREATE OR ALTER PROCEDURE pposib (idej INTEGER, mes INTEGER)
RETURNS (fecha DATE, tipo VARCHAR(10), cuit VARCHAR(30), clien VARCHAR(60), dom VARCHAR(80), cp VARCHAR(20),
         loc VARCHAR(60), nro VARCHAR(21), retc BIGINT, perc BIGINT, retv BIGINT, perv BIGINT)
AS
BEGIN
  FOR SELECT fecha, tipo, cuit, prove, dom, cp, loc, nro, retc, perc, retv, perv FROM pposretper(:idej, :mes, 7, 8)
      INTO :fecha, :tipo, :cuit, :clien, :dom, :cp, :loc, :nro, :retc, :perc, :retv, :perv
  DO SUSPEND;
END^

-- Gross income of the month's sales per rate (the voucher's porib, hundredths of a percent)
-- and the customer's province: the base (exempt and net), the tax on it, the gross-income
-- perceptions charged and withholdings suffered, and what is left to pay (tax less the
-- withholdings).
CREATE OR ALTER PROCEDURE pposib2 (idej INTEGER, mes INTEGER)
RETURNS (alicib BIGINT, provi VARCHAR(60), salicib VARCHAR(20), neto BIGINT, ibrut BIGINT, perib BIGINT,
         retib BIGINT, apagar BIGINT)
AS
BEGIN
  FOR SELECT CAST(COALESCE(a.porib, 0) AS BIGINT), COALESCE(TRIM(c.provincia), ''),
             SUM(l.exen + l.neto), SUM(l.perib), SUM(l.retib)
      FROM asientos a CROSS JOIN pposlineas(a.id) l LEFT JOIN cuentas c ON c.cod = a.codprov
      WHERE a.idej = :idej AND a.clas = 2 AND a.mes = :mes
      GROUP BY 2, 1
      ORDER BY 2, 1
      INTO :alicib, :provi, :neto, :perib, :retib
  DO BEGIN
    -- Half away from zero, as every rounding of the program.
    ibrut = IIF(neto < 0, -1, 1) * ((ABS(neto) * alicib + 5000) / 10000);
    salicib = TRIM(alicib / 100) || ',' || LPAD(MOD(alicib, 100), 2, '0') || ' %';
    apagar = ibrut - retib;
    SUSPEND;
  END
END^

SET TERM ; ^

-- Purchase and sale vouchers as the tax authority's information files and the gap report read
-- them: amounts summed from the line codes of each voucher's lines, never from the accounts.

SET TERM ^ ;

-- One row per voucher of a side (1 purchases, 2 sales), fiscal year and VAT month, in entry
-- number order (the order the vouchers were entered), its lines read in the order they were
-- stored. The nets and VAT of the three taxed groups come from the lines of
-- kind 02 and 03 (group in character 3); a VAT line's rate text is its rate code, except the
-- 0 % rate (rate position 5 of an ordinary voucher's VAT line), whose code says "2100".
-- A special voucher (idtip below 0) codes every line in group 1: there each rate is a group of
-- its own in the order the rates first appear (a fourth joins the third), the n-th net line
-- belongs to the n-th rate and nets beyond the rates to the last one. retenc sums the
-- withholdings (kinds 05 and 07), which the stored total is net of; nograv the non-taxed
-- concepts (kinds 10 to 12). The export sums the lines the same way in its own code
-- (SumCodedLines); a test keeps both in step.
CREATE OR ALTER PROCEDURE pcyv (side INTEGER, ej INTEGER, mes INTEGER)
RETURNS (fech DATE, nro1 VARCHAR(20), nro2 VARCHAR(20), clien VARCHAR(60), tipdoc VARCHAR(10), doc VARCHAR(30),
         alic1 VARCHAR(4), alic2 VARCHAR(4), alic3 VARCHAR(4), letra VARCHAR(1), tipo INTEGER,
         tot BIGINT, exento BIGINT, neto1 BIGINT, neto2 BIGINT, neto3 BIGINT, iva1 BIGINT, iva2 BIGINT,
         iva3 BIGINT, impint BIGINT, periva BIGINT, perib BIGINT, permuni BIGINT, fechv DATE,
         ivdata VARCHAR(255), retenc BIGINT, nograv BIGINT)
AS
DECLARE id INTEGER;
DECLARE tipotxt VARCHAR(10);
DECLARE code VARCHAR(12);
DECLARE imp BIGINT;
DECLARE kind VARCHAR(2);
DECLARE grp VARCHAR(1);
DECLARE rate VARCHAR(4);
DECLARE special INTEGER;
DECLARE rates INTEGER;
DECLARE nets INTEGER;
BEGIN
  ivdata = '';
  FOR SELECT a.id, a.fecha, TRIM(COALESCE(a.nro, '')), TRIM(COALESCE(a.nro2, '')), COALESCE(c.cuenta, ''),
             TRIM(COALESCE(c.tipodoc, '')), COALESCE(c.doc, ''), a.letra, TRIM(COALESCE(a.tipo, '')), a.fechav,
             IIF(COALESCE(a.idtip, 0) < 0, 1, 0)
      FROM asientos a LEFT JOIN cuentas c ON c.cod = a.codprov
      WHERE a.idej = :ej AND a.mes = :mes AND a.clas = :side
      ORDER BY a.num, a.id
      INTO :id, :fech, :nro1, :nro2, :clien, :tipdoc, :doc, :letra, :tipotxt, :fechv, :special
  DO BEGIN
    tipo = 0;
    IF (tipotxt SIMILAR TO '[0-9]{1,9}') THEN
      tipo = CAST(tipotxt AS INTEGER);
    tot = 0; exento = 0; impint = 0; periva = 0; perib = 0; permuni = 0; retenc = 0; nograv = 0;
    neto1 = 0; neto2 = 0; neto3 = 0; iva1 = 0; iva2 = 0; iva3 = 0;
    alic1 = ''; alic2 = ''; alic3 = '';
    rates = 0; nets = 0;
    FOR SELECT p.imp, SUBSTRING(COALESCE(p.ivadata, '') FROM 1 FOR 12) FROM pases p WHERE p.idasi = :id
        ORDER BY p.id
        INTO :imp, :code
    DO BEGIN
      kind = SUBSTRING(code FROM 1 FOR 2);
      grp = SUBSTRING(code FROM 3 FOR 1);
      IF (CHAR_LENGTH(code) < 12) THEN
        kind = '';
      IF (kind = '00') THEN
        tot = tot + imp;
      ELSE IF (kind = '01') THEN
        exento = exento + imp;
      ELSE IF (kind = '02') THEN
      BEGIN
        IF (special = 1) THEN
        BEGIN
          nets = nets + 1;
          grp = IIF(nets >= 3, '3', CAST(nets AS VARCHAR(1)));
        END
        IF (grp = '2') THEN neto2 = neto2 + imp;
        ELSE IF (grp = '3') THEN neto3 = neto3 + imp;
        ELSE neto1 = neto1 + imp;
      END
      ELSE IF (kind = '03') THEN
      BEGIN
        rate = IIF(SUBSTRING(code FROM 4 FOR 2) = '15', '0000', SUBSTRING(code FROM 6 FOR 4));
        IF (special = 1) THEN
        BEGIN
          IF (rate = alic1) THEN grp = '1';
          ELSE IF (rate = alic2) THEN grp = '2';
          ELSE IF (rate = alic3) THEN grp = '3';
          ELSE
          BEGIN
            rates = rates + 1;
            grp = IIF(rates >= 3, '3', CAST(rates AS VARCHAR(1)));
          END
        END
        IF (grp = '2') THEN BEGIN iva2 = iva2 + imp; alic2 = rate; END
        ELSE IF (grp = '3') THEN BEGIN iva3 = iva3 + imp; alic3 = rate; END
        ELSE BEGIN iva1 = iva1 + imp; alic1 = rate; END
      END
      ELSE IF (kind = '04') THEN
        impint = impint + imp;
      ELSE IF (kind = '05' OR kind = '07') THEN
        retenc = retenc + imp;
      ELSE IF (kind = '06') THEN
        periva = periva + imp;
      ELSE IF (kind = '08') THEN
        perib = perib + imp;
      ELSE IF (kind = '09') THEN
        permuni = permuni + imp;
      ELSE IF (kind = '10' OR kind = '11' OR kind = '12') THEN
        nograv = nograv + imp;
    END
    IF (special = 1 AND rates <= 1) THEN
    BEGIN
      neto1 = neto1 + neto2 + neto3; neto2 = 0; neto3 = 0;
    END
    ELSE IF (special = 1 AND rates = 2) THEN
    BEGIN
      neto2 = neto2 + neto3; neto3 = 0;
    END
    SUSPEND;
  END
END^

SET TERM ; ^

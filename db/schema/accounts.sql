-- Procedures of the account browser: the list of accounts with their amounts, the ledger
-- of one account and its balances per fiscal year.
--
-- The fiscal-year selector of the ledger and balance procedures: a year's id; 0 for the
-- years marked active ('+'); below 0 every year.
-- Amounts are cents. Lines of an opening entry (nconcep -1) make the opening balance; the
-- other lines the debits and credits. Positive balances are debit balances.

SET TERM ^ ;

-- What each journal line adds to its account's opening balance, debits and credits: the one
-- place of this rule for the per-account sums below and the browser's sums per code.
CREATE OR ALTER VIEW vpasesimportes (id, idej, cod, inicio, debe, haber) AS
  SELECT id, idej, cod, IIF(nconcep = -1, IIF(dh = 'D', imp, -imp), 0),
         IIF(nconcep <> -1 AND dh = 'D', imp, 0), IIF(nconcep <> -1 AND dh <> 'D', imp, 0)
    FROM pases^

-- The lines of an account's subtree in a year: opening balance, debits and credits.
-- A posting account has no sub-accounts, so its own code is an exact index lookup.
CREATE OR ALTER PROCEDURE pamounts (idej INTEGER, cod VARCHAR(20), posting INTEGER)
RETURNS (inicio BIGINT, debe BIGINT, haber BIGINT)
AS
BEGIN
  IF (posting <> 0) THEN
    SELECT COALESCE(SUM(v.inicio), 0), COALESCE(SUM(v.debe), 0), COALESCE(SUM(v.haber), 0)
      FROM vpasesimportes v WHERE v.idej = :idej AND v.cod = :cod
      INTO :inicio, :debe, :haber;
  ELSE
    SELECT COALESCE(SUM(v.inicio), 0), COALESCE(SUM(v.debe), 0), COALESCE(SUM(v.haber), 0)
      FROM vpasesimportes v WHERE v.idej = :idej AND v.cod STARTING WITH :cod
      INTO :inicio, :debe, :haber;
  SUSPEND;
END^

-- The year's sums of every code that has lines, in one pass. Grouping on the code as bytes
-- keeps the optimizer from walking the (year, code, date) index in code order, which reads
-- the lines four times slower than the year's pages in their stored order plus a sort.
CREATE OR ALTER PROCEDURE pamountsbycode (idej INTEGER)
RETURNS (cod VARCHAR(20), inicio BIGINT, debe BIGINT, haber BIGINT)
AS
BEGIN
  FOR SELECT CAST(v.cod AS VARCHAR(20) CHARACTER SET OCTETS), SUM(v.inicio), SUM(v.debe), SUM(v.haber)
        FROM vpasesimportes v WHERE v.idej = :idej
        GROUP BY 1
        INTO :cod, :inicio, :debe, :haber
  DO
    SUSPEND;
END^

-- The journal version (gpasesversion): bumped once by every committed transaction that changed
-- journal lines, so a reader that kept sums knows when they are stale.
CREATE OR ALTER TRIGGER pases_changed FOR pases ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  RDB$SET_CONTEXT('USER_TRANSACTION', 'PASES_CHANGED', '1');
END^

CREATE OR ALTER TRIGGER pases_version_commit ACTIVE ON TRANSACTION COMMIT POSITION 0 AS
DECLARE v BIGINT;
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'PASES_CHANGED') = '1') THEN
    v = NEXT VALUE FOR gpasesversion;
END^

-- The accounts the browser lists, in code order from `fromcod` on (stored form, '' for the
-- first); the one definition of the list's filters for pbrcuentas and for the browser's
-- lookups of codes, names and the row count.
CREATE OR ALTER PROCEDURE pbrfiltro (
  posting VARCHAR(20), kind VARCHAR(20), section VARCHAR(20), search VARCHAR(60), locate VARCHAR(60),
  fromcod VARCHAR(20) = '')
RETURNS (
  cod VARCHAR(20), cuenta VARCHAR(60), moneda VARCHAR(20), ajus INTEGER, clase INTEGER,
  token VARCHAR(5), id INTEGER, imp INTEGER)
AS
DECLARE nimp INTEGER;
DECLARE nkind INTEGER;
DECLARE secprefix VARCHAR(4);
DECLARE lowcod VARCHAR(20);
DECLARE highcod VARCHAR(5);
BEGIN
  nimp = CAST(COALESCE(NULLIF(TRIM(posting), ''), '-1') AS INTEGER);
  nkind = CAST(COALESCE(NULLIF(TRIM(kind), ''), '-1') AS INTEGER);
  secprefix = '';
  IF (CAST(COALESCE(NULLIF(TRIM(section), ''), '0') AS INTEGER) > 0) THEN
    secprefix = LPAD(TRIM(section), 4, '0');
  search = TRIM(COALESCE(search, ''));
  locate = TRIM(COALESCE(locate, ''));
  -- One index range [lowcod, highcod) for the start and the section (codes are digits): with a
  -- second condition on the code the optimizer walks the index from the top.
  lowcod = IIF(COALESCE(fromcod, '') > secprefix, fromcod, secprefix);
  highcod = secprefix || '~';
  FOR SELECT c.cod, c.cuenta, c.moneda, c.ajus, c.clase, c.token, c.id, c.imp
        FROM cuentas c
        WHERE c.cod >= :lowcod AND c.cod < :highcod
          AND (:nimp < 0 OR c.imp = :nimp)
          AND (:nkind < 0 OR c.clase = :nkind)
          AND LEFT(c.cod, 4) STARTING WITH :secprefix
          AND (:search = '' OR c.cuenta COLLATE UNICODE_CI_AI CONTAINING :search
               OR UPPER(c.token) = UPPER(:search) OR f_coddotted(c.cod) STARTING WITH :search)
          AND (:locate = '' OR c.cuenta COLLATE UNICODE_CI_AI CONTAINING :locate
               OR UPPER(c.token) = UPPER(:locate) OR f_coddotted(c.cod) STARTING WITH :locate)
        ORDER BY c.cod
        INTO :cod, :cuenta, :moneda, :ajus, :clase, :token, :id, :imp
  DO
    SUSPEND;
END^

-- The browser's list, in code order. Rows come out as the cursor is read, so a client
-- that fetches a screenful waits only for that screenful.
--   ej: year whose amounts the rows carry, 0 for none, -1 for bare rows (to count them); posting: 1, 0 or -1 for any;
--   kind: -1 all, 0 general, 1 providers, 2 customers; section: 0 all or the first group;
--   search: the picker's text (name contains it, token equals it or the dotted code starts
--   with it); locate: the same test, from the browser's "Ubicar texto:" box;
--   fromcod: the stored code the list starts at ('' for the top); nro counts from there.
CREATE OR ALTER PROCEDURE pbrcuentas (
  ej VARCHAR(20), posting VARCHAR(20), kind VARCHAR(20), section VARCHAR(20),
  search VARCHAR(60), locate VARCHAR(60), fromcod VARCHAR(20) = '')
RETURNS (
  nro INTEGER, cod VARCHAR(30), cuenta VARCHAR(60), cuenta2 VARCHAR(80), moneda VARCHAR(20),
  fullpath VARCHAR(255), niv INTEGER, aju INTEGER, subctas INTEGER, clase INTEGER,
  sclase VARCHAR(4), token VARCHAR(5), id INTEGER,
  imp BIGINT, inicio BIGINT, debe BIGINT, haber BIGINT, saldo BIGINT, final BIGINT)
AS
DECLARE idej INTEGER;
DECLARE stored VARCHAR(20);
DECLARE i INTEGER;
DECLARE parentname VARCHAR(60);
BEGIN
  idej = CAST(COALESCE(NULLIF(TRIM(ej), ''), '0') AS INTEGER);
  nro = 0;
  FOR SELECT cod, cuenta, moneda, ajus, clase, token, id, imp
        FROM pbrfiltro(:posting, :kind, :section, :search, :locate, :fromcod)
        INTO :stored, :cuenta, :moneda, :aju, :clase, :token, :id, :imp
  DO
  BEGIN
    nro = nro + 1;
    cod = f_coddotted(stored);
    niv = CHAR_LENGTH(TRIM(stored)) / 4;
    cuenta2 = LPAD('', 3 * (niv - 1)) || cuenta;
    fullpath = '';
    subctas = 0;
    i = 4;
    IF (idej < 0) THEN i = 99; -- counting only: no path, no sub-accounts, no amounts
    WHILE (i < CHAR_LENGTH(TRIM(stored))) DO
    BEGIN
      parentname = NULL;
      SELECT cuenta FROM cuentas WHERE cod = LEFT(:stored, :i) INTO :parentname;
      fullpath = fullpath || COALESCE(parentname, '') || ' -> ';
      i = i + 4;
    END
    fullpath = LEFT(fullpath || COALESCE(cuenta, ''), 255);
    IF (idej >= 0) THEN
      SELECT COUNT(*) FROM cuentas WHERE cod STARTING WITH :stored AND cod <> :stored INTO :subctas;
    sclase = DECODE(clase, 0, 'GEN', 1, 'PROV', 2, 'CLI', 3, 'ALUM', '');
    inicio = 0; debe = 0; haber = 0;
    IF (idej > 0) THEN
      SELECT inicio, debe, haber FROM pamounts(:idej, :stored, :imp) INTO :inicio, :debe, :haber;
    saldo = debe - haber;
    final = inicio + saldo;
    SUSPEND;
  END
END^

-- The journal lines of one account, by date and entry number, each with the balance
-- reached on that line.
CREATE OR ALTER PROCEDURE pmayor (code VARCHAR(20), sel INTEGER)
RETURNS (
  fech DATE, idej INTEGER, nro INTEGER, descripasi VARCHAR(60), detall VARCHAR(30),
  idasi INTEGER, idtip INTEGER, clase INTEGER, debe BIGINT, haber BIGINT, saldo BIGINT)
AS
DECLARE dh VARCHAR(1);
DECLARE imp BIGINT;
BEGIN
  saldo = 0;
  IF (sel > 0) THEN
  BEGIN
    FOR SELECT p.fecha, p.idej, a.num, a.descrip, p.detalle, p.idasi, a.idtip, a.clas, p.dh, p.imp
          FROM pases p JOIN asientos a ON a.id = p.idasi
          WHERE p.idej = :sel AND p.cod = :code
          ORDER BY p.fecha, a.num, p.id
          INTO :fech, :idej, :nro, :descripasi, :detall, :idasi, :idtip, :clase, :dh, :imp
    DO
    BEGIN
      debe = IIF(dh = 'D', imp, 0);
      haber = IIF(dh = 'D', 0, imp);
      saldo = saldo + debe - haber;
      SUSPEND;
    END
  END
  ELSE
  BEGIN
    FOR SELECT p.fecha, p.idej, a.num, a.descrip, p.detalle, p.idasi, a.idtip, a.clas, p.dh, p.imp
          FROM pases p JOIN asientos a ON a.id = p.idasi JOIN ejerc e ON e.id = p.idej
          WHERE p.cod = :code AND (:sel < 0 OR e.activ = '+')
          ORDER BY p.fecha, a.num, p.id
          INTO :fech, :idej, :nro, :descripasi, :detall, :idasi, :idtip, :clase, :dh, :imp
    DO
    BEGIN
      debe = IIF(dh = 'D', imp, 0);
      haber = IIF(dh = 'D', 0, imp);
      saldo = saldo + debe - haber;
      SUSPEND;
    END
  END
END^

-- The fiscal years of a selector, in year order, with the caption the balances show.
CREATE OR ALTER PROCEDURE pejercicios (sel INTEGER)
RETURNS (ej INTEGER, descrip VARCHAR(40), fech1 DATE, fech2 DATE, suc INTEGER, ultfac INTEGER,
         fulldescrip VARCHAR(60))
AS
BEGIN
  FOR SELECT id, descrip, fech1, fech2, suc, ultfac FROM ejerc
        WHERE (:sel > 0 AND id = :sel) OR (:sel = 0 AND activ = '+') OR :sel < 0
        ORDER BY id
        INTO :ej, :descrip, :fech1, :fech2, :suc, :ultfac
  DO
  BEGIN
    fulldescrip = LEFT(ej || '. ' || COALESCE(descrip, ''), 60);
    SUSPEND;
  END
END^

-- The balances of an account (with its sub-accounts) in each fiscal year, in year order.
CREATE OR ALTER PROCEDURE psaldos3 (code VARCHAR(20), sel INTEGER)
RETURNS (
  ej INTEGER, descrip VARCHAR(40), fech1 DATE, fech2 DATE, suc INTEGER, ultfac INTEGER,
  fulldescrip VARCHAR(60), deb1 NUMERIC(18,2), hab1 NUMERIC(18,2), sal0 NUMERIC(18,2),
  sal1 NUMERIC(18,2), sal2 NUMERIC(18,2))
AS
DECLARE posting INTEGER;
DECLARE inicio BIGINT;
DECLARE debe BIGINT;
DECLARE haber BIGINT;
BEGIN
  posting = 0;
  SELECT imp FROM cuentas WHERE cod = :code INTO :posting;
  FOR SELECT ej, descrip, fech1, fech2, suc, ultfac, fulldescrip FROM pejercicios(:sel)
        INTO :ej, :descrip, :fech1, :fech2, :suc, :ultfac, :fulldescrip
  DO
  BEGIN
    SELECT inicio, debe, haber FROM pamounts(:ej, :code, COALESCE(:posting, 0))
      INTO :inicio, :debe, :haber;
    deb1 = debe / 100.00;
    hab1 = haber / 100.00;
    sal0 = inicio / 100.00;
    sal1 = (debe - haber) / 100.00;
    sal2 = (inicio + debe - haber) / 100.00;
    SUSPEND;
  END
END^

-- One row per fiscal year of the selector with the turnover of the account and its
-- sub-accounts in sal0: a sum other than 0 means the account has movements.
CREATE OR ALTER PROCEDURE psaldos (code VARCHAR(20), sel INTEGER)
RETURNS (ej INTEGER, sal0 NUMERIC(18,2))
AS
DECLARE posting INTEGER;
DECLARE inicio BIGINT;
DECLARE debe BIGINT;
DECLARE haber BIGINT;
BEGIN
  posting = 0;
  SELECT imp FROM cuentas WHERE cod = :code INTO :posting;
  FOR SELECT ej FROM pejercicios(:sel) INTO :ej
  DO
  BEGIN
    SELECT inicio, debe, haber FROM pamounts(:ej, :code, COALESCE(:posting, 0))
      INTO :inicio, :debe, :haber;
    sal0 = (ABS(inicio) + debe + haber) / 100.00;
    SUSPEND;
  END
END^

SET TERM ; ^
COMMIT;

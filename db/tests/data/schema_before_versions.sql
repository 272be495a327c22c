-- A company database as the program made it before files recorded their schema version: the
-- template and demo scripts of that time, kept unchanged so that the upgrade is always tested
-- from a real file of that kind.

-- ==== tables.sql
-- Tables of a company database. Each table gets a generator and a trigger that assign
-- increasing ids, so "select max(id)" right after an insert returns the new row's id.
-- Texts are VARCHAR (CHAR would pad flags and codes with blanks); account codes VARCHAR(20).

SET TERM ^ ;

-- The company: a single row, inserted by empresa.sql.
CREATE TABLE empresa (
  id            INTEGER NOT NULL,
  nombre        VARCHAR(80),
  domicilio     VARCHAR(80),
  ciudad        VARCHAR(60),
  codpostal     VARCHAR(20),
  telefonos     VARCHAR(80),
  email         VARCHAR(80),
  cuit          VARCHAR(20),
  ingbrut       VARCHAR(20),
  ganancias     VARCHAR(20),
  obs           VARCHAR(255),
  logo          VARCHAR(255),
  actividades   VARCHAR(100),
  sucursal      INTEGER DEFAULT 0,
  nctasmode     INTEGER DEFAULT 0,
  nasimode      INTEGER DEFAULT 0,
  nasiclase     INTEGER DEFAULT 1,
  desdecuenta   VARCHAR(20),
  hastacuenta   VARCHAR(20),
  desdefecha    DATE,
  hastafecha    DATE,
  nivel         INTEGER DEFAULT 0,
  cconcepts     VARCHAR(255),
  vconcepts     VARCHAR(255),
  ccodlist      VARCHAR(1000),
  vcodlist      VARCHAR(1000),
  -- The four type lists stay below 4000 so the UTF8 row fits the 64 KB row limit.
  ctipcompronormal VARCHAR(2000),
  ctipcomprosimple VARCHAR(2000),
  vtipcompronormal VARCHAR(2000),
  vtipcomprosimple VARCHAR(2000),
  vmodo         INTEGER DEFAULT 30,
  ultimolote    INTEGER DEFAULT 0,
  confimport    VARCHAR(1000),
  CONSTRAINT pk_empresa PRIMARY KEY (id)
)^

-- Fiscal years.
CREATE TABLE ejerc (
  id            INTEGER NOT NULL,
  fech1         DATE NOT NULL,
  fech2         DATE NOT NULL,
  descrip       VARCHAR(40),
  activ         VARCHAR(1) DEFAULT '-',
  suc           INTEGER DEFAULT 0,
  ultfac        INTEGER DEFAULT 0,
  idrefun       INTEGER DEFAULT 0,
  idcierre      INTEGER DEFAULT 0,
  CONSTRAINT pk_ejerc PRIMARY KEY (id)
)^

-- Chart of accounts, providers and customers included.
CREATE TABLE cuentas (
  id            INTEGER NOT NULL,
  cod           VARCHAR(20) NOT NULL,
  cuenta        VARCHAR(60),
  imp           INTEGER DEFAULT 0,
  clase         INTEGER DEFAULT 0,
  ajus          INTEGER DEFAULT 0,
  token         VARCHAR(5),
  nro           INTEGER DEFAULT 0,
  moneda        VARCHAR(20),
  respiva       VARCHAR(10),
  tipodoc       VARCHAR(10),
  doc           VARCHAR(30),
  dom           VARCHAR(80),
  loc           VARCHAR(60),
  provincia     VARCHAR(60),
  cp            VARCHAR(20),
  tel           VARCHAR(60),
  ib            VARCHAR(15),
  gan           VARCHAR(15),
  contacto      VARCHAR(80),
  email         VARCHAR(80),
  web           VARCHAR(80),
  porib         NUMERIC(18,2) DEFAULT 0,
  idtipoper     INTEGER DEFAULT 0,
  ultimasi      VARCHAR(4000),
  codlist       VARCHAR(1000),
  CONSTRAINT pk_cuentas PRIMARY KEY (id),
  CONSTRAINT uq_cuentas_cod UNIQUE (cod)
)^

-- Journal entries; purchase and sale vouchers are entries of class 1 and 2.
CREATE TABLE asientos (
  id            INTEGER NOT NULL,
  idej          INTEGER NOT NULL,
  num           INTEGER NOT NULL,
  clas          INTEGER DEFAULT 0 NOT NULL,
  fecha         DATE NOT NULL,
  fechav        DATE,
  descrip       VARCHAR(60),
  concepto      VARCHAR(60),
  ref           VARCHAR(30),
  idtip         INTEGER DEFAULT 0,
  codprov       VARCHAR(20),
  mes           INTEGER DEFAULT 0,
  tipo          VARCHAR(10),
  tip2          VARCHAR(10),
  letra         VARCHAR(1),
  nro           VARCHAR(20),
  nro2          VARCHAR(20),
  porib         NUMERIC(18,2) DEFAULT 0,
  idtipop       INTEGER DEFAULT 0,
  actividad     VARCHAR(6),
  imp           NUMERIC(18,2) DEFAULT 0,
  npas          INTEGER DEFAULT 0,
  checksum      INTEGER DEFAULT 0,
  marca         INTEGER DEFAULT 0,
  nlote         INTEGER DEFAULT 0,
  CONSTRAINT pk_asientos PRIMARY KEY (id)
)^

-- Journal lines; amounts are cents.
CREATE TABLE pases (
  id            INTEGER NOT NULL,
  idasi         INTEGER NOT NULL,
  idej          INTEGER NOT NULL,
  nro           INTEGER DEFAULT 0,
  cod           VARCHAR(20) NOT NULL,
  dh            VARCHAR(1) NOT NULL,
  imp           BIGINT DEFAULT 0 NOT NULL,
  detalle       VARCHAR(30),
  fecha         DATE,
  fechav        DATE,
  clas          INTEGER DEFAULT 0,
  nconcep       INTEGER DEFAULT 0,
  conc          VARCHAR(255),
  resta         VARCHAR(1) DEFAULT '0',
  ivadata       VARCHAR(255),
  nlote         INTEGER DEFAULT 0,
  CONSTRAINT pk_pases PRIMARY KEY (id)
)^

-- Operation types of vouchers.
CREATE TABLE tipoper (
  id            INTEGER NOT NULL,
  tip           VARCHAR(1) NOT NULL,
  descrip       VARCHAR(60),
  CONSTRAINT pk_tipoper PRIMARY KEY (id)
)^

-- Template entries and their lines.
CREATE TABLE tipasi (
  id            INTEGER NOT NULL,
  descrip       VARCHAR(40),
  CONSTRAINT pk_tipasi PRIMARY KEY (id)
)^

CREATE TABLE tippase (
  id            INTEGER NOT NULL,
  idtipasi      INTEGER NOT NULL,
  cod           VARCHAR(20),
  dh            VARCHAR(1),
  concepto      VARCHAR(60),
  CONSTRAINT pk_tippase PRIMARY KEY (id)
)^

-- Key/value rows of the report generator's definitions.
CREATE TABLE defquery (
  id            INTEGER NOT NULL,
  typ           VARCHAR(1) NOT NULL,
  qry           VARCHAR(60) NOT NULL,
  section       VARCHAR(80),
  ky            VARCHAR(40),
  valor         VARCHAR(4000),
  CONSTRAINT pk_defquery PRIMARY KEY (id)
)^

-- Debits, credits and the number of lines per year, account and month, kept by a trigger on
-- pases so that a trial balance reads one row per account and month instead of every line.
-- The trigger only inserts (pendiente = 1, with the signs of the change): two users posting
-- to the same account never wait on each other. FoldMonthlySums later merges those rows
-- into one row per key (pendiente = 0). Readers sum every row of a key.
CREATE TABLE sumasmes (
  idej          INTEGER NOT NULL,
  cod           VARCHAR(20) CHARACTER SET OCTETS NOT NULL,
  an            SMALLINT NOT NULL,
  mes           SMALLINT NOT NULL,
  n             INTEGER NOT NULL,
  d             BIGINT NOT NULL,
  h             BIGINT NOT NULL,
  pendiente     SMALLINT NOT NULL
)^

-- Access paths: ledger and balances walk lines by year, account and date;
-- an entry reads its lines; browsers list entries by number and by date;
-- vouchers are found by provider or customer; party lists filter accounts by class.
CREATE INDEX ix_pases_ej_cod_fecha ON pases (idej, cod, fecha)^
CREATE INDEX ix_pases_idasi ON pases (idasi)^
CREATE INDEX ix_asientos_ej_num ON asientos (idej, num)^
CREATE INDEX ix_asientos_ej_fecha ON asientos (idej, fecha)^
CREATE INDEX ix_asientos_codprov ON asientos (codprov)^
CREATE INDEX ix_cuentas_clase ON cuentas (clase)^
CREATE INDEX ix_tippase_idtipasi ON tippase (idtipasi)^
CREATE INDEX ix_defquery_key ON defquery (typ, qry, section, ky)^
-- In this order a year's sums come out in code and month order without a sort.
CREATE INDEX ix_sumasmes ON sumasmes (idej, cod, an, mes)^
CREATE INDEX ix_sumasmes_pendiente ON sumasmes (idej, pendiente)^

-- Generators are named G<table>ID: the company copy resets GDEFQUERYID by name.
CREATE SEQUENCE gempresaid^
CREATE SEQUENCE gejercid^
CREATE SEQUENCE gcuentasid^
CREATE SEQUENCE gasientosid^
CREATE SEQUENCE gpasesid^
CREATE SEQUENCE gtipoperid^
CREATE SEQUENCE gtipasiid^
CREATE SEQUENCE gtippaseid^
CREATE SEQUENCE gdefqueryid^

CREATE TRIGGER empresa_bi FOR empresa ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gempresaid;
END^

CREATE TRIGGER ejerc_bi FOR ejerc ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gejercid;
END^

CREATE TRIGGER cuentas_bi FOR cuentas ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gcuentasid;
END^

CREATE TRIGGER asientos_bi FOR asientos ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gasientosid;
END^

CREATE TRIGGER pases_bi FOR pases ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gpasesid;
END^

CREATE TRIGGER tipoper_bi FOR tipoper ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gtipoperid;
END^

CREATE TRIGGER tipasi_bi FOR tipasi ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gtipasiid;
END^

CREATE TRIGGER tippase_bi FOR tippase ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gtippaseid;
END^

CREATE TRIGGER defquery_bi FOR defquery ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN NEW.id = NEXT VALUE FOR gdefqueryid;
END^

SET TERM ; ^
COMMIT;

-- ==== functions.sql
-- Stored functions. f_lrtrim stands in for the UDF of the same name, so no
-- external library has to be installed beside the server.

SET TERM ^ ;

-- The argument without leading and trailing blanks.
CREATE FUNCTION f_lrtrim(s VARCHAR(4000)) RETURNS VARCHAR(4000) DETERMINISTIC AS
BEGIN
  RETURN TRIM(BOTH ' ' FROM s);
END^

-- A stored code ("000100030012") in its dotted form ("1.3.12"); other texts unchanged.
CREATE FUNCTION f_coddotted(c VARCHAR(20)) RETURNS VARCHAR(30) DETERMINISTIC AS
DECLARE s VARCHAR(20);
DECLARE n INTEGER;
DECLARE r VARCHAR(30);
BEGIN
  s = TRIM(COALESCE(c, ''));
  n = CHAR_LENGTH(s);
  IF (n = 0 OR MOD(n, 4) <> 0) THEN RETURN s;
  -- Unrolled, without a loop or a pattern test: reports call this once per journal line.
  BEGIN
    r = CAST(CAST(LEFT(s, 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 4) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 5 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 8) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 9 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 12) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 13 FOR 4) AS INTEGER) AS VARCHAR(5));
    IF (n > 16) THEN r = r || '.' || CAST(CAST(SUBSTRING(s FROM 17 FOR 4) AS INTEGER) AS VARCHAR(5));
    RETURN r;
    WHEN ANY DO RETURN s; -- not digits: unchanged
  END
END^

SET TERM ; ^
COMMIT;

-- ==== procedures.sql
-- Stored procedures of a company database.

SET TERM ^ ;

-- Levels of the chart of accounts: each level adds 4 digits to the code.
-- 0 when there are no accounts yet.
CREATE PROCEDURE pgetnivel
RETURNS (nivel INTEGER)
AS
BEGIN
  SELECT COALESCE(MAX(CHAR_LENGTH(TRIM(cod))), 0) / 4 FROM cuentas INTO :nivel;
  SUSPEND;
END^

-- Refills the standard report-generator definitions.
CREATE PROCEDURE presetquerys
AS
BEGIN
  -- The standard definitions arrive with the report generator.
END^

SET TERM ; ^
COMMIT;

-- ==== accounts.sql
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
CREATE VIEW vpasesimportes (id, idej, cod, inicio, debe, haber) AS
  SELECT id, idej, cod, IIF(nconcep = -1, IIF(dh = 'D', imp, -imp), 0),
         IIF(nconcep <> -1 AND dh = 'D', imp, 0), IIF(nconcep <> -1 AND dh <> 'D', imp, 0)
    FROM pases^

-- The lines of an account's subtree in a year: opening balance, debits and credits.
-- A posting account has no sub-accounts, so its own code is an exact index lookup.
CREATE PROCEDURE pamounts (idej INTEGER, cod VARCHAR(20), posting INTEGER)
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
CREATE PROCEDURE pamountsbycode (idej INTEGER)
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

-- Bumped once by every committed transaction that changed journal lines: a reader that kept
-- sums computed after reading value N knows they are stale when the value is no longer N.
-- (Bumped at commit, not at each line, so an open transaction's lines cannot be missed.)
CREATE SEQUENCE gpasesversion^

CREATE TRIGGER pases_changed FOR pases ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  RDB$SET_CONTEXT('USER_TRANSACTION', 'PASES_CHANGED', '1');
END^

CREATE TRIGGER pases_version_commit ACTIVE ON TRANSACTION COMMIT POSITION 0 AS
DECLARE v BIGINT;
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'PASES_CHANGED') = '1') THEN
    v = NEXT VALUE FOR gpasesversion;
END^

-- The accounts the browser lists, in code order from `fromcod` on (stored form, '' for the
-- first); the one definition of the list's filters for pbrcuentas and for the browser's
-- lookups of codes, names and the row count.
CREATE PROCEDURE pbrfiltro (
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
CREATE PROCEDURE pbrcuentas (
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
CREATE PROCEDURE pmayor (code VARCHAR(20), sel INTEGER)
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
CREATE PROCEDURE pejercicios (sel INTEGER)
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
CREATE PROCEDURE psaldos3 (code VARCHAR(20), sel INTEGER)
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
CREATE PROCEDURE psaldos (code VARCHAR(20), sel INTEGER)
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

-- ==== reports.sql
-- Procedures of the chart, balance and trial-balance reports.

SET TERM ^ ;

-- Period sums of one report run: one row per posting account (base = 1), and one per
-- upper-level account with the sums of its posting accounts (base = 0). Month and year are
-- 0 when the sums cover the whole period. Rows live until the transaction ends.
CREATE GLOBAL TEMPORARY TABLE tmp_sumas (
  cod   VARCHAR(20) NOT NULL,
  an    INTEGER NOT NULL,
  mes   INTEGER NOT NULL,
  base  SMALLINT NOT NULL,
  d     BIGINT NOT NULL,
  h     BIGINT NOT NULL
) ON COMMIT DELETE ROWS^

CREATE INDEX ix_tmp_sumas_cod ON tmp_sumas (cod)^

-- Whether a code lies in a report's account range; the end bound takes its sub-accounts.
CREATE FUNCTION f_enrango(cod VARCHAR(20), desde VARCHAR(20), hasta VARCHAR(20)) RETURNS BOOLEAN DETERMINISTIC AS
BEGIN
  RETURN cod >= desde AND (cod <= hasta OR cod STARTING WITH hasta);
END^

-- Adds to tmp_sumas, for each upper level, the sums of the posting rows below it.
CREATE PROCEDURE psumarniveles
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
CREATE TRIGGER pases_sumasmes FOR pases ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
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
CREATE PROCEDURE pplegarsumas (idej INTEGER)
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
CREATE PROCEDURE psumasmes (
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
CREATE PROCEDURE pplan (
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
CREATE PROCEDURE pbalance (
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
CREATE PROCEDURE psumysal2 (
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

-- ==== journalreports.sql
-- Procedures of the journal, the summarised journal, the ledger and the account analysis.
-- Amounts of the journal are cents; the others return decimals with two places.
-- Inclusion flags (apertura, refun, cierre) are 1 or 0: the opening entries are those of
-- class -1, the result-closing and closing entries those named by the year's idrefun and
-- idcierre.

SET TERM ^ ;

-- "mm/yyyy" of a date.
CREATE FUNCTION f_mesanio(d DATE) RETURNS VARCHAR(10) DETERMINISTIC AS
BEGIN
  RETURN LPAD(EXTRACT(MONTH FROM d), 2, '0') || '/' || EXTRACT(YEAR FROM d);
END^

-- "dd/mm/yyyy" of a date.
CREATE FUNCTION f_fechatexto(d DATE) RETURNS VARCHAR(10) DETERMINISTIC AS
BEGIN
  RETURN LPAD(EXTRACT(DAY FROM d), 2, '0') || '/' || f_mesanio(d);
END^

-- Whether the inclusion flags take an entry.
CREATE FUNCTION f_asiincluido(ida INTEGER, clas INTEGER, idrefun INTEGER, idcierre INTEGER,
                              apertura INTEGER, refun INTEGER, cierre INTEGER) RETURNS BOOLEAN DETERMINISTIC AS
BEGIN
  IF (COALESCE(clas, 0) = -1) THEN RETURN apertura = 1;
  IF (ida = idrefun) THEN RETURN refun = 1;
  IF (ida = idcierre) THEN RETURN cierre = 1;
  RETURN TRUE;
END^

-- The journal: the lines of the year's entries dated in the period, entry by entry (date,
-- number, id) and line by line. IDAS tells entries apart even when they share a number.
CREATE PROCEDURE pdiario (idej INTEGER, fdesde DATE, fhasta DATE, apertura INTEGER)
RETURNS (fecha DATE, fechav DATE, nro INTEGER, descrip VARCHAR(60), cod VARCHAR(20), cod2 VARCHAR(30),
         cuent VARCHAR(60), detalle VARCHAR(30), mes VARCHAR(10), clase INTEGER, nconc INTEGER, idas INTEGER,
         debe BIGINT, haber BIGINT)
AS
DECLARE dh VARCHAR(1);
DECLARE imp BIGINT;
BEGIN
  FOR SELECT a.id, a.fecha, a.fechav, a.num, a.descrip, COALESCE(a.clas, 0)
      FROM asientos a
      WHERE a.idej = :idej AND a.fecha BETWEEN :fdesde AND :fhasta
        AND (:apertura = 1 OR COALESCE(a.clas, 0) <> -1)
      ORDER BY a.fecha, a.num, a.id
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
CREATE PROCEDURE presumirpases (idej INTEGER, d1 DATE, d2 DATE, apertura INTEGER, refun INTEGER, cierre INTEGER,
                                clase INTEGER)
RETURNS (cod VARCHAR(20), cuent VARCHAR(60), debe BIGINT, haber BIGINT)
AS
DECLARE idrefun INTEGER = 0;
DECLARE idcierre INTEGER = 0;
DECLARE neto BIGINT;
BEGIN
  SELECT COALESCE(idrefun, 0), COALESCE(idcierre, 0) FROM ejerc WHERE id = :idej INTO :idrefun, :idcierre;
  FOR SELECT t.cod, t.neto
      FROM (SELECT TRIM(p.cod) AS cod, SUM(IIF(p.dh = 'D', p.imp, -p.imp)) AS neto
            FROM asientos a JOIN pases p ON p.idasi = a.id
            WHERE a.idej = :idej AND a.fecha BETWEEN :d1 AND :d2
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
CREATE PROCEDURE pasresumen2 (idej INTEGER, fdesde DATE, fhasta DATE, primero INTEGER, apertura INTEGER,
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
CREATE PROCEDURE pasresumes (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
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
CREATE PROCEDURE pasresum2 (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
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
CREATE PROCEDURE pasresum3 (idej INTEGER, fdesde DATE, fhasta DATE, inicio DATE, primero INTEGER,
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
CREATE PROCEDURE pmayorf (idej INTEGER, desde VARCHAR(20), hasta VARCHAR(20), cero DATE, fdesde DATE, fhasta DATE,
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
CREATE PROCEDURE prescta (cod VARCHAR(20), idej INTEGER, d1 DATE, d2 DATE, pormes INTEGER)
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
CREATE PROCEDURE presctaxmes (cod VARCHAR(20), idej INTEGER)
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
CREATE PROCEDURE presctaxdia (cod VARCHAR(20), mes DATE, idej INTEGER)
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

-- ==== empresa.sql
-- The single company row of a new company: schema version 30, entry browser on class 1.
INSERT INTO empresa (nombre, domicilio, ciudad, codpostal, telefonos, email, cuit, ingbrut,
  ganancias, obs, logo, actividades, sucursal, nctasmode, nasimode, nasiclase,
  desdecuenta, hastacuenta, nivel, cconcepts, vconcepts, ccodlist, vcodlist,
  ctipcompronormal, ctipcomprosimple, vtipcompronormal, vtipcomprosimple,
  vmodo, ultimolote, confimport)
VALUES ('', '', '', '', '', '', '', '',
  '', '', '', '', 0, 0, 0, 1,
  '', '', 0, '', '', '', '',
  '', '', '', '',
  30, 0, '');
COMMIT;

-- ==== entries.sql
-- Journal entries: the lists of the entry browser, the lines of one entry, the journal rows
-- of one entry and the renumbering of a year.

SET TERM ^ ;

-- The lines of an entry in their order; the amount in the column of its side.
CREATE PROCEDURE pselpases (ida INTEGER)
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
CREATE PROCEDURE pselasientos2 (ej INTEGER, tipo INTEGER, mes INTEGER, importe BIGINT, txt VARCHAR(60),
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

CREATE PROCEDURE pselasientos (ej INTEGER, tipo INTEGER, mes INTEGER)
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
CREATE PROCEDURE pselasimal (ej INTEGER)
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
CREATE PROCEDURE pasiento (ej INTEGER, ida INTEGER)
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
CREATE PROCEDURE preenum (ej INTEGER, primero INTEGER, flag INTEGER)
RETURNS (result INTEGER)
AS
DECLARE idrefun INTEGER;
DECLARE idcierre INTEGER;
DECLARE v_id INTEGER;
DECLARE v_num INTEGER;
DECLARE v_npas INTEGER;
DECLARE v_chk INTEGER;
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

-- Tables of a company database as the first schema version had them. Company files of that
-- version exist, so this script never changes: every later table, column or index is a
-- numbered step in upgrade/, which both the template build and the upgrade of an older file run.
-- Each table gets a generator and a trigger that assign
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

-- Bumped once by every committed transaction that changed journal lines: a reader that kept
-- sums computed after reading value N knows they are stale when the value is no longer N.
-- (Bumped at commit, not at each line, so an open transaction's lines cannot be missed.)
CREATE SEQUENCE gpasesversion^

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

-- The year's result-closing and closing entries. Each procedure builds its entry or, when it
-- cannot, leaves nothing behind and gives the reason in `result`. The caller locks the year's
-- numbering, recomputes the entry's totals and records the entry's id in ejerc.

SET TERM ^ ;

-- Why the year's lines cannot be closed: their debits and credits differ. Empty when they agree.
CREATE OR ALTER FUNCTION f_ejdescuadre(ej INTEGER) RETURNS VARCHAR(200) AS
DECLARE saldo BIGINT;
BEGIN
  SELECT COALESCE(SUM(IIF(p.dh = 'D', p.imp, -p.imp)), 0) FROM pases p WHERE p.idej = :ej INTO :saldo;
  IF (saldo = 0) THEN
    RETURN '';
  RETURN 'Los importes del ejercicio no cierran (diferencia ' || CAST(ABS(saldo) / 100.00 AS NUMERIC(18,2)) || ')';
END^

-- A new entry of the year, numbered after its highest, without lines yet.
CREATE OR ALTER PROCEDURE pasnuevo (ej INTEGER, fecha DATE, descrip VARCHAR(60))
RETURNS (idas INTEGER)
AS
DECLARE v_num INTEGER;
BEGIN
  SELECT COALESCE(MAX(a.num), 0) + 1 FROM asientos a WHERE a.idej = :ej INTO :v_num;
  INSERT INTO asientos (idej, num, clas, fecha, descrip, idtip)
    VALUES (:ej, :v_num, 0, :fecha, :descrip, 0)
    RETURNING id INTO :idas;
  SUSPEND;
END^

-- Carries the year's balance of every account under the group account into the result account.
CREATE OR ALTER PROCEDURE pAsRefun (ej INTEGER, fecha DATE, codgp VARCHAR(20), codres VARCHAR(20))
RETURNS (idas INTEGER, result VARCHAR(200))
AS
DECLARE f1 DATE;
DECLARE f2 DATE;
DECLARE idrefun INTEGER;
DECLARE idcierre INTEGER;
DECLARE v_nro INTEGER = 0;
DECLARE v_cod VARCHAR(20);
DECLARE saldo BIGINT;
DECLARE total BIGINT = 0;
BEGIN
  idas = 0;
  result = '';
  codgp = TRIM(COALESCE(codgp, ''));
  codres = TRIM(COALESCE(codres, ''));
  SELECT e.fech1, e.fech2, COALESCE(e.idrefun, 0), COALESCE(e.idcierre, 0) FROM ejerc e WHERE e.id = :ej
    INTO :f1, :f2, :idrefun, :idcierre;
  IF (f1 IS NULL) THEN
    result = 'El ejercicio no existe';
  ELSE IF (idrefun <> 0) THEN
    result = 'El asiento de Refundición de Cuentas de Resultado ya fue creado';
  ELSE IF (idcierre <> 0) THEN
    result = 'El asiento de Cierre ya fue creado';
  ELSE IF (fecha IS NULL OR fecha < f1 OR fecha > f2) THEN
    result = 'La fecha no corresponde al ejercicio';
  ELSE IF (codgp = '' OR NOT EXISTS (SELECT 1 FROM cuentas c WHERE c.cod = :codgp)) THEN
    result = 'La cuenta de grupo Resultados no existe';
  ELSE IF (codres = '' OR NOT EXISTS (SELECT 1 FROM cuentas c WHERE c.cod = :codres AND c.imp = 1)) THEN
    result = 'La cuenta Resultado del Ejercicio no existe o no es imputable';
  ELSE IF (codres STARTING WITH codgp) THEN
    result = 'La cuenta Resultado del Ejercicio no puede pertenecer al grupo Resultados';
  IF (result = '') THEN
    result = f_ejdescuadre(ej);
  IF (result <> '') THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  SELECT idas FROM pasnuevo(:ej, :fecha, 'Refundición de Cuentas de Resultado') INTO :idas;
  FOR SELECT p.cod, SUM(IIF(p.dh = 'D', p.imp, -p.imp))
      FROM pases p
      WHERE p.idej = :ej AND p.cod STARTING WITH :codgp
      GROUP BY p.cod
      HAVING SUM(IIF(p.dh = 'D', p.imp, -p.imp)) <> 0
      ORDER BY p.cod
      INTO :v_cod, :saldo
  DO
  BEGIN
    v_nro = v_nro + 1;
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:idas, :ej, :v_nro, :v_cod, IIF(:saldo > 0, 'C', 'D'), ABS(:saldo), '', :fecha, 0, -2);
    total = total + saldo;
  END
  IF (v_nro = 0) THEN
  BEGIN
    DELETE FROM asientos WHERE id = :idas;
    idas = 0;
    result = 'Las cuentas del grupo Resultados no tienen saldo';
  END
  ELSE IF (total <> 0) THEN
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:idas, :ej, :v_nro + 1, :codres, IIF(:total > 0, 'D', 'C'), ABS(:total), '', :fecha, 0, -2);
  SUSPEND;
END^

-- Closes the year's balance of every account, so that reversing the lines opens the next year.
CREATE OR ALTER PROCEDURE pAscierre (ej INTEGER, fecha DATE)
RETURNS (idas INTEGER, result VARCHAR(200))
AS
DECLARE f1 DATE;
DECLARE f2 DATE;
DECLARE idcierre INTEGER;
DECLARE v_nro INTEGER = 0;
DECLARE v_cod VARCHAR(20);
DECLARE saldo BIGINT;
BEGIN
  idas = 0;
  result = '';
  SELECT e.fech1, e.fech2, COALESCE(e.idcierre, 0) FROM ejerc e WHERE e.id = :ej INTO :f1, :f2, :idcierre;
  IF (f1 IS NULL) THEN
    result = 'El ejercicio no existe';
  ELSE IF (idcierre <> 0) THEN
    result = 'El asiento de Cierre ya fue creado';
  ELSE IF (fecha IS NULL OR fecha < f1 OR fecha > f2) THEN
    result = 'La fecha no corresponde al ejercicio';
  IF (result = '') THEN
    result = f_ejdescuadre(ej);
  IF (result <> '') THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  SELECT idas FROM pasnuevo(:ej, :fecha, 'Asiento de Cierre') INTO :idas;
  -- Grouping on the code as bytes reads the year's lines in stored order plus one sort.
  FOR SELECT CAST(p.cod AS VARCHAR(20) CHARACTER SET OCTETS), SUM(IIF(p.dh = 'D', p.imp, -p.imp))
      FROM pases p
      WHERE p.idej = :ej AND p.idasi <> :idas
      GROUP BY 1
      HAVING SUM(IIF(p.dh = 'D', p.imp, -p.imp)) <> 0
      ORDER BY 1
      INTO :v_cod, :saldo
  DO
  BEGIN
    v_nro = v_nro + 1;
    INSERT INTO pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep)
      VALUES (:idas, :ej, :v_nro, :v_cod, IIF(:saldo > 0, 'C', 'D'), ABS(:saldo), '', :fecha, 0, -3);
  END
  IF (v_nro = 0) THEN
  BEGIN
    DELETE FROM asientos WHERE id = :idas;
    idas = 0;
    result = 'Las cuentas no tienen saldo';
  END
  SUSPEND;
END^

SET TERM ; ^
COMMIT;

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

-- Data kept by triggers and rebuilt from the journal after every upgrade, in one pass: the
-- monthly sums of the lines per year and account.
DELETE FROM sumasmes;
INSERT INTO sumasmes (idej, cod, an, mes, n, d, h, pendiente)
  SELECT idej, cod, EXTRACT(YEAR FROM fecha), EXTRACT(MONTH FROM fecha), COUNT(*),
         SUM(IIF(dh = 'D', imp, 0)), SUM(IIF(dh = 'D', 0, imp)), 0
  FROM pases
  WHERE fecha IS NOT NULL
  GROUP BY 1, 2, 3, 4;
-- The standard report definitions, refreshed in every company.
EXECUTE PROCEDURE presetquerys;

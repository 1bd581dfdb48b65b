-- The dealership's time-zone offset in minutes west of UTC (180 at UTC-3),
-- sent with the electronic-invoice events; null or 0: the machine's own.

ALTER TABLE GER_REVENDA ADD COLUMN FUSO_HORARIO NUMBER(5);

-- The screen type of a menu entry ('M': a maintenance screen, where lookups
-- hide inactive rows) and the inactive flag of the maintained tables that
-- lookups offer ('S': inactive; null reads as active).

ALTER TABLE GER_MENU ADD COLUMN TIPO_TELA CHAR(1);
ALTER TABLE GER_MARCA ADD COLUMN INATIVO_CONSULTAS CHAR(1);
ALTER TABLE GER_GRUPO ADD COLUMN INATIVO_CONSULTAS CHAR(1);

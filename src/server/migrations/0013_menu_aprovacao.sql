-- What the main window reads beyond the menu captions: how an item runs
-- (a fixed command, or an outside program with its parameters), and when
-- the installation last looked for database updates. The approvals that
-- wait for a user are in GER_APROVACAO (an earlier step).

ALTER TABLE GER_MENU ADD COLUMN TIPO CHAR(1);
ALTER TABLE GER_MENU ADD COLUMN PROGRAMA VARCHAR2(255);
ALTER TABLE GER_MENU ADD COLUMN PARAMETROS VARCHAR2(255);
ALTER TABLE GER_MENU ADD COLUMN DIR_TRABALHO VARCHAR2(255);

ALTER TABLE GER_EMPRESA ADD COLUMN ULTIMA_BUSCA_SCRIPT DATE;

-- The dealership a salesman sells in and his department: the change of
-- working environment looks the user's salesman up there.
ALTER TABLE FAT_VENDEDOR ADD COLUMN EMPRESA NUMBER(5);
ALTER TABLE FAT_VENDEDOR ADD COLUMN REVENDA NUMBER(5);
ALTER TABLE FAT_VENDEDOR ADD COLUMN DEPARTAMENTO NUMBER(5);

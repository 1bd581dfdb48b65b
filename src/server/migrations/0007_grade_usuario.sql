-- Each user's saved grid layouts: one row per user, form, view and layout
-- number (0 is the user's default layout). CONFIGURACAO holds the view's
-- layout followed by the configuration text of its colours.
CREATE TABLE GER_GRID_USUARIO (
    USUARIO            NUMBER(10)     NOT NULL,
    NOME_UNIT          VARCHAR2(100)  NOT NULL,
    NOME_GRID          VARCHAR2(100)  NOT NULL,
    CONTADOR           NUMBER(10)     NOT NULL,
    CONFIGURACAO       BLOB,
    DES_CONFIGURACAO   VARCHAR2(100),
    CONSTRAINT PK_GER_GRID_USUARIO PRIMARY KEY (USUARIO, NOME_UNIT, NOME_GRID, CONTADOR),
    CONSTRAINT FK_GER_GRID_USUARIO_USU FOREIGN KEY (USUARIO) REFERENCES GER_USUARIO (USUARIO)
);

-- Each user's saved columns of a classic grid: one row per user, form, grid
-- and field, holding the column's position (from 0), its width in pixels,
-- whether it is fixed ('S' or 'N') and the title the user gave it. Names
-- are kept in upper case.
CREATE TABLE GER_USUARIO_GRID (
    USUARIO        NUMBER(10)     NOT NULL,
    NOME_UNIT      VARCHAR2(100)  NOT NULL,
    NOME_GRID      VARCHAR2(100)  NOT NULL,
    NOME_CAMPO     VARCHAR2(100)  NOT NULL,
    POSICAO        NUMBER(5),
    LARGURA        NUMBER(6),
    FIXO           CHAR(1)        DEFAULT 'N' CHECK (FIXO IN ('S', 'N')),
    TITULO_CAMPO   VARCHAR2(200),
    CONSTRAINT PK_GER_USUARIO_GRID PRIMARY KEY (USUARIO, NOME_UNIT, NOME_GRID, NOME_CAMPO),
    CONSTRAINT FK_GER_USUARIO_GRID_USU FOREIGN KEY (USUARIO) REFERENCES GER_USUARIO (USUARIO)
);

-- A grid may show two columns on one field, or several columns without a
-- field, so a user's saved columns are told apart by their position in the
-- grid rather than by their field, and a column without a field keeps a
-- null field name. The key changes, which SQLite can only do by building the
-- table anew. Every existing row is kept with its position; the rows of a
-- grid whose positions were missing or repeated are numbered from 0 in their
-- position order (then by field name), which keeps their order.
CREATE TABLE GER_USUARIO_GRID_NOVA (
    USUARIO        NUMBER(10)     NOT NULL,
    NOME_UNIT      VARCHAR2(100)  NOT NULL,
    NOME_GRID      VARCHAR2(100)  NOT NULL,
    NOME_CAMPO     VARCHAR2(100),
    POSICAO        NUMBER(5)      NOT NULL,
    LARGURA        NUMBER(6),
    FIXO           CHAR(1)        DEFAULT 'N' CHECK (FIXO IN ('S', 'N')),
    TITULO_CAMPO   VARCHAR2(200),
    CONSTRAINT PK_GER_USUARIO_GRID PRIMARY KEY (USUARIO, NOME_UNIT, NOME_GRID, POSICAO),
    CONSTRAINT FK_GER_USUARIO_GRID_USU FOREIGN KEY (USUARIO) REFERENCES GER_USUARIO (USUARIO)
);

INSERT INTO GER_USUARIO_GRID_NOVA (USUARIO, NOME_UNIT, NOME_GRID, NOME_CAMPO, POSICAO, LARGURA,
                                   FIXO, TITULO_CAMPO)
WITH GRADES AS (
    SELECT USUARIO, NOME_UNIT, NOME_GRID, COUNT(*) - COUNT(DISTINCT POSICAO) AS REPETIDAS
      FROM GER_USUARIO_GRID
     GROUP BY USUARIO, NOME_UNIT, NOME_GRID
), LINHAS AS (
    SELECT G.*, ROW_NUMBER() OVER (PARTITION BY G.USUARIO, G.NOME_UNIT, G.NOME_GRID
                                   ORDER BY G.POSICAO IS NULL, G.POSICAO, G.NOME_CAMPO) - 1
                AS ORDEM
      FROM GER_USUARIO_GRID G
)
SELECT L.USUARIO, L.NOME_UNIT, L.NOME_GRID, NULLIF(L.NOME_CAMPO, ''),
       CASE WHEN R.REPETIDAS = 0 THEN L.POSICAO ELSE L.ORDEM END, L.LARGURA, L.FIXO,
       L.TITULO_CAMPO
  FROM LINHAS L
  JOIN GRADES R ON R.USUARIO = L.USUARIO AND R.NOME_UNIT = L.NOME_UNIT
               AND R.NOME_GRID = L.NOME_GRID
 ORDER BY L.USUARIO, L.NOME_UNIT, L.NOME_GRID, L.ORDEM;

DROP TABLE GER_USUARIO_GRID;
ALTER TABLE GER_USUARIO_GRID_NOVA RENAME TO GER_USUARIO_GRID;

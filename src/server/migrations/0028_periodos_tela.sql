-- The periods for which a screen produced a result (an export file, or the
-- filter settings it ran with), per company, dealership and menu, with
-- their history: one movement per save, the export file a movement stored,
-- the screen state a movement saved (kept for the newest only) and the
-- controls whose values changed since the save before.
--
-- STATUS of a period: 'F' file exported, 'A' open, 'C' cancelled (ignored
-- by every lookup but the status query). STATUS of a movement is the letter
-- it was saved with ('F', 'A', 'C' or 'G'). Record numbers are the table's
-- highest plus 1, taken inside the save's transaction: two stations that
-- take the same number collide on the primary key and the later fails
-- whole.

CREATE TABLE GER_PERIODO (
    ID             NUMBER(10)  NOT NULL,
    EMPRESA        NUMBER(5)   NOT NULL,
    REVENDA        NUMBER(5)   NOT NULL,
    MENU           NUMBER(10)  NOT NULL,
    DATA_INICIO    DATE        NOT NULL,
    DATA_FIM       DATE        NOT NULL,
    STATUS         CHAR(1)     NOT NULL,
    DATA_INCLUSAO  DATE,
    CONSTRAINT PK_GER_PERIODO PRIMARY KEY (ID)
);

CREATE INDEX IX_GER_PERIODO_CHAVE ON GER_PERIODO (EMPRESA, REVENDA, MENU, DATA_INICIO, DATA_FIM);

CREATE TABLE GER_PERIODO_MOVIMENTACAO (
    ID             NUMBER(10)  NOT NULL,
    ID_PERIODO     NUMBER(10)  NOT NULL,
    STATUS         CHAR(1)     NOT NULL,
    USUARIO        NUMBER(10),
    DATA_INCLUSAO  DATE,
    CONSTRAINT PK_GER_PERIODO_MOVIMENTACAO PRIMARY KEY (ID),
    CONSTRAINT FK_GER_PERIODO_MOVIMENTACAO FOREIGN KEY (ID_PERIODO)
        REFERENCES GER_PERIODO (ID)
);

CREATE INDEX IX_GER_PERIODO_MOVIMENTACAO ON GER_PERIODO_MOVIMENTACAO (ID_PERIODO);

-- The export file a movement stored: its name without folder and its bytes.
CREATE TABLE GER_PERIODO_MOV_ARQ (
    ID                        NUMBER(10)     NOT NULL,
    ID_PERIODO_MOVIMENTACAO   NUMBER(10)     NOT NULL,
    NOME_ARQUIVO              VARCHAR2(255),
    ARQUIVO                   BLOB,
    CONSTRAINT PK_GER_PERIODO_MOV_ARQ PRIMARY KEY (ID),
    CONSTRAINT FK_GER_PERIODO_MOV_ARQ FOREIGN KEY (ID_PERIODO_MOVIMENTACAO)
        REFERENCES GER_PERIODO_MOVIMENTACAO (ID)
);

CREATE INDEX IX_GER_PERIODO_MOV_ARQ ON GER_PERIODO_MOV_ARQ (ID_PERIODO_MOVIMENTACAO);

-- A saved screen state: TIPO 'T' the control-state text (CAMPO empty),
-- TIPO 'C' the rows of the dataset named in CAMPO, as JSON.
CREATE TABLE GER_PERIODO_MOV_CONFTELA (
    ID                        NUMBER(10)     NOT NULL,
    ID_PERIODO_MOVIMENTACAO   NUMBER(10)     NOT NULL,
    TIPO                      CHAR(1)        NOT NULL,
    CAMPO                     VARCHAR2(100),
    CONFIGURACAO              CLOB,
    CONSTRAINT PK_GER_PERIODO_MOV_CONFTELA PRIMARY KEY (ID),
    CONSTRAINT FK_GER_PERIODO_MOV_CONFTELA FOREIGN KEY (ID_PERIODO_MOVIMENTACAO)
        REFERENCES GER_PERIODO_MOVIMENTACAO (ID)
);

CREATE INDEX IX_GER_PERIODO_MOV_CONFTELA ON GER_PERIODO_MOV_CONFTELA (ID_PERIODO_MOVIMENTACAO);

-- A control whose value changed since the period's previous screen state
-- (TIPO always 'A'), under the control's description.
CREATE TABLE GER_PERIODO_MOV_LOG (
    ID                        NUMBER(10)     NOT NULL,
    ID_PERIODO_MOVIMENTACAO   NUMBER(10)     NOT NULL,
    TIPO                      CHAR(1)        NOT NULL,
    CAMPO                     VARCHAR2(255),
    VALOR_ANTERIOR            CLOB,
    VALOR_ATUAL               CLOB,
    CONSTRAINT PK_GER_PERIODO_MOV_LOG PRIMARY KEY (ID),
    CONSTRAINT FK_GER_PERIODO_MOV_LOG FOREIGN KEY (ID_PERIODO_MOVIMENTACAO)
        REFERENCES GER_PERIODO_MOVIMENTACAO (ID)
);

CREATE INDEX IX_GER_PERIODO_MOV_LOG ON GER_PERIODO_MOV_LOG (ID_PERIODO_MOVIMENTACAO);

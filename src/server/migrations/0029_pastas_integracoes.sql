-- Folders of a dealership's vehicle attachments and of the documents linked
-- to its proposals; a subfolder per chassis or per proposal is made on
-- request under each.
ALTER TABLE VEI_PARAMETRO ADD COLUMN DIR_PASTA_ANEXOS VARCHAR2(255);
ALTER TABLE VEI_PARAMETRO ADD COLUMN DIR_PASTA_DOC_VINCULADO VARCHAR2(255);

-- Settings of the FCA brands' integrations per dealership; 'S' turns the
-- online service scheduling on.
CREATE TABLE FCA_PARAMETRO (
    EMPRESA                         NUMBER(5)   NOT NULL,
    REVENDA                         NUMBER(5)   NOT NULL,
    UTILIZA_AGENDAMENTO_ONLINE_FCA  CHAR(1)     DEFAULT 'N',
    CONSTRAINT PK_FCA_PARAMETRO PRIMARY KEY (EMPRESA, REVENDA),
    CONSTRAINT FK_FCA_PARAMETRO_REV FOREIGN KEY (EMPRESA, REVENDA)
        REFERENCES GER_REVENDA (EMPRESA, REVENDA)
);

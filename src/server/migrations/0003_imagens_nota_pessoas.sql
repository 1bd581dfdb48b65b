-- Where a dealership keeps the images of its invoices: a folder used as the
-- prefix of every file name (no separator is added after it) and the text
-- put between the parts of a name.
ALTER TABLE GER_REVENDA ADD COLUMN DIR_IMAGEM_NOTA_FISCAL VARCHAR2(255);
ALTER TABLE GER_REVENDA ADD COLUMN SEPARADOR_IMAGEM VARCHAR2(5);

-- Customers' documents: a person's CPF, a company's CGC (CNPJ) and state
-- registration. A customer has at most one row in each table.
CREATE TABLE FAT_PESSOA_FISICA (
    CLIENTE  NUMBER(10)    NOT NULL,
    CPF      NUMBER(11),
    CONSTRAINT PK_FAT_PESSOA_FISICA PRIMARY KEY (CLIENTE)
);

CREATE TABLE FAT_PESSOA_JURIDICA (
    CLIENTE             NUMBER(10)    NOT NULL,
    CGC                 NUMBER(14),
    INSCRICAO_ESTADUAL  VARCHAR2(20),
    CONSTRAINT PK_FAT_PESSOA_JURIDICA PRIMARY KEY (CLIENTE)
);

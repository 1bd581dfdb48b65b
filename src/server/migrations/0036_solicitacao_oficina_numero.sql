-- A workshop request is named by NRO_SOLICITACAO: the two-taxation ties,
-- the service revisions and the parts of an order or a request all read and
-- write it. An earlier step gave the request, its order parts and its
-- requested parts a second column, SOLICITACAO, which only the withholding
-- on parts joined on, so rows written by everything else never met there.
-- The second column is retired: its value is kept where the named one is
-- empty, and the request's key moves to the named one (SQLite changes a key
-- only by building the table anew).
UPDATE OFI_PECA_OS SET NRO_SOLICITACAO = SOLICITACAO
 WHERE NRO_SOLICITACAO IS NULL AND SOLICITACAO IS NOT NULL;
ALTER TABLE OFI_PECA_OS DROP COLUMN SOLICITACAO;

UPDATE OFI_PECA_SOLICITADA SET NRO_SOLICITACAO = SOLICITACAO
 WHERE NRO_SOLICITACAO IS NULL AND SOLICITACAO IS NOT NULL;
ALTER TABLE OFI_PECA_SOLICITADA DROP COLUMN SOLICITACAO;

CREATE TABLE OFI_SOLICITACAO_NOVA (
    EMPRESA          NUMBER(5)     NOT NULL,
    REVENDA          NUMBER(5)     NOT NULL,
    CONTATO          NUMBER(10)    NOT NULL,
    NRO_SOLICITACAO  NUMBER(10)    NOT NULL,
    TIPO_SERVICO_OS  VARCHAR2(5),
    DES_SOLICITACAO  VARCHAR2(100),
    CONSTRAINT PK_OFI_SOLICITACAO PRIMARY KEY (EMPRESA, REVENDA, CONTATO, NRO_SOLICITACAO)
);

-- Two rows that would name one request stop the step (and the upgrade)
-- rather than lose either.
INSERT INTO OFI_SOLICITACAO_NOVA (EMPRESA, REVENDA, CONTATO, NRO_SOLICITACAO, TIPO_SERVICO_OS,
                                  DES_SOLICITACAO)
SELECT EMPRESA, REVENDA, CONTATO, COALESCE(NRO_SOLICITACAO, SOLICITACAO), TIPO_SERVICO_OS,
       DES_SOLICITACAO
  FROM OFI_SOLICITACAO;

DROP TABLE OFI_SOLICITACAO;
ALTER TABLE OFI_SOLICITACAO_NOVA RENAME TO OFI_SOLICITACAO;

-- The transaction types an invoice is issued under: the refusal of a type
-- a user may not issue names it by its description, and the cash-register
-- coupon numbering reads the types of kind 'S'.

CREATE TABLE FAT_TIPO_TRANSACAO (
    TIPO_TRANSACAO      VARCHAR2(5)   NOT NULL,
    DES_TIPO_TRANSACAO  VARCHAR2(40),
    TIPO                VARCHAR2(1),
    CONSTRAINT PK_FAT_TIPO_TRANSACAO PRIMARY KEY (TIPO_TRANSACAO)
);

-- The CPF of salesmen and users, which the payroll movement sends with each
-- row that does not carry its own. A salesman may be linked to a user.

CREATE TABLE FAT_VENDEDOR (
    VENDEDOR  NUMBER(10)    NOT NULL,
    USUARIO   NUMBER(10),
    CPF       VARCHAR2(14),
    CONSTRAINT PK_FAT_VENDEDOR PRIMARY KEY (VENDEDOR),
    CONSTRAINT FK_FAT_VENDEDOR_USUARIO FOREIGN KEY (USUARIO) REFERENCES GER_USUARIO (USUARIO)
);
-- The payroll looks the salesman up by user.
CREATE INDEX IX_FAT_VENDEDOR_USUARIO ON FAT_VENDEDOR (USUARIO);

ALTER TABLE GER_USUARIO ADD COLUMN CPF VARCHAR2(14);

-- Whether a customer (the dealership's own record among them) is taxed
-- under the Simples Nacional regime: "N" when it is not.
ALTER TABLE FAT_CLIENTE ADD COLUMN ENQUADRADO_NO_SIMPLES CHAR(1);

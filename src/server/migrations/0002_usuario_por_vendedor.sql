-- The user linked to a salesman is looked up by company, dealership and
-- salesman; without this index every look-up reads the whole table.
CREATE INDEX IX_GER_USUARIO_REVENDA_VENDEDOR ON GER_USUARIO_REVENDA (EMPRESA, REVENDA, VENDEDOR);

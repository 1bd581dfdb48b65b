#pragma once

// Rows of a small dealership for the vehicle stock queries: company 1 with
// dealerships 1 (brand CITR) and 2, three families and models, nine vehicles
// with hand-worked movements (entries, sales, a return, adjustments, an 'EV'
// sale, consignment invoices of modality 'C', a cancelled entry, a transfer
// to third parties), freight, expenses, payables, costing lines, proposals
// and workshop services. Operation numbers grow with time.
inline const char *const kSeedEstoqueVeiculos = R"(
INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('CITR', 'Marca C'), ('PEUG', 'Marca P'),
  ('OUTR', 'Outra');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, MARCA) VALUES (1, 1, 'CITR'), (1, 2, 'PEUG'),
  (1, 3, 'CITR');
INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, DTA_INVENTARIO_VEICULO) VALUES (1, 1, 'E');

INSERT INTO VEI_FAMILIA VALUES (1, 1, 'Familia C', 'CITR'), (1, 2, 'Familia P', 'PEUG'),
  (1, 3, 'Familia O', 'OUTR');
INSERT INTO VEI_MODELO VALUES (1, 'C3', 'Modelo C3', 1), (1, 'P208', 'Modelo P208', 2),
  (1, 'UNO', 'Modelo UNO', 3);
INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, CEST) VALUES ('87032100', 1, '0105000');

INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO)
VALUES ('E01', 'Compra', 'E', 'N'), ('S01', 'Venda', 'S', 'N'),
  ('D01', 'Devolucao de venda', 'E', 'D'), ('A01', 'Ajuste de entrada', 'E', 'A'),
  ('A02', 'Ajuste de saida', 'S', 'A'), ('R01', 'Remessa a terceiros', 'S', 'N'),
  ('T01', 'Transferencia', 'E', 'T');

INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, OPERACAO, MODALIDADE, DTA_ENTRADA_SAIDA,
    DTA_PROCESSAMENTO) VALUES
  (1, 1, 101, '1', 'E01', 1, 'F', 77, 1, 'N', julianday('2026-01-10'), julianday('2026-01-10')),
  (1, 1, 102, '1', 'E01', 1, 'F', 77, 2, 'N', julianday('2026-01-05'), julianday('2026-01-05')),
  (1, 1, 103, '1', 'E01', 1, 'F', 77, 3, 'N', julianday('2026-01-20'), julianday('2026-01-20')),
  (1, 1, 104, '1', 'E01', 1, 'F', 77, 4, 'N', julianday('2026-01-31 15:30'), julianday('2026-01-31 15:30')),
  (1, 1, 105, '1', 'E01', 1, 'F', 77, 5, 'N', julianday('2026-01-12'), julianday('2026-01-12')),
  (1, 1, 106, 'EV', 'S01', 1, 'F', 78, 6, 'N', julianday('2026-01-25'), julianday('2026-01-25')),
  (1, 1, 107, '1', 'E01', 1, 'F', 77, 7, 'C', julianday('2026-01-08'), julianday('2026-01-08')),
  (1, 1, 108, '1', 'E01', 1, 'F', 77, 8, 'N', julianday('2026-01-03'), julianday('2026-01-03')),
  (1, 1, 109, '1', 'E01', 1, 'C', 77, 9, 'N', julianday('2026-01-15'), julianday('2026-01-15')),
  (1, 1, 110, '1', 'S01', 1, 'F', 78, 10, 'N', julianday('2026-02-15'), julianday('2026-02-15')),
  (1, 1, 111, '1', 'S01', 1, 'F', 78, 11, 'N', julianday('2026-02-10'), julianday('2026-02-10')),
  (1, 1, 112, '1', 'A01', 1, 'F', 77, 12, 'N', julianday('2026-02-20'), julianday('2026-02-20')),
  (1, 1, 113, '1', 'E01', 1, 'F', 77, 13, 'N', julianday('2026-02-05'), julianday('2026-02-05')),
  (1, 1, 114, '1', 'R01', 1, 'F', 79, 14, 'N', julianday('2026-02-12'), julianday('2026-02-12')),
  (1, 1, 115, '1', 'E01', 1, 'F', 77, 15, 'N', julianday('2026-02-28'), julianday('2026-02-28')),
  (1, 2, 116, '1', 'E01', 1, 'F', 77, 16, 'N', julianday('2026-01-10'), julianday('2026-01-10')),
  (1, 1, 120, '1', 'D01', 1, 'F', 78, 20, 'N', julianday('2026-03-31'), julianday('2026-03-31')),
  (1, 1, 121, '1', 'A02', 1, 'F', 77, 21, 'N', julianday('2026-03-10'), julianday('2026-03-10')),
  (1, 1, 122, '1', 'E01', 1, 'F', 77, 22, 'C', julianday('2026-03-15'), julianday('2026-03-15'));

INSERT INTO VEI_VEICULO (VEICULO, CHASSI, EMPRESA, REVENDA_ORIGEM, MODELO, NOVO_USADO, SITUACAO,
    CATEGORIA_VEICULO, POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST, FORMULA, DTA_ENTRADA,
    VAL_CUSTO_CONTABIL, VAL_PRESENTE_VENDA, EMPRESA_NFENTRADA, REVENDA_NFENTRADA,
    NUMERO_NOTA_NFENTRADA, SERIE_NOTA_NFENTRADA, TIPO_TRANSACAO_NFENTRADA, CONTADOR_NFENTRADA)
VALUES
  (1, 'CH1', 1, 1, 'C3', 'N', 1, 10, '87032100', NULL, '0105000', 1, julianday('2026-01-10'), 50000, 60000, 1, 1, 101, '1', 'E01', 1),
  (2, 'CH2', 1, 1, 'P208', 'N', 2, 10, '87032100', 1, NULL, 1, julianday('2026-01-05'), 40000, NULL, 1, 1, 102, '1', 'E01', 1),
  (3, 'CH3', 1, 1, 'UNO', 'U', 1, 20, '87032100', 1, NULL, 1, julianday('2026-01-20'), 20000, NULL, 1, 1, 103, '1', 'E01', 1),
  (4, 'CH4', 1, 1, 'C3', 'N', 1, 10, '87032100', 1, NULL, 1, julianday('2026-01-31'), 31000, NULL, 1, 1, 104, '1', 'E01', 1),
  (5, 'CH5', 1, 1, 'P208', 'N', 1, 30, '87032100', 1, NULL, 1, julianday('2026-01-12'), 45000, NULL, 1, 1, 105, '1', 'E01', 1),
  (6, 'CH6', 1, 1, 'UNO', 'U', 1, 20, '87032100', 1, NULL, 1, julianday('2026-02-05'), 16000, NULL, 1, 1, 113, '1', 'E01', 1),
  (7, 'CH7', 1, 2, 'C3', 'N', 1, 10, '87032100', 1, NULL, 1, julianday('2026-01-10'), 35000, NULL, 1, 2, 116, '1', 'E01', 1),
  (8, 'CH8', 1, 1, 'P208', 'U', 3, 20, '87032100', 1, NULL, 1, julianday('2026-01-03'), 25000, NULL, 1, 1, 108, '1', 'E01', 1),
  (9, 'CH9', 1, 1, 'UNO', 'N', 1, 10, '87032100', 1, NULL, 1, julianday('2026-02-28'), 33000, NULL, 1, 1, 115, '1', 'E01', 1);

-- Every vehicle's tax code: the stock in third parties' hands shows its CST.
INSERT INTO GER_CODIGO_TRIBUTACAO (EMPRESA, CODIGO_TRIBUTACAO, DES_CODIGO_TRIBUTACAO, TIPO_CODIGO,
    ORIGEM, CODIGO_CST, OPERACAO_FISCAL) VALUES (1, 41, 'Veiculo tributado', 'S', 0, '00', '5102');
UPDATE VEI_VEICULO SET CODTRIBUTACAO_VEICULO = 41;

INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, VEICULO, VAL_CUSTO, VAL_TOTAL, CODFISCAL_OPERACAO) VALUES
  (1, 1, 101, '1', 'E01', 1, 1, 50000, 50000, 1102),
  (1, 1, 102, '1', 'E01', 1, 2, 40000, 40000, 1102),
  (1, 1, 103, '1', 'E01', 1, 3, 20000, 20000, 1202),
  (1, 1, 104, '1', 'E01', 1, 4, 30000, 30000, 1102),
  (1, 1, 105, '1', 'E01', 1, 5, 45000, 45000, 1102),
  (1, 1, 106, 'EV', 'S01', 1, 5, 45000, 52000, 5102),
  (1, 1, 107, '1', 'E01', 1, 6, 14000, 14000, 1917),
  (1, 1, 108, '1', 'E01', 1, 8, 25000, 25000, 1202),
  (1, 1, 109, '1', 'E01', 1, 9, 33000, 33000, 1102),
  (1, 1, 110, '1', 'S01', 1, 2, 40000, 48000, 5102),
  (1, 1, 111, '1', 'S01', 1, 3, 20000, 26000, 5102),
  (1, 1, 112, '1', 'A01', 1, 4, 0, 1000, 1949),
  (1, 1, 113, '1', 'E01', 1, 6, 0, 15000, 1202),
  (1, 1, 114, '1', 'R01', 1, 8, 25000, 25000, 5949),
  (1, 1, 115, '1', 'E01', 1, 9, 33000, 33000, 1102),
  (1, 2, 116, '1', 'E01', 1, 7, 35000, 35000, 1102),
  (1, 1, 120, '1', 'D01', 1, 3, 20000, 26000, 1202),
  (1, 1, 121, '1', 'A02', 1, 4, 0, 300, 5949),
  (1, 1, 122, '1', 'E01', 1, 6, 14000, 14000, 1917);

-- Freight of vehicle 6: one before the end of February, one in March.
INSERT INTO VEI_NOTA_FRETE (EMPRESA, REVENDA, NOTA_FRETE, VAL_FRETE, VEICULO, DTA_EMISSAO)
VALUES (1, 1, 1, 700, 6, julianday('2026-02-06')), (1, 1, 2, 100, 6, julianday('2026-03-20'));

-- Expenses of vehicle 4: '-' adds, '+' subtracts, one not in the accounting cost.
INSERT INTO VEI_DESPESA VALUES (1, 1, 'Preparacao', '-'), (1, 2, 'Bonus', '+');
INSERT INTO VEI_DESPESA_VEICULO VALUES
  (1, 4, 1, 1, julianday('2026-02-01'), 500, 'S'),
  (1, 4, 2, 2, julianday('2026-01-15'), 200, 'S'),
  (1, 4, 3, 1, julianday('2026-01-16'), 999, 'N');

-- Payables of the entry invoices of vehicles 1 (paid in two parts) and 2.
INSERT INTO FIN_TITULO VALUES (1, 1, 1, 1, 'NF', 77, 1, 50000), (1, 1, 2, 1, 'NF', 77, 2, 40000);
INSERT INTO FIN_TITULO_PAGAMENTO VALUES
  (1, 1, 1, 1, 'NF', 77, 1, julianday('2026-01-20'), 30000),
  (1, 1, 1, 1, 'NF', 77, 2, julianday('2026-02-10'), 20000),
  (1, 1, 2, 1, 'NF', 77, 1, julianday('2026-01-06'), 40000);

-- Formula 1: line 1 counts expenses in the accounting cost.
INSERT INTO VEI_FORMULA_LINHA (EMPRESA, FORMULA, LINHA, DES_LINHA, TIPO_LINHA, INCIDENCIA,
    CUSTO_CONTABIL, CUSTO_TOTAL, LUCRO_BRUTO, MARGEM_CONTRIBUICAO, STATUS) VALUES
  (1, 1, 1, 'Custo', 'A', 'O', '+', '+', '-', '-', 'A'),
  (1, 1, 2, 'Base', 'B', '(', NULL, NULL, '+', '+', 'A'),
  (1, 1, 3, 'Credito', 'A', 'O', NULL, '-', NULL, '+', 'A'),
  (1, 1, 4, 'Inativa', 'A', 'O', NULL, '+', '+', '-', 'I'),
  (1, 1, 5, 'Comissao', 'C', 'O', NULL, '+', NULL, '+', 'A');
INSERT INTO VEI_VEICULO_CUSTEIO VALUES
  (1, 1, 1, 1, 1000, 1100), (1, 1, 1, 2, 200, 210), (1, 1, 1, 3, 50, 55),
  (1, 1, 1, 4, 7, 8), (1, 1, 1, 5, 30, 33), (1, 4, 1, 1, 30000, 30000);
INSERT INTO VEI_PROPOSTA (EMPRESA, REVENDA, PROPOSTA, EMPRESA_VEICULO, VEICULO, SITUACAO,
    DTA_CALCULO_CUSTEIO, VAL_PRESENTE_VENDA) VALUES
  (1, 1, 70, 1, 1, '1', NULL, NULL),
  (1, 1, 71, 1, 1, '1', julianday('2026-02-01'), 61000);
INSERT INTO VEI_VEICULO_CUSTEIO_HISTORICO VALUES
  (1, 1, 71, 1, 1, 1, 1, 900, 950), (1, 1, 71, 1, 1, 1, 3, 40, 45),
  (1, 1, 71, 1, 1, 1, 4, 5, 6);

-- Workshop services on chassis CH1: order 900 after the vehicle's entry
-- (one internal service counted, an external one and a cancelled one not),
-- order 901 before it.
INSERT INTO OFI_TIPO_SERVICO VALUES (1, 1, 'INT', 'Interno', 'I'), (1, 1, 'EXT', 'Externo', 'E');
INSERT INTO OFI_ATENDIMENTO VALUES (1, 1, 500, 'CH1');
INSERT INTO OFI_ORDEM_SERVICO VALUES
  (1, 1, 900, 500, julianday('2026-01-15'), julianday('2026-02-02')),
  (1, 1, 901, 500, julianday('2026-01-05'), julianday('2026-01-06'));
INSERT INTO OFI_SERVICO_OS (EMPRESA, REVENDA, NRO_OS, LANCAMENTO, CONTATO, TIPO_SERVICO,
    QUANTIDADE, VAL_SERVICO, SITUACAO, TIPO_REQUISICAO) VALUES
  (1, 1, 900, 1, 500, 'INT', 2, 150, 'N', 1),
  (1, 1, 900, 2, 500, 'EXT', 1, 1000, 'N', 1),
  (1, 1, 900, 3, 500, 'INT', 1, 40, 'C', 1),
  (1, 1, 901, 1, 500, 'INT', 1, 77, 'N', 1);
)";

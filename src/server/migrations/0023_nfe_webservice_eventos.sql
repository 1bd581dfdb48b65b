-- The tax authority's web-service sets, one per state set (WS_UF), as the
-- NF-e events and the access-key check read them: the kind of authoriser
-- ("SV": a virtual one), the body that receives events, correction letters
-- and the recipient's manifestation, and the protocol-query address, each
-- for production (PRO_) and homologation (HOM_). A dealership points at its
-- set through GER_REVENDA.NFE_UF_NORMAL.

CREATE TABLE GER_NFE_WEBSERVICE (
    WS_UF                     VARCHAR2(10)   NOT NULL,
    TIPO_AUTORIZADO           VARCHAR2(2),
    PRO_ORGAO_EVENTO          VARCHAR2(2),
    HOM_ORGAO_EVENTO          VARCHAR2(2),
    PRO_ORGAO_CCORRECAO       VARCHAR2(2),
    HOM_ORGAO_CCORRECAO       VARCHAR2(2),
    PRO_ORGAO_MANDEST         VARCHAR2(2),
    HOM_ORGAO_MANDEST         VARCHAR2(2),
    PRO_NFECONSULTAPROTOCOLO  VARCHAR2(255),
    HOM_NFECONSULTAPROTOCOLO  VARCHAR2(255),
    CONSTRAINT PK_GER_NFE_WEBSERVICE PRIMARY KEY (WS_UF)
);

-- A state's two-digit code (the first two digits of an access key), its
-- web-service set and the body that receives its events when the set names
-- none.
ALTER TABLE GER_ESTADO ADD COLUMN COD_UF NUMBER(2);
ALTER TABLE GER_ESTADO ADD COLUMN WS_UF VARCHAR2(10);
ALTER TABLE GER_ESTADO ADD COLUMN ORGAO_RECEPCAO_EVENTO_NFE VARCHAR2(2);

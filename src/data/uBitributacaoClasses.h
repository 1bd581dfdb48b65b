#pragma once

#include "TModeloJson.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The bodies and replies of the web API's service for parts with two
// taxations, and the error envelope its client keeps.

// An invoice sent to be recorded with its items of two taxations.
class TNFRequest_bitributacao : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(double NumeroNotaFiscal MEMBER NumeroNotaFiscal)
    Q_PROPERTY(QString SerieNotaFiscal MEMBER SerieNotaFiscal)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int Contador MEMBER Contador)
    Q_PROPERTY(QString TipoAtendimento MEMBER TipoAtendimento)
    Q_PROPERTY(QString StatusBitributacao MEMBER StatusBitributacao)
    Q_PROPERTY(QDateTime DataEmissaoInicio MEMBER DataEmissaoInicio)
    Q_PROPERTY(QDateTime DataEmissaoFim MEMBER DataEmissaoFim)
public:
    Q_INVOKABLE explicit TNFRequest_bitributacao(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    double NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    QString TipoAtendimento;
    QString StatusBitributacao;
    QDateTime DataEmissaoInicio = DataHoraNula();
    QDateTime DataEmissaoFim = DataHoraNula();
};

// An incoming item with two taxations: its ICMS rates and the quantity
// still available.
class TPecPecaDuasTributacoes : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int ItemEstoque MEMBER ItemEstoque)
    Q_PROPERTY(QString ItemEstoquePublico MEMBER ItemEstoquePublico)
    Q_PROPERTY(QDateTime DataHoraEntradaSaida MEMBER DataHoraEntradaSaida)
    Q_PROPERTY(QString OperacaoEntradaSaida MEMBER OperacaoEntradaSaida)
    Q_PROPERTY(QString TipoOperacao MEMBER TipoOperacao)
    Q_PROPERTY(QDateTime DataHoraDocumento MEMBER DataHoraDocumento)
    Q_PROPERTY(int NumeroNotaFiscal MEMBER NumeroNotaFiscal)
    Q_PROPERTY(QString SerieNotaFiscal MEMBER SerieNotaFiscal)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int Contador MEMBER Contador)
    Q_PROPERTY(int OrdemItemNf MEMBER OrdemItemNf)
    Q_PROPERTY(QString CodigoFci MEMBER CodigoFci)
    Q_PROPERTY(QString NfeChaveAcesso MEMBER NfeChaveAcesso)
    Q_PROPERTY(double AliquotaIcms MEMBER AliquotaIcms)
    Q_PROPERTY(double AliquotaIcmsRetido MEMBER AliquotaIcmsRetido)
    Q_PROPERTY(int CodigoTributacaoItem MEMBER CodigoTributacaoItem)
    Q_PROPERTY(int CodigoFiscalOperacao MEMBER CodigoFiscalOperacao)
    Q_PROPERTY(double QuantidadeNota MEMBER QuantidadeNota)
    Q_PROPERTY(double QuantidadeSaldo MEMBER QuantidadeSaldo)
    Q_PROPERTY(QString Status MEMBER Status)
public:
    Q_INVOKABLE explicit TPecPecaDuasTributacoes(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int ItemEstoque = 0;
    QString ItemEstoquePublico;
    QDateTime DataHoraEntradaSaida = DataHoraNula();
    QString OperacaoEntradaSaida;
    QString TipoOperacao;
    QDateTime DataHoraDocumento = DataHoraNula();
    int NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    int OrdemItemNf = 0;
    QString CodigoFci;
    QString NfeChaveAcesso;
    double AliquotaIcms = 0;
    double AliquotaIcmsRetido = 0;
    int CodigoTributacaoItem = 0;
    int CodigoFiscalOperacao = 0;
    double QuantidadeNota = 0;
    double QuantidadeSaldo = 0;
    QString Status;
};

// An invoice whose items still wait for the service.
class TNotasPendentes : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int NumeroNotaFiscal MEMBER NumeroNotaFiscal)
    Q_PROPERTY(QString SerieNotaFiscal MEMBER SerieNotaFiscal)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int Contador MEMBER Contador)
    Q_PROPERTY(QDateTime DataEntradaSaida MEMBER DataEntradaSaida)
    Q_PROPERTY(QString TipoAtendimento MEMBER TipoAtendimento)
    Q_PROPERTY(QString TipoNota MEMBER TipoNota)
    Q_PROPERTY(QString SubTipoTransacao MEMBER SubTipoTransacao)
    Q_PROPERTY(QString StatusBitributacao MEMBER StatusBitributacao)
public:
    Q_INVOKABLE explicit TNotasPendentes(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    QDateTime DataEntradaSaida = DataHoraNula();
    QString TipoAtendimento;
    QString TipoNota;
    QString SubTipoTransacao;
    QString StatusBitributacao;
};

using TListaPecPecaDuasTributacoes = QList<TPecPecaDuasTributacoes *>;
using TListaNotasPendentes = QList<TNotasPendentes *>;

// The service's reply. Codigo starts at 1, so a reply without it counts as
// a failure. The reply owns its four lists and each list its items (they
// are the reply's children).
class TRetornoBitributacao : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Codigo MEMBER Codigo)
    Q_PROPERTY(QString Mensagem MEMBER Mensagem)
    Q_PROPERTY(TListaPecPecaDuasTributacoes ItensNota MEMBER ItensNota)
    Q_PROPERTY(TListaPecPecaDuasTributacoes ItensNotaEntradaReferenciada MEMBER
                   ItensNotaEntradaReferenciada)
    Q_PROPERTY(bool PermiteCancelarExcluirNota MEMBER PermiteCancelarExcluirNota)
    Q_PROPERTY(TListaPecPecaDuasTributacoes ItensComMovimentacao MEMBER ItensComMovimentacao)
    Q_PROPERTY(TListaNotasPendentes NotasPendentes MEMBER NotasPendentes)
public:
    Q_INVOKABLE explicit TRetornoBitributacao(QObject *parent = nullptr);

    int Codigo = 1;
    QString Mensagem;
    TListaPecPecaDuasTributacoes ItensNota;
    TListaPecPecaDuasTributacoes ItensNotaEntradaReferenciada;
    bool PermiteCancelarExcluirNota = false;
    TListaPecPecaDuasTributacoes ItensComMovimentacao;
    TListaNotasPendentes NotasPendentes;
};

// A workshop entry whose parts have two taxations.
class TNFRequest_Bitrib_Oficina : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int Contato MEMBER Contato)
    Q_PROPERTY(int NroDocumento MEMBER NroDocumento)
    Q_PROPERTY(int NroSolicitacao MEMBER NroSolicitacao)
    Q_PROPERTY(int NroLancamento MEMBER NroLancamento)
    Q_PROPERTY(QString TipoAtendimento MEMBER TipoAtendimento)
    Q_PROPERTY(QString AtendimentoVemDaOS MEMBER AtendimentoVemDaOS)
public:
    Q_INVOKABLE explicit TNFRequest_Bitrib_Oficina(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int Contato = 0;
    int NroDocumento = 0;
    int NroSolicitacao = 0;
    int NroLancamento = 0;
    QString TipoAtendimento;
    QString AtendimentoVemDaOS;
};

// The filters of the web inquiry of movements: -1 and empty texts filter
// nothing.
class TFiltrosConsultaMovimentoBiTributacao : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int NumeroNotaFiscal MEMBER NumeroNotaFiscal)
    Q_PROPERTY(QString SerieNotaFiscal MEMBER SerieNotaFiscal)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int Contador MEMBER Contador)
    Q_PROPERTY(int ItemEstoque MEMBER ItemEstoque)
    Q_PROPERTY(QString ItemEstoquePublico MEMBER ItemEstoquePublico)
    Q_PROPERTY(QString ItemDescricao MEMBER ItemDescricao)
    Q_PROPERTY(QDateTime DataInicial MEMBER DataInicial)
    Q_PROPERTY(QDateTime DataFinal MEMBER DataFinal)
public:
    Q_INVOKABLE TFiltrosConsultaMovimentoBiTributacao(int pEmpresa, int pRevenda,
                                                      QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    int ItemEstoque = 0;
    QString ItemEstoquePublico;
    QString ItemDescricao;
    QDateTime DataInicial = DataHoraNula();
    QDateTime DataFinal = DataHoraNula();
};

// One message of an error in one language.
class TBitributacaoLanguage : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString tag MEMBER tag)
    Q_PROPERTY(QString description MEMBER description)
public:
    Q_INVOKABLE explicit TBitributacaoLanguage(QObject *parent = nullptr);

    QString tag;
    QString description;
};

// The messages of an error by language; the model owns its entries.
using TQRVornLanguages = QList<TBitributacaoLanguage *>;

// What went wrong in the last request: the client fills code (the HTTP
// status) and _message itself.
class TBitributacaoErrorModel : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString _message MEMBER _message)
    Q_PROPERTY(int _type MEMBER _type)
    Q_PROPERTY(TQRVornLanguages languages MEMBER languages)
public:
    Q_INVOKABLE explicit TBitributacaoErrorModel(QObject *parent = nullptr);

    // The description of the last entry tagged "pt-BR" (any case);
    // _message when there is none or it is empty.
    QString RetornaMensagemErro() const;

    QString code;
    QString _message;
    int _type = 0;
    TQRVornLanguages languages;
};

// The error envelope of the last request; it owns its model.
class TBitributacaoError : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TBitributacaoErrorModel *error MEMBER error)
public:
    Q_INVOKABLE explicit TBitributacaoError(QObject *parent = nullptr);

    TBitributacaoErrorModel *error;
};

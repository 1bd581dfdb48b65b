/*
 * Declares plain data carriers for the tax calculation exchange: a request that the caller fills,
 * a reply of calculated values, and an error envelope that holds an error model, which in turn
 * holds a list of per-language messages. Every field is exposed through a Q_PROPERTY MEMBER entry,
 * so Qt's meta-object system can read and write it by name; renaming a field or its property
 * changes the name that system sees. Each class has a Q_INVOKABLE constructor with an optional
 * parent, so it can also be made through QMetaObject::newInstance. The only logic here is the
 * error model's choice of message.
 */
#pragma once

#include "TModeloJson.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The request and reply of the web API's tax calculation of one invoice
// item (CBS, state and municipal IBS, IS), and the error envelope its
// client keeps.

// What the calculation of one item needs; zero and empty until the
// caller fills it.
class TRequest_RetornaMovimentoImpostos : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(QString OrigemDaTabelaImpostos MEMBER OrigemDaTabelaImpostos)
    Q_PROPERTY(QString RealizaGravacao MEMBER RealizaGravacao)
    Q_PROPERTY(int Contato MEMBER Contato)
    Q_PROPERTY(QDateTime DataMovimentacao MEMBER DataMovimentacao)
    Q_PROPERTY(int CodigoCliente MEMBER CodigoCliente)
    Q_PROPERTY(QString UFCliente MEMBER UFCliente)
    Q_PROPERTY(QString CodMunicipioCliente MEMBER CodMunicipioCliente)
    Q_PROPERTY(int CategoriaCliente MEMBER CategoriaCliente)
    Q_PROPERTY(QString VeiculoServico MEMBER VeiculoServico)
    Q_PROPERTY(QString NCM MEMBER NCM)
    Q_PROPERTY(int ItemEstoque MEMBER ItemEstoque)
    Q_PROPERTY(double BaseCalculo MEMBER BaseCalculo)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int PropostaVeiculo MEMBER PropostaVeiculo)
    Q_PROPERTY(int NegociacaoVeiculo MEMBER NegociacaoVeiculo)
    Q_PROPERTY(int OrdemItem MEMBER OrdemItem)
    Q_PROPERTY(int NroOs MEMBER NroOs)
    Q_PROPERTY(int NroLancamento MEMBER NroLancamento)
    Q_PROPERTY(int NroSolicitacao MEMBER NroSolicitacao)
    Q_PROPERTY(int NroLancamentoSol MEMBER NroLancamentoSol)
    Q_PROPERTY(double NBSServico MEMBER NBSServico)
    Q_PROPERTY(double Quantidade MEMBER Quantidade)
public:
    // Q_INVOKABLE lets the meta-object system construct the request; with no parent, the creator
    // owns it.
    Q_INVOKABLE explicit TRequest_RetornaMovimentoImpostos(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    QString OrigemDaTabelaImpostos;
    // Kept as text; nothing in this class limits its values.
    QString RealizaGravacao;
    int Contato = 0;
    // Starts at DataHoraNula() instead of a default QDateTime, so a request sent without setting
    // it carries whatever that function returns.
    QDateTime DataMovimentacao = DataHoraNula();
    int CodigoCliente = 0;
    QString UFCliente;
    // Kept as text, so the code is passed exactly as given, leading zeros included.
    QString CodMunicipioCliente;
    int CategoriaCliente = 0;
    QString VeiculoServico;
    // Kept as text for the same reason: an NCM code keeps its leading zeros.
    QString NCM;
    int ItemEstoque = 0;
    // BaseCalculo and Quantidade are doubles, held in binary floating point, so a value such as
    // 0.1 is not held exactly.
    double BaseCalculo = 0;
    QString TipoTransacao;
    int PropostaVeiculo = 0;
    int NegociacaoVeiculo = 0;
    int OrdemItem = 0;
    int NroOs = 0;
    int NroLancamento = 0;
    int NroSolicitacao = 0;
    int NroLancamentoSol = 0;
    double NBSServico = 0;
    double Quantidade = 0;
};

// The taxes calculated for one item.
class TResponse_GeraMovimentoImpostos : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int CstCbsIbs MEMBER CstCbsIbs)
    Q_PROPERTY(int CodClassifIbsCbs MEMBER CodClassifIbsCbs)
    Q_PROPERTY(int CstIs MEMBER CstIs)
    Q_PROPERTY(int CodClassTribIs MEMBER CodClassTribIs)
    Q_PROPERTY(double VItemRefTrib MEMBER VItemRefTrib)
    Q_PROPERTY(double BaseCbsIbs MEMBER BaseCbsIbs)
    Q_PROPERTY(double AliquotaCbs MEMBER AliquotaCbs)
    Q_PROPERTY(double AliquotaEfetivaCbs MEMBER AliquotaEfetivaCbs)
    Q_PROPERTY(double ValorCbs MEMBER ValorCbs)
    Q_PROPERTY(double ValorCbsIsento MEMBER ValorCbsIsento)
    Q_PROPERTY(double AliquotaIbsEstadual MEMBER AliquotaIbsEstadual)
    Q_PROPERTY(double AliquotaEfetivaIbsEstadual MEMBER AliquotaEfetivaIbsEstadual)
    Q_PROPERTY(double ValorIbsEstadual MEMBER ValorIbsEstadual)
    Q_PROPERTY(double AliquotaIbsMunicipal MEMBER AliquotaIbsMunicipal)
    Q_PROPERTY(double AliquotaEfetivaIbsMunicipal MEMBER AliquotaEfetivaIbsMunicipal)
    Q_PROPERTY(double ValorIbsMunicipal MEMBER ValorIbsMunicipal)
    Q_PROPERTY(double ValorIbsIsento MEMBER ValorIbsIsento)
    Q_PROPERTY(double BaseIs MEMBER BaseIs)
    Q_PROPERTY(double AliquotaIs MEMBER AliquotaIs)
    Q_PROPERTY(double ValorIs MEMBER ValorIs)
    Q_PROPERTY(double ReducaoAliquotaCbs MEMBER ReducaoAliquotaCbs)
    Q_PROPERTY(double ReducaoAliquotaIbsMun MEMBER ReducaoAliquotaIbsMun)
    Q_PROPERTY(double ReducaoAliquotaIbsEst MEMBER ReducaoAliquotaIbsEst)
    Q_PROPERTY(double DiferimentoCbs MEMBER DiferimentoCbs)
    Q_PROPERTY(double DiferimentoIbsEstadual MEMBER DiferimentoIbsEstadual)
    Q_PROPERTY(double DiferimentoIbsMunicipal MEMBER DiferimentoIbsMunicipal)
    Q_PROPERTY(double ValorDiferimentoCbs MEMBER ValorDiferimentoCbs)
    Q_PROPERTY(double ValorDiferimentoIbsEstadual MEMBER ValorDiferimentoIbsEstadual)
    Q_PROPERTY(double ValorDiferimentoIbsMunicipal MEMBER ValorDiferimentoIbsMunicipal)
    Q_PROPERTY(int CstReg MEMBER CstReg)
    Q_PROPERTY(int ClassifTribReg MEMBER ClassifTribReg)
    Q_PROPERTY(double AliquotaIbsUfReg MEMBER AliquotaIbsUfReg)
    Q_PROPERTY(double TribIbsUfReg MEMBER TribIbsUfReg)
    Q_PROPERTY(double AliquotaIbsMunReg MEMBER AliquotaIbsMunReg)
    Q_PROPERTY(double TribIbsMunReg MEMBER TribIbsMunReg)
    Q_PROPERTY(double AliquotaCbsReg MEMBER AliquotaCbsReg)
    Q_PROPERTY(double TribCbsReg MEMBER TribCbsReg)
    Q_PROPERTY(double AliquotaIbsUfGov MEMBER AliquotaIbsUfGov)
    Q_PROPERTY(double TribIbsUfGov MEMBER TribIbsUfGov)
    Q_PROPERTY(double AliquotaIbsMunGov MEMBER AliquotaIbsMunGov)
    Q_PROPERTY(double TribIbsMunGov MEMBER TribIbsMunGov)
    Q_PROPERTY(double AliquotaCbsGov MEMBER AliquotaCbsGov)
    Q_PROPERTY(double TribCbsGov MEMBER TribCbsGov)
    Q_PROPERTY(bool EhSuframa MEMBER EhSuframa)
    Q_PROPERTY(bool EhOrgaoPublico MEMBER EhOrgaoPublico)
    Q_PROPERTY(int ServidorPublico MEMBER ServidorPublico)
    Q_PROPERTY(int TipoEnteGov MEMBER TipoEnteGov)
    Q_PROPERTY(double PercentualRedutorGov MEMBER PercentualRedutorGov)
    Q_PROPERTY(int TipoOperGov MEMBER TipoOperGov)
    Q_PROPERTY(bool EhZonaFranca MEMBER EhZonaFranca)
    Q_PROPERTY(bool EhPessoaJuridica MEMBER EhPessoaJuridica)
    Q_PROPERTY(bool EhNullGrupoIs MEMBER EhNullGrupoIs)
    Q_PROPERTY(bool EhNullGrupoRegular MEMBER EhNullGrupoRegular)
    Q_PROPERTY(int IdCstIs MEMBER IdCstIs)
    Q_PROPERTY(int IdCstIbsCbs MEMBER IdCstIbsCbs)
    Q_PROPERTY(int IdCstIbsCbsReg MEMBER IdCstIbsCbsReg)
    Q_PROPERTY(QString IdReferenciaCst MEMBER IdReferenciaCst)
    Q_PROPERTY(int CodClassifPresumido MEMBER CodClassifPresumido)
    Q_PROPERTY(double PercentualCredPresIbs MEMBER PercentualCredPresIbs)
    Q_PROPERTY(double PercentualCredPresCbs MEMBER PercentualCredPresCbs)
    Q_PROPERTY(double BaseCalculoCredPresumido MEMBER BaseCalculoCredPresumido)
    Q_PROPERTY(double ValorCredPresIbs MEMBER ValorCredPresIbs)
    Q_PROPERTY(double ValorCredPresCbs MEMBER ValorCredPresCbs)
    Q_PROPERTY(double ValorEstCredIbs MEMBER ValorEstCredIbs)
    Q_PROPERTY(double ValorEstCredCbs MEMBER ValorEstCredCbs)
    Q_PROPERTY(QString LogNFChave MEMBER LogNFChave)
public:
    // Q_INVOKABLE, as on the request, so the reply can be created through the meta-object system.
    Q_INVOKABLE explicit TResponse_GeraMovimentoImpostos(QObject *parent = nullptr);

    // Every field starts at zero, false or empty text, and it keeps that default for as long as
    // nothing writes it.
    int CstCbsIbs = 0;
    int CodClassifIbsCbs = 0;
    int CstIs = 0;
    int CodClassTribIs = 0;
    // These fields are plain doubles; this class rounds nothing, so any rounding to cents is up to
    // the code that reads them.
    double VItemRefTrib = 0;
    double BaseCbsIbs = 0;
    double AliquotaCbs = 0;
    double AliquotaEfetivaCbs = 0;
    double ValorCbs = 0;
    double ValorCbsIsento = 0;
    double AliquotaIbsEstadual = 0;
    double AliquotaEfetivaIbsEstadual = 0;
    double ValorIbsEstadual = 0;
    double AliquotaIbsMunicipal = 0;
    double AliquotaEfetivaIbsMunicipal = 0;
    double ValorIbsMunicipal = 0;
    double ValorIbsIsento = 0;
    double BaseIs = 0;
    double AliquotaIs = 0;
    double ValorIs = 0;
    // The Reducao fields run CBS, municipal, then state, while the Diferimento groups below run
    // CBS, state, then municipal; match them by name, not by position.
    double ReducaoAliquotaCbs = 0;
    double ReducaoAliquotaIbsMun = 0;
    double ReducaoAliquotaIbsEst = 0;
    double DiferimentoCbs = 0;
    double DiferimentoIbsEstadual = 0;
    double DiferimentoIbsMunicipal = 0;
    double ValorDiferimentoCbs = 0;
    double ValorDiferimentoIbsEstadual = 0;
    double ValorDiferimentoIbsMunicipal = 0;
    // In the Reg and Gov groups, each Aliquota field sits next to the Trib field with the same
    // suffix.
    int CstReg = 0;
    int ClassifTribReg = 0;
    double AliquotaIbsUfReg = 0;
    double TribIbsUfReg = 0;
    double AliquotaIbsMunReg = 0;
    double TribIbsMunReg = 0;
    double AliquotaCbsReg = 0;
    double TribCbsReg = 0;
    double AliquotaIbsUfGov = 0;
    double TribIbsUfGov = 0;
    double AliquotaIbsMunGov = 0;
    double TribIbsMunGov = 0;
    double AliquotaCbsGov = 0;
    double TribCbsGov = 0;
    // Flags are plain bools, and false is also what a field keeps when nothing writes it.
    bool EhSuframa = false;
    bool EhOrgaoPublico = false;
    // ServidorPublico is an int, unlike the bool flags around it.
    int ServidorPublico = 0;
    int TipoEnteGov = 0;
    double PercentualRedutorGov = 0;
    int TipoOperGov = 0;
    bool EhZonaFranca = false;
    bool EhPessoaJuridica = false;
    bool EhNullGrupoIs = false;
    bool EhNullGrupoRegular = false;
    // The Id fields are ints, except IdReferenciaCst, which is text.
    int IdCstIs = 0;
    int IdCstIbsCbs = 0;
    int IdCstIbsCbsReg = 0;
    QString IdReferenciaCst;
    int CodClassifPresumido = 0;
    double PercentualCredPresIbs = 0;
    double PercentualCredPresCbs = 0;
    double BaseCalculoCredPresumido = 0;
    double ValorCredPresIbs = 0;
    double ValorCredPresCbs = 0;
    double ValorEstCredIbs = 0;
    double ValorEstCredCbs = 0;
    QString LogNFChave;
};

// One message of an error in one language.
class TMovimentoImpostos : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString tag MEMBER tag)
    Q_PROPERTY(QString description MEMBER description)
public:
    Q_INVOKABLE explicit TMovimentoImpostos(QObject *parent = nullptr);

    QString tag;
    QString description;
};

// The messages of an error by language; the model owns its entries.
using TImpostosLanguages = QList<TMovimentoImpostos *>;

// What went wrong in the last request: the client fills code (the HTTP
// status) and _message itself.
class TMovimentoImpostosErrorModel : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString _message MEMBER _message)
    Q_PROPERTY(int _type MEMBER _type)
    Q_PROPERTY(TImpostosLanguages languages MEMBER languages)
public:
    // The constructor registers TMovimentoImpostos with RegistraListaModelo.
    Q_INVOKABLE explicit TMovimentoImpostosErrorModel(QObject *parent = nullptr);

    // The description of the last entry tagged "pt-BR" (any case);
    // _message when there is none or it is empty.
    QString RetornaMensagemErro() const;

    // The HTTP status as decimal text, for example "404" from QString::number; it stays empty when
    // the failure was not an HTTP status.
    QString code;
    // Filled from the server body or from the exception's text; RetornaMensagemErro falls back to
    // it.
    QString _message;
    // TMovimentoImpostosMetodos never sets it, so it holds its default of 0 unless something else
    // writes it.
    int _type = 0;
    // A QList of pointers, so copying the list copies the pointers, not the messages.
    TImpostosLanguages languages;
};

// The error envelope of the last request; it owns its model.
class TMovimentoImpostosError : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TMovimentoImpostosErrorModel *error MEMBER error)
public:
    Q_INVOKABLE explicit TMovimentoImpostosError(QObject *parent = nullptr);

    // Never null after construction. Writing the property only swaps the pointer; the old model is
    // still a child of the envelope and is freed along with it.
    TMovimentoImpostosErrorModel *error;
};

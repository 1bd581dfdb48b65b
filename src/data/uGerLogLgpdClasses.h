#pragma once

#include "TModeloJson.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The records of which personal data of a customer the suite sent to which
// outside institution. A batch posted to the web API reads
// {"Filtro":[{"Capa":{...},"Item":{"DadosEnviados":[...],...}}, ...]}.
// Every owner holds what it owns as its Qt children, so freeing an owner
// frees its whole tree.

// The personal data sent.
class TGerLogLgpdDadosEnviadosModel : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString Endereco MEMBER Endereco)
    Q_PROPERTY(QString Cidade MEMBER Cidade)
    Q_PROPERTY(QString Bairro MEMBER Bairro)
    Q_PROPERTY(QString UF MEMBER UF)
    Q_PROPERTY(QString Cep MEMBER Cep)
    Q_PROPERTY(QString Telefone MEMBER Telefone)
public:
    Q_INVOKABLE explicit TGerLogLgpdDadosEnviadosModel(QObject *parent = nullptr);

    QString Nome;
    QString Endereco;
    QString Cidade;
    QString Bairro;
    QString UF;
    QString Cep;
    QString Telefone;
};

using TListaDadosEnviadosLgpd = QList<TGerLogLgpdDadosEnviadosModel *>;

// What was sent to whom. Owns the elements of DadosEnviados.
class TGerLogInformacaoModel : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TListaDadosEnviadosLgpd DadosEnviados MEMBER DadosEnviados)
    Q_PROPERTY(QString Instituicao MEMBER Instituicao)
    Q_PROPERTY(QString Cnpj MEMBER Cnpj)
    Q_PROPERTY(QString TipoDeInformacao MEMBER TipoDeInformacao)
public:
    Q_INVOKABLE explicit TGerLogInformacaoModel(QObject *parent = nullptr);

    // Appended, and owned from then on.
    void AdicionaDadosEnviados(std::unique_ptr<TGerLogLgpdDadosEnviadosModel> dados);
    // Each in list order.
    void AdicionaDadosEnviados(std::vector<std::unique_ptr<TGerLogLgpdDadosEnviadosModel>> lista);

    TListaDadosEnviadosLgpd DadosEnviados;
    QString Instituicao;
    QString Cnpj;
    QString TipoDeInformacao;
};

// A record's header. Sequencia is always 0 from the desktop; the web API
// numbers the records.
class TGerLogLgpdCapaModel : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Sequencia MEMBER Sequencia)
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int Usuario MEMBER Usuario)
    Q_PROPERTY(QString DataEnvio MEMBER DataEnvio)
    Q_PROPERTY(int Cliente MEMBER Cliente)
    Q_PROPERTY(QString Processo MEMBER Processo)
public:
    Q_INVOKABLE explicit TGerLogLgpdCapaModel(QObject *parent = nullptr);

    int Sequencia = 0;
    int Empresa = 0;
    int Revenda = 0;
    int Usuario = 0;
    QString DataEnvio;
    int Cliente = 0;
    QString Processo;
};

// One record: its header and item, both owned. A new record holds an empty
// header and an empty item.
class TGerLogLgpd : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TGerLogLgpdCapaModel *Capa MEMBER Capa)
    Q_PROPERTY(TGerLogInformacaoModel *Item MEMBER Item)
public:
    Q_INVOKABLE explicit TGerLogLgpd(QObject *parent = nullptr);
    // Takes both.
    TGerLogLgpd(std::unique_ptr<TGerLogLgpdCapaModel> capa,
                std::unique_ptr<TGerLogInformacaoModel> item, QObject *parent = nullptr);

    TGerLogLgpdCapaModel *Capa;
    TGerLogInformacaoModel *Item;
};

using TListaLogLgpd = QList<TGerLogLgpd *>;

// A batch of records. Owns its entries.
class TGerLogLgpdContainer : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TListaLogLgpd Filtro MEMBER Filtro)
public:
    Q_INVOKABLE explicit TGerLogLgpdContainer(QObject *parent = nullptr);

    // A new entry holding the header and the item, which it then owns.
    void AdicionaLog(std::unique_ptr<TGerLogLgpdCapaModel> capa,
                     std::unique_ptr<TGerLogInformacaoModel> item);
    // The record itself is appended (and owned), so its header and item
    // have one owner only.
    void AdicionaLog(std::unique_ptr<TGerLogLgpd> log);
    // Each in list order.
    void AdicionaLog(std::vector<std::unique_ptr<TGerLogLgpd>> lista);

    TListaLogLgpd Filtro;
};

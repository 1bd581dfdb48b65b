/*
 * Builds and fills the trees of personal-data send records. Each Adiciona method takes a
 * unique_ptr, makes the receiving owner its Qt parent, and then moves the raw pointer into the
 * list, so the tree frees it later. Constructors that hold a list register its element type with
 * the JSON base.
 */
#include "uGerLogLgpdClasses.h"

TGerLogLgpdDadosEnviadosModel::TGerLogLgpdDadosEnviadosModel(QObject *parent) : TModeloJson(parent)
{
}

TGerLogInformacaoModel::TGerLogInformacaoModel(QObject *parent) : TModeloJson(parent)
{
    RegistraListaModelo<TGerLogLgpdDadosEnviadosModel>();
}

void TGerLogInformacaoModel::AdicionaDadosEnviados(
    std::unique_ptr<TGerLogLgpdDadosEnviadosModel> dados)
{
    // The parent is set while the unique_ptr still holds the object, so the object is never left
    // without an owner between the two steps.
    dados->setParent(this);
    DadosEnviados << dados.release();
}

void TGerLogInformacaoModel::AdicionaDadosEnviados(
    std::vector<std::unique_ptr<TGerLogLgpdDadosEnviadosModel>> lista)
{
    // Each element is handed to the single-element overload, so each one is reparented the same
    // way; the emptied vector then holds only nulls.
    for (auto &dados : lista)
        AdicionaDadosEnviados(std::move(dados));
}

TGerLogLgpdCapaModel::TGerLogLgpdCapaModel(QObject *parent) : TModeloJson(parent) {}

TGerLogLgpd::TGerLogLgpd(QObject *parent)
    : TModeloJson(parent), Capa(new TGerLogLgpdCapaModel(this)),
      Item(new TGerLogInformacaoModel(this))
{
}

TGerLogLgpd::TGerLogLgpd(std::unique_ptr<TGerLogLgpdCapaModel> capa,
                         std::unique_ptr<TGerLogInformacaoModel> item, QObject *parent)
    : TModeloJson(parent), Capa(capa.release()), Item(item.release())
{
    // The header and item were released from their unique_ptrs unparented, so here they become
    // this record's children.
    Capa->setParent(this);
    Item->setParent(this);
}

TGerLogLgpdContainer::TGerLogLgpdContainer(QObject *parent) : TModeloJson(parent)
{
    RegistraListaModelo<TGerLogLgpd>();
}

void TGerLogLgpdContainer::AdicionaLog(std::unique_ptr<TGerLogLgpdCapaModel> capa,
                                       std::unique_ptr<TGerLogInformacaoModel> item)
{
    // The new record gets the container as its parent at construction, and it takes the header and
    // the item.
    Filtro << new TGerLogLgpd(std::move(capa), std::move(item), this);
}

void TGerLogLgpdContainer::AdicionaLog(std::unique_ptr<TGerLogLgpd> log)
{
    log->setParent(this);
    Filtro << log.release();
}

void TGerLogLgpdContainer::AdicionaLog(std::vector<std::unique_ptr<TGerLogLgpd>> lista)
{
    for (auto &log : lista)
        AdicionaLog(std::move(log));
}

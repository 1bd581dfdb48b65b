/*
 * Each constructor hands its parent to TModeloJson. The error envelope creates its model as its
 * own child, and the error model picks its message from languages.
 */
#include "uEmpresaDesenvolvedoraClasses.h"

TRequest_RetornaMovimentoImpostos::TRequest_RetornaMovimentoImpostos(QObject *parent)
    : TModeloJson(parent)
{
}

TResponse_GeraMovimentoImpostos::TResponse_GeraMovimentoImpostos(QObject *parent)
    : TModeloJson(parent)
{
}

TMovimentoImpostos::TMovimentoImpostos(QObject *parent) : TModeloJson(parent) {}

TMovimentoImpostosErrorModel::TMovimentoImpostosErrorModel(QObject *parent) : TModeloJson(parent)
{
    RegistraListaModelo<TMovimentoImpostos>();
}

QString TMovimentoImpostosErrorModel::RetornaMensagemErro() const
{
    QString mensagem;
    for (const TMovimentoImpostos *idioma : languages) {
        if (idioma->tag.toLower() == u"pt-br")
            mensagem = idioma->description;
    }
    return mensagem.isEmpty() ? _message : mensagem;
}

TMovimentoImpostosError::TMovimentoImpostosError(QObject *parent)
    : TModeloJson(parent), error(new TMovimentoImpostosErrorModel(this))
{
}

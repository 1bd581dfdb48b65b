#include "uBitributacaoClasses.h"

TNFRequest_bitributacao::TNFRequest_bitributacao(QObject *parent) : TModeloJson(parent) {}

TPecPecaDuasTributacoes::TPecPecaDuasTributacoes(QObject *parent) : TModeloJson(parent) {}

TNotasPendentes::TNotasPendentes(QObject *parent) : TModeloJson(parent) {}

TRetornoBitributacao::TRetornoBitributacao(QObject *parent) : TModeloJson(parent)
{
    RegistraListaModelo<TPecPecaDuasTributacoes>();
    RegistraListaModelo<TNotasPendentes>();
}

TNFRequest_Bitrib_Oficina::TNFRequest_Bitrib_Oficina(QObject *parent) : TModeloJson(parent) {}

TFiltrosConsultaMovimentoBiTributacao::TFiltrosConsultaMovimentoBiTributacao(int pEmpresa,
                                                                             int pRevenda,
                                                                             QObject *parent)
    : TModeloJson(parent), Empresa(pEmpresa), Revenda(pRevenda), NumeroNotaFiscal(-1), Contador(-1),
      ItemEstoque(-1)
{
}

TBitributacaoLanguage::TBitributacaoLanguage(QObject *parent) : TModeloJson(parent) {}

TBitributacaoErrorModel::TBitributacaoErrorModel(QObject *parent) : TModeloJson(parent)
{
    RegistraListaModelo<TBitributacaoLanguage>();
}

QString TBitributacaoErrorModel::RetornaMensagemErro() const
{
    QString mensagem;
    for (const TBitributacaoLanguage *idioma : languages) {
        if (idioma->tag.toLower() == u"pt-br")
            mensagem = idioma->description;
    }
    return mensagem.isEmpty() ? _message : mensagem;
}

TBitributacaoError::TBitributacaoError(QObject *parent)
    : TModeloJson(parent), error(new TBitributacaoErrorModel(this))
{
}

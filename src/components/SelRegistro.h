#pragma once

#include "TClientDataSet.h"

#include <QObject>
#include <QString>

class TSuperRttiContext;

// The properties of a record-selection request that the web message relay
// sends to the web client (as the question's dadosSelRegistro) in the JSON
// form of model objects. Its fields are its properties, in declaration
// order; the two datasets are the caller's (not owned).
class TPropriedadesSelResgistro : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int fIndice MEMBER fIndice)
    Q_PROPERTY(QString fCommandText MEMBER fCommandText)
    Q_PROPERTY(QString fSeparadorRegistro MEMBER fSeparadorRegistro)
    Q_PROPERTY(QString fCampoChave MEMBER fCampoChave)
    Q_PROPERTY(QString fCaption MEMBER fCaption)
    Q_PROPERTY(bool fMultiplaEscolha MEMBER fMultiplaEscolha)
    Q_PROPERTY(bool fChaveTipoString MEMBER fChaveTipoString)
    Q_PROPERTY(QString fCampoDescricao MEMBER fCampoDescricao)
    Q_PROPERTY(QString fSeparadorCampo MEMBER fSeparadorCampo)
    Q_PROPERTY(QString fSelecionados MEMBER fSelecionados)
    Q_PROPERTY(TClientDataSet *FTClientDataSet MEMBER FTClientDataSet)
    Q_PROPERTY(TClientDataSet *FListaColunas MEMBER FListaColunas)
public:
    Q_INVOKABLE explicit TPropriedadesSelResgistro(QObject *parent = nullptr) : QObject(parent) {}

    int Indice() const { return fIndice; }
    void SetIndice(int v) { fIndice = v; }
    QString SeparadorRegistros() const { return fSeparadorRegistro; }
    void SetSeparadorRegistros(const QString &v) { fSeparadorRegistro = v; }
    QString CampoChave() const { return fCampoChave; }
    void SetCampoChave(const QString &v) { fCampoChave = v; }
    QString Caption() const { return fCaption; }
    void SetCaption(const QString &v) { fCaption = v; }
    bool MultiplaEscolha() const { return fMultiplaEscolha; }
    void SetMultiplaEscolha(bool v) { fMultiplaEscolha = v; }
    bool ChaveTipoString() const { return fChaveTipoString; }
    void SetChaveTipoString(bool v) { fChaveTipoString = v; }
    QString CampoDescricao() const { return fCampoDescricao; }
    void SetCampoDescricao(const QString &v) { fCampoDescricao = v; }
    QString SeparadorCampos() const { return fSeparadorCampo; }
    void SetSeparadorCampos(const QString &v) { fSeparadorCampo = v; }
    QString Selecionados() const { return fSelecionados; }
    void SetSelecionados(const QString &v) { fSelecionados = v; }
    TClientDataSet *ListaSelecao() const { return FTClientDataSet; }
    void SetListaSelecao(TClientDataSet *v) { FTClientDataSet = v; }
    TClientDataSet *ListaColunas() const { return FListaColunas; }
    void SetListaColunas(TClientDataSet *v) { FListaColunas = v; }

    // The JSON text of the object: one member per field, in declaration
    // order, each written as the JSON form of model objects writes a field
    // of its type (the datasets as a JSON text holding their rows).
    QString ToJson(TSuperRttiContext &context, bool SomenteLinhaDataSet = false) const;

private:
    int fIndice = 0;
    QString fCommandText;
    QString fSeparadorRegistro;
    QString fCampoChave;
    QString fCaption;
    bool fMultiplaEscolha = false;
    bool fChaveTipoString = false;
    QString fCampoDescricao;
    QString fSeparadorCampo;
    QString fSelecionados;
    TClientDataSet *FTClientDataSet = nullptr;
    TClientDataSet *FListaColunas = nullptr;
};

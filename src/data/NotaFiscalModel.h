#pragma once

#include <QObject>
#include <QString>

// An incoming invoice as the web API knows it from a batch of NF-e XML
// files: its key in the system, its access key and the user who cancelled
// it. The caller creates, fills and frees it.
class NotaFiscalModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int NumeroNotaFiscal MEMBER NumeroNotaFiscal)
    Q_PROPERTY(QString SerieNotaFiscal MEMBER SerieNotaFiscal)
    Q_PROPERTY(QString TipoTransacao MEMBER TipoTransacao)
    Q_PROPERTY(int Contador MEMBER Contador)
    Q_PROPERTY(QString ChaveAcessoNfe MEMBER ChaveAcessoNfe)
    Q_PROPERTY(int UsuarioCancelamento MEMBER UsuarioCancelamento)
public:
    Q_INVOKABLE explicit NotaFiscalModel(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    // The 44-digit access key, as the caller gives it.
    QString ChaveAcessoNfe;
    int UsuarioCancelamento = 0;
};

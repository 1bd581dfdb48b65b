#pragma once

#include "TModeloJson.h"

#include <QString>

// Which order an online card payment belongs to. TipoAtendimento is one
// character: "B" (counter sale) or "O" (service order), or the null
// character when the caller named no type.
class TPagamentoQRVornCapa : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(int Revenda MEMBER Revenda)
    Q_PROPERTY(int Contato MEMBER Contato)
    Q_PROPERTY(int Cliente MEMBER Cliente)
    Q_PROPERTY(QString TipoAtendimento MEMBER TipoAtendimento)
    Q_PROPERTY(QString TipoServicoOS MEMBER TipoServicoOS)
    Q_PROPERTY(QString SolicitacoesOs MEMBER SolicitacoesOs)
public:
    Q_INVOKABLE explicit TPagamentoQRVornCapa(QObject *parent = nullptr);

    int Empresa = 0;
    int Revenda = 0;
    int Contato = 0;
    int Cliente = 0;
    QString TipoAtendimento;
    QString TipoServicoOS;
    QString SolicitacoesOs;
};

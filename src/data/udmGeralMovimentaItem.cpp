/*
 * Two MovimentaItem overloads fill in defaults and reach the server forwarder. The shorter one
 * adds UsaTransacao as true, and the longer one puts dmConexao->SQLConnection first, which that
 * forwarder replaces with nullptr.
 */
#include "udmGeral.h"

#include "TDataSnapConnection.h"
#include "udmConexao.h"

double TdmGeral::MovimentaItem(int PEmpresa, int PRevenda, int Codigo_Interno,
                               const QString &PCampo, const QString &Opcao, double Quantidade)
{
    return MovimentaItem(PEmpresa, PRevenda, Codigo_Interno, PCampo, Opcao, Quantidade, true);
}

double TdmGeral::MovimentaItem(int PEmpresa, int PRevenda, int Codigo_Interno,
                               const QString &PCampo, const QString &Opcao, double Quantidade,
                               bool UsaTransacao)
{
    return MovimentaItem(dmConexao->SQLConnection, PEmpresa, PRevenda, Codigo_Interno, PCampo,
                         Opcao, Quantidade, UsaTransacao);
}

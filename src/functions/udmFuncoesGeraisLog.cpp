// The general-function module's audit and error-log routines: written once
// in the connection area (LogCadastros) and reached here by the names the
// screens call.

#include "LogCadastros.h"
#include "udmFuncoesGerais.h"

bool TdmFuncoesGerais::GravaLogAlteracao(TDataSet *DataSet, const QString &sPfTabela,
                                         const QString &sPfChave, const QString &sPfTipo,
                                         int pEmpresa, int pRevenda)
{
    return ::GravaLogAlteracao(DataSet, sPfTabela, sPfChave, sPfTipo, pEmpresa, pRevenda);
}

void TdmFuncoesGerais::GravaLogAlteracaoBeforePost(TDataSet *DataSet)
{
    ::GravaLogAlteracaoBeforePost(DataSet);
}

void TdmFuncoesGerais::GravaLogAlteracaoAfterDelete(TDataSet *DataSet)
{
    ::GravaLogAlteracaoAfterDelete(DataSet);
}

bool TdmFuncoesGerais::GravaLogErro(int PUsuario, const QString &PFormulario,
                                    const QString &PEMessage, const QString &PSQL,
                                    const QString &PMensagem, int PEmpresa, int PRevenda,
                                    const QString &pVornDMS)
{
    return ::GravaLogErro(PUsuario, PFormulario, PEMessage, PSQL, PMensagem, PEmpresa, PRevenda,
                          pVornDMS);
}

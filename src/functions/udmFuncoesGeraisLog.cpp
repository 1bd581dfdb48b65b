// The general-function module's audit and error-log routines: written once
// in the connection area (LogCadastros) and reached here by the names the
// screens call.

#include "AuditoriaCadastro.h"
#include "LogCadastros.h"
#include "TClientDataSet.h"
#include "udmFuncoesGerais.h"

#include <iterator>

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

void TdmFuncoesGerais::GravaLogAlteracaoBeforeDelete(TDataSet *DataSet)
{
    // Entries of datasets that are gone are dropped here; this dataset's
    // own entry (left by a delete that failed after its copy) is replaced.
    for (auto it = FCopiasExclusao.begin(); it != FCopiasExclusao.end();)
        it = it->second.Dono ? std::next(it) : FCopiasExclusao.erase(it);
    FCopiasExclusao[DataSet] = TCopiaExclusao{DataSet, CopiaParaExclusao(DataSet)};
}

void TdmFuncoesGerais::GravaLogAlteracaoAfterDelete(TDataSet *DataSet)
{
    std::unique_ptr<TClientDataSet> copia;
    const auto it = FCopiasExclusao.find(DataSet);
    if (it != FCopiasExclusao.end()) {
        // A copy left by a dataset that was destroyed is not this one's.
        if (it->second.Dono == DataSet)
            copia = std::move(it->second.Copia);
        FCopiasExclusao.erase(it);
    }
    ::GravaLogAlteracaoAfterDelete(DataSet, copia.get());
}

bool TdmFuncoesGerais::GravaLogErro(int PUsuario, const QString &PFormulario,
                                    const QString &PEMessage, const QString &PSQL,
                                    const QString &PMensagem, int PEmpresa, int PRevenda,
                                    const QString &pVornDMS)
{
    return ::GravaLogErro(PUsuario, PFormulario, PEMessage, PSQL, PMensagem, PEmpresa, PRevenda,
                          pVornDMS);
}

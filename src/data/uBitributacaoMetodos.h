#pragma once

#include "TModeloJson.h"
#include "uBitributacaoClasses.h"

#include <QString>

#include <memory>

// The client of the web API's service for parts with two taxations: it
// records, cancels and reprocesses invoices there, forwards the balance
// operations to the application server and opens the web inquiry of the
// movements. A failed request never raises: it returns a text that begins
// "Código Erro:", fills Error, leaves an error file under
// "BitributacaoErrors" in the current folder and a line in the log.
class TBitributacaoMetodos : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TBitributacaoError *Error READ Error WRITE SetError)
public:
    using TModeloJson::TModeloJson;

    QString ExclusaoNotaEntrada(const QString &PJSONEnvio);
    QString GravaNotaPecPecaDuasTributacoes(const QString &PJSONEnvio);
    QString PermiteCancelarExcluirNotaPecPecaDuasTributacoes(const QString &PJSONEnvio);
    QString CancelaNotaPecPecaDuasTributacoes(const QString &PJSONEnvio);
    QString ReprocessaNotasPendentes(const QString &PJSONEnvio);
    QString SelecionaNotaBiTributacoesPendetes(const QString &PJSONEnvio);
    // The workshop order's route is not settled: nothing is sent.
    QString ChamaGravaOSOfiPecaDuasTributacoes(const QString &PJSONEnvio);

    void SubtraiQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda, int NumeroNotaFiscal,
                                                 const QString &SerieNotaFiscal,
                                                 const QString &TipoTransacao, int Contador,
                                                 int ItemEstoque, int OrdemItemNf,
                                                 double quantidadeUtilizada);
    void SomaQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda, int NumeroNotaFiscal,
                                              const QString &SerieNotaFiscal,
                                              const QString &TipoTransacao, int Contador,
                                              int ItemEstoque, int OrdemItemNf,
                                              double quantidadeDevolvida);
    bool ExclusaoItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                        int NroLancamento);
    bool DevolveItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao, int NroLancamento,
                       double Quantidade);
    bool Orcamento_OperacoesNaPecPecaDuasTrib(int Empresa, int Revenda, int Contato,
                                              int NroOrcamento, int NroSolicitacao,
                                              int NroLancamento, int ItemEstoque,
                                              const QString &TipoOperacao);

    // Opens the web inquiry on the filters (which stay the caller's),
    // signed in with the session's company, dealership and login. The
    // token travels on the browser's command line, so it never carries the
    // password, and it is written nowhere.
    void AbreTelaExternaConsultaMovimentoBiTributacao(
        TFiltrosConsultaMovimentoBiTributacao *FiltrosConsultaMovimentoBiTributacao);

    // The envelope of the last request; null before the first.
    TBitributacaoError *Error() const { return FError.get(); }

    // The log of the requests: the setting "Bitributacao/ArquivoLog", by
    // default LogProcessoBitributacao.txt in the user's own data folder of
    // the program. Its lines hold invoice keys and items, so it is never a
    // file other users of the station can read or plant.
    static QString ArquivoLog();
    // Appends one line to the log (GravaLog) when the log is a private file
    // of this user: made readable and writable by its owner alone when it is
    // missing (with its folder), kept so, and never written through a link
    // or into another user's file. A line that cannot go there is lost;
    // logging never interrupts the caller.
    static void GravaLogProcesso(const QString &rotulo, const QString &texto);

private:
    // Read from JSON: the client takes the envelope over.
    void SetError(TBitributacaoError *error);
    void ExecutaRequisicao(const QString &rota, const QString &metodo, const QString &corpo);
    void GravaArquivoErro(const QString &enviado, const QString &erro);

    QString FResponse;
    std::unique_ptr<TBitributacaoError> FError;
};

// A new GUID in upper case without its braces (36 characters); empty when
// none can be made.
QString GeraGuidSemChaves();

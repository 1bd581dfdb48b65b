#pragma once

#include "TModeloJson.h"
#include "uEmpresaDesenvolvedoraClasses.h"

#include <QString>

#include <memory>

// The client of the web API's tax calculation of one invoice item. Its
// result is the reply, or a message text after an error status, or empty;
// a failure to reach the service ends the caller's operation with the
// silent abort, after telling the user.
class TMovimentoImpostosMetodos : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(TMovimentoImpostosError *Error READ Error WRITE SetError)
public:
    using TModeloJson::TModeloJson;

    // sPfFileLog: the caller's log file, which receives each failure (and,
    // with "ombrilFiscal.ini" in the current folder, each exchange) as a
    // pair of lines.
    QString BuscaMovimentoImpostos(const QString &PJSONEnvio, const QString &sPfFileLog);

    // The envelope of the last request; null before the first.
    TMovimentoImpostosError *Error() const { return FError.get(); }

private:
    void SetError(TMovimentoImpostosError *error);
    void ExecutaRequisicao(const QString &rota, const QString &metodo, const QString &corpo,
                           const QString &arquivoLog);
    // Appends the pair; a file that cannot be written raises.
    static void GravaLogArquivo(const QString &primeiro, const QString &segundo,
                                const QString &arquivoLog);

    QString FResponse;
    std::unique_ptr<TMovimentoImpostosError> FError;
};

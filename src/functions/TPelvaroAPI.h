#pragma once

#include "IPelvaroAPI.h"
#include "TObjetoJsonOrdenado.h"

#include <QHash>

#include <memory>

// Sends payroll movement rows (commissions and the like) to the payroll
// service of the suite's web API under a process identifier, deletes a
// process again, and turns the service's replies into readable error lines.
// The bodies keep the member order the service reads them in. One request at
// a time, on the UI thread.
class TPelvaroAPI : public IPelvaroAPI
{
public:
    TPelvaroAPI();
    ~TPelvaroAPI() override;
    TPelvaroAPI(const TPelvaroAPI &) = delete;
    TPelvaroAPI &operator=(const TPelvaroAPI &) = delete;

    IPelvaroAPI &AddValorDefault(const QString &nome, const QVariant &valor) override;
    bool ImportarMovimento(const QString &identificacaoProcesso, TDataSet *registroMov) override;
    bool ExcluirMovimento(const QString &identificacaoProcesso) override;
    TStringList *Erros() override { return lstErros.get(); }
    QString NomeArq() const override { return nmArq; }

    // The CPF of the current row: the row's own when it holds a character
    // other than "0" and blank, else the salesman's or the user's by USUARIO, else empty. The
    // USUARIO reaches SQL only as a number; any other value looks nothing up.
    QString BuscaCPFRegistro(const TDataSet &registro) const;
    // The pair `nome` of `objeto` from the current row's field `campo`.
    void AdicionaCampoJSON(TObjetoJsonOrdenado &objeto, const TDataSet &registro,
                           const QString &nome, const QString &campo) const;
    // Sends the body (none when null) to the route under the session's
    // company and dealership; gives the reply, or raises when the status is
    // not a success.
    QString ExecutaRequisicao(const QString &rota, const QString &metodo,
                              const TObjetoJsonOrdenado *corpo) const;
    // Adds the error lines the reply holds; a reply of no known form is one
    // line itself.
    void ProcessaRetornoAPI(const QString &retorno);

private:
    TObjetoJsonOrdenado jsValorDefault;
    std::unique_ptr<TStringList> lstErros;
    QString nmArq;
    QHash<QString, QString> dicCpChave;
};

#include "TMensagemWebPergunta.h"

#include "EsperaComEventos.h"
#include "MessageDialogTypes.h"
#include "SuperRttiContext.h"
#include "TMensagemWebConfirmacao.h"
#include "UAplicacao.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <algorithm>

TMensagemWebPergunta::TMensagemWebPergunta(int pTempoMilissegundo, TTiposMensagemPerguntas ptipo,
                                           QObject *parent)
    : QObject(parent), id(QRandomGenerator::global()->bounded(99999)), tipo(ptipo),
      FTempoLimite(pTempoMilissegundo)
{
    WebRespondeu = false;
}

TMensagemWebPergunta::~TMensagemWebPergunta() = default;

void TMensagemWebPergunta::Examina(int &resposta)
{
    if (!Aplicacao)
        return;
    TMensagemWebConfirmacao *confirmacao = Aplicacao->MensagemWebConfirmacao();
    if (!confirmacao || confirmacao->id() != id)
        return;
    WebRespondeu = true;
    resposta = confirmacao->Resposta();
    // A record selection's answer stays for the caller to read its result;
    // any other is taken away (its owner frees it).
    if (confirmacao->Tipo() != ttSelecionaRegistro)
        Aplicacao->SetMensagemWebConfirmacao(nullptr);
}

int TMensagemWebPergunta::Resposta()
{
    int resposta = mrCancel;
    const QDeadlineTimer prazo(std::max(FTempoLimite, 0));
    Examina(resposta);
    while (!WebRespondeu && !prazo.hasExpired()) {
        EsperaComEventos(int(std::min<qint64>(kIntervaloEsperaWeb, prazo.remainingTime())));
        Examina(resposta);
    }
    return resposta;
}

void TMensagemWebPergunta::VerificaResposta(QObject *Sender)
{
    Q_UNUSED(Sender);
    WebRespondeu = false;
}

QJsonValue TMensagemWebPergunta::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}

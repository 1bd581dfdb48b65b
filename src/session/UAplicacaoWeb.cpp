// TAplicacao: the relay of questions to the web front end.

#include "UAplicacao.h"

#include "EsperaComEventos.h"
#include "TMensagemWebConfirmacao.h"
#include "TMensagemWebPergunta.h"
#include "TResultadoSelRegistro.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace
{

QString TextoJson(const QJsonValue &valor)
{
    if (valor.isObject())
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    return QString();
}

} // namespace

QString TAplicacao::ExecutaSelRegistro(QObject *pParametrosSelRegistro)
{
    auto pergunta = std::make_unique<TMensagemWebPergunta>(kTempoSelRegistro, ttSelecionaRegistro);
    pergunta->dadosSelRegistro = pParametrosSelRegistro;
    SetMensagemPergunta(pergunta.get());
    SetRetornoCallback(TextoJson(pergunta->ToJson()));

    pergunta->Resposta();

    // Only an answer of this question, of the selection kind, carries a
    // result; with none in time there is nothing to give back.
    QString resultado;
    TMensagemWebConfirmacao *confirmacao = FMensagemWebConfirmacao;
    if (pergunta->WebRespondeu && confirmacao && confirmacao->id() == pergunta->id &&
        confirmacao->ResultadoSelRegistro())
        resultado = TextoJson(confirmacao->ResultadoSelRegistro()->ToJson());

    SetMensagemWebConfirmacao(nullptr);
    // The question is freed here: the session must not keep pointing at it.
    if (FMensagemPergunta == pergunta.get())
        SetMensagemPergunta(nullptr);
    return resultado;
}

void TAplicacao::VerificaCallBack(int limiteMs)
{
    // The party that forwards the question to the web client takes it from
    // RetornoCallback and empties it; give it a moment, then wait for it.
    const QDeadlineTimer prazo(std::max(limiteMs, 0));
    EsperaComEventos(int(std::min<qint64>(1000, prazo.remainingTime())));
    while (!FRetornoCallback.isEmpty() && !prazo.hasExpired())
        EsperaComEventos(int(std::min<qint64>(kIntervaloEsperaWeb, prazo.remainingTime())));
}

int PerguntaFormWeb(QObject *form)
{
    if (!Aplicacao)
        throw std::logic_error("PerguntaFormWeb sem o objeto de sessão");
    // The question stays in MensagemPergunta after the answer; the session
    // object owns it.
    auto *pergunta = new TMensagemWebPergunta(TAplicacao::kTempoFormWeb, ttForm, Aplicacao);
    Aplicacao->SetMensagemPergunta(pergunta);
    pergunta->nomeComponente =
        form ? QString::fromLatin1(form->metaObject()->className()) : QString();
    Aplicacao->SetRetornoCallback(TextoJson(pergunta->ToJson()));

    // The wait is no nested server callback: the depth goes back afterwards,
    // also when the wait ends in an error.
    struct RestauraPilha {
        int pilha;
        ~RestauraPilha()
        {
            if (Aplicacao)
                Aplicacao->SetPilhaCallback(pilha);
        }
    } restaura{Aplicacao->PilhaCallback()};
    Aplicacao->SetPilhaCallback(0);
    return pergunta->Resposta();
}

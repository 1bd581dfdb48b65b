#include "TDlgFrontend.h"

#include "SuperRttiContext.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace
{

template <typename T> void Libera(QList<T *> &lista)
{
    for (T *objeto : std::exchange(lista, {}))
        std::unique_ptr<T> liberado(objeto);
}

TDlgBotao *NovoBotao(const QString &texto, QChar icone, QChar posicao)
{
    auto *botao = new TDlgBotao;
    botao->TextoDoBotao = texto;
    botao->IdentificadorIcone = icone;
    botao->PosicaoDoIcone = posicao;
    return botao;
}

} // namespace

TDlgFrontend::TDlgFrontend(QObject *parent) : QObject(parent) {}

TDlgFrontend::~TDlgFrontend() = default;

int TDlgFrontend::AddDlgMensagem(TDlgMensagem *NovoDlgMsg)
{
    NovoDlgMsg->setParent(this);
    ListaDlgMsg.append(NovoDlgMsg);
    return int(ListaDlgMsg.size()) - 1;
}

int TDlgFrontend::AddRespostaFront(TRespostaFront *NovaResposta)
{
    NovaResposta->setParent(this);
    ListaRespFront.append(NovaResposta);
    return int(ListaRespFront.size()) - 1;
}

TDlgMensagem *TDlgFrontend::NovoDialogo(const QString &sPfMensagem, int iPfUsuario, int iPfFuncao,
                                        QChar icone, int statusCode)
{
    auto *dialogo = new TDlgMensagem;
    dialogo->TextoDeConfirmacao = sPfMensagem;
    dialogo->FFuncao = iPfFuncao;
    dialogo->UsuarioAprovador = iPfUsuario;
    dialogo->IdentificadorIcone = icone;
    dialogo->StatusCode = statusCode;
    AddDlgMensagem(dialogo);
    return dialogo;
}

void TDlgFrontend::DialogoAviso(const QString &sPfMensagem, int iPfUsuario,
                                TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                                QObject *oPfInformacoesComplementares)
{
    TDlgMensagem *dialogo = NovoDialogo(sPfMensagem, iPfUsuario, iPfFuncao, u'!', 412);
    dialogo->InformacoesComplementares = oPfInformacoesComplementares;
    dialogo->AddBotao(NovoBotao(QStringLiteral("Ok"), u'V', u'L'));
    AtualizarInterrupcao(oPfInterrupcao);
}

void TDlgFrontend::DialogoAbortar(const QString &sPfMensagem, int iPfUsuario,
                                  TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                                  QObject *oPfInformacoesComplementares)
{
    TDlgMensagem *dialogo = NovoDialogo(sPfMensagem, iPfUsuario, iPfFuncao, u'!', 413);
    dialogo->InformacoesComplementares = oPfInformacoesComplementares;
    dialogo->AddBotao(NovoBotao(QStringLiteral("Ok"), u'V', u'L'));
    AtualizarInterrupcao(oPfInterrupcao);
}

void TDlgFrontend::DialogoConfirmacao(const QString &sPfMensagem, int iPfUsuario,
                                      TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                                      const QString &sPfVarResposta)
{
    TDlgMensagem *dialogo = NovoDialogo(sPfMensagem, iPfUsuario, iPfFuncao, u'?', 208);
    dialogo->VarResposta = sPfVarResposta;
    dialogo->AddBotao(NovoBotao(QStringLiteral("Sim"), u'U', u'L'));
    dialogo->AddBotao(NovoBotao(QStringLiteral("Não"), u'D', u'L'));
    AtualizarInterrupcao(oPfInterrupcao);
}

QString TDlgFrontend::BuscarResposta(const QString &Variavel) const
{
    for (auto it = ListaRespFront.crbegin(); it != ListaRespFront.crend(); ++it) {
        if ((*it)->Variavel == Variavel)
            return QString((*it)->Resposta);
    }
    return {};
}

QString TDlgFrontend::BuscarMensagem(int iPfInd) const
{
    if (iPfInd < 0 || iPfInd >= ListaDlgMsg.size())
        throw std::out_of_range("TDlgFrontend::BuscarMensagem: index out of range");
    return ListaDlgMsg.at(iPfInd)->TextoDeConfirmacao;
}

bool TDlgFrontend::TemMensagem() const
{
    return !ListaDlgMsg.isEmpty();
}

int TDlgFrontend::TotalMsgs() const
{
    return int(ListaDlgMsg.size());
}

void TDlgFrontend::AtualizarInterrupcao(TDlgFrontInterruptType NovaInterrupcao)
{
    if (Interrupcao != itSemInterrupcao)
        return;
    Interrupcao = NovaInterrupcao;
    if (NovaInterrupcao != itSemInterrupcao)
        ErroProcesso = true;
}

bool TDlgFrontend::SemInterrupcao() const
{
    return Interrupcao == itSemInterrupcao;
}

bool TDlgFrontend::InterrupcaoExit() const
{
    return Interrupcao == itExit;
}

bool TDlgFrontend::InterrupcaoAbort() const
{
    return Interrupcao == itAbort;
}

void TDlgFrontend::Limpar()
{
    Interrupcao = itSemInterrupcao;
    ErroProcesso = false;
    LimparListaDlgMsg();
}

void TDlgFrontend::LimparListaDlgMsg()
{
    Libera(ListaDlgMsg);
}

void TDlgFrontend::LimparRespFront()
{
    Libera(ListaRespFront);
}

QJsonValue TDlgFrontend::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}

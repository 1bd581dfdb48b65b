#pragma once

#include "TDlgMensagem.h"
#include "TRespostaFront.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

class TSuperRttiContext;

namespace DlgFrontend
{
Q_NAMESPACE
// Whether the running process must stop, and how.
enum TDlgFrontInterruptType { itSemInterrupcao, itExit, itAbort };
Q_ENUM_NS(TDlgFrontInterruptType)
} // namespace DlgFrontend

using DlgFrontend::TDlgFrontInterruptType;
using enum DlgFrontend::TDlgFrontInterruptType;

// The dialogs a front end is to show (warnings, aborts, yes/no questions),
// the answers that came back, and whether the running process must stop.
// Travels as JSON; the first interruption asked for is the one that holds.
class TDlgFrontend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DlgFrontend::TDlgFrontInterruptType Interrupcao MEMBER Interrupcao)
    Q_PROPERTY(QList<TDlgMensagem *> ListaDlgMsg MEMBER ListaDlgMsg)
    Q_PROPERTY(bool ErroProcesso MEMBER ErroProcesso)
    Q_PROPERTY(QList<TRespostaFront *> ListaRespFront MEMBER ListaRespFront)
    Q_PROPERTY(QObject *InformacoesComplementares MEMBER InformacoesComplementares)
public:
    Q_INVOKABLE explicit TDlgFrontend(QObject *parent = nullptr);
    // Dialogs and answers go with the queue (they are its children).
    ~TDlgFrontend() override;

    // Append, taking the object over; give the new index.
    int AddDlgMensagem(TDlgMensagem *NovoDlgMsg);
    int AddRespostaFront(TRespostaFront *NovaResposta);

    void DialogoAviso(const QString &sPfMensagem, int iPfUsuario,
                      TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                      QObject *oPfInformacoesComplementares);
    void DialogoAbortar(const QString &sPfMensagem, int iPfUsuario,
                        TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                        QObject *oPfInformacoesComplementares);
    void DialogoConfirmacao(const QString &sPfMensagem, int iPfUsuario,
                            TDlgFrontInterruptType oPfInterrupcao, int iPfFuncao,
                            const QString &sPfVarResposta);

    // The answer to the variable (the latest one given), or empty.
    QString BuscarResposta(const QString &Variavel) const;
    // The text of the dialog at the index; std::out_of_range outside the list.
    QString BuscarMensagem(int iPfInd) const;
    bool TemMensagem() const;
    int TotalMsgs() const;

    void AtualizarInterrupcao(TDlgFrontInterruptType NovaInterrupcao);
    bool SemInterrupcao() const;
    bool InterrupcaoExit() const;
    bool InterrupcaoAbort() const;

    // Back to no interruption and no dialogs; the answers stay.
    void Limpar();
    void LimparListaDlgMsg();
    void LimparRespFront();

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    TDlgFrontInterruptType Interrupcao = itSemInterrupcao;
    // Owned.
    QList<TDlgMensagem *> ListaDlgMsg;
    bool ErroProcesso = false;
    // Owned.
    QList<TRespostaFront *> ListaRespFront;
    // Not owned.
    QObject *InformacoesComplementares = nullptr;

private:
    TDlgMensagem *NovoDialogo(const QString &sPfMensagem, int iPfUsuario, int iPfFuncao,
                              QChar icone, int statusCode);
};

#pragma once

#include "TDlgBotao.h"

#include <QChar>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// One dialog a front end is to show: its text, icon, buttons and who must
// answer it.
class TDlgMensagem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString TextoDeConfirmacao MEMBER TextoDeConfirmacao)
    Q_PROPERTY(int FFuncao MEMBER FFuncao)
    Q_PROPERTY(QChar IdentificadorIcone MEMBER IdentificadorIcone)
    Q_PROPERTY(int UsuarioAprovador MEMBER UsuarioAprovador)
    Q_PROPERTY(QList<TDlgBotao *> ListaDeBotoes MEMBER ListaDeBotoes)
    Q_PROPERTY(QObject *InformacoesComplementares MEMBER InformacoesComplementares)
    Q_PROPERTY(int StatusCode MEMBER StatusCode)
    Q_PROPERTY(QString VarResposta MEMBER VarResposta)
public:
    Q_INVOKABLE explicit TDlgMensagem(QObject *parent = nullptr);
    // The buttons go with the dialog (they are its children).
    ~TDlgMensagem() override;

    // Appends a button, which the dialog takes over; gives its index.
    int AddBotao(TDlgBotao *NovoBotao);
    void Limpar();
    void LimparBotoes();

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;
    // Compact JSON text of the dialog with date-times in UTC, ISO 8601.
    QString ToJsonString() const;

    QString TextoDeConfirmacao;
    // The function that raised the dialog.
    int FFuncao = 0;
    QChar IdentificadorIcone;
    // The user who must answer.
    int UsuarioAprovador = 0;
    // Owned.
    QList<TDlgBotao *> ListaDeBotoes;
    // Not owned.
    QObject *InformacoesComplementares = nullptr;
    int StatusCode = 0;
    // The variable that receives the answer.
    QString VarResposta;
};

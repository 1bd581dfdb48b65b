#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

namespace MensagemWeb
{
Q_NAMESPACE
// What a question relayed to the web client stands for.
enum TTiposMensagemPerguntas {
    ttPergunta,
    ttInformacao,
    ttAlerta,
    ttErro,
    ttInputBox,
    ttSelecionaRegistro,
    ttPanelForm,
    ttRelatorio,
    ttForm,
    ttDocumentoWord,
};
Q_ENUM_NS(TTiposMensagemPerguntas)
} // namespace MensagemWeb

using MensagemWeb::TTiposMensagemPerguntas;
using enum MensagemWeb::TTiposMensagemPerguntas;

// A question that a desktop screen would show in a dialog, relayed to the
// user of the web front end instead: the session object writes its JSON to
// RetornoCallback and waits until an answer with the same id has been
// placed in its MensagemWebConfirmacao. Its JSON pairs are the fields below,
// by name.
class TMensagemWebPergunta : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *Timer MEMBER Timer)
    Q_PROPERTY(bool WebRespondeu MEMBER WebRespondeu)
    Q_PROPERTY(double id MEMBER id)
    Q_PROPERTY(MensagemWeb::TTiposMensagemPerguntas tipo MEMBER tipo)
    Q_PROPERTY(QString mensagem MEMBER mensagem)
    Q_PROPERTY(QString nomeComponente MEMBER nomeComponente)
    Q_PROPERTY(int tempoEmSegundo MEMBER tempoEmSegundo)
    Q_PROPERTY(QObject *dadosSelRegistro MEMBER dadosSelRegistro)

public:
    // Draws the id (a whole number from 0 to 99998). The question waits for
    // its answer at most pTempoMilissegundo.
    TMensagemWebPergunta(int pTempoMilissegundo, TTiposMensagemPerguntas ptipo,
                         QObject *parent = nullptr);
    ~TMensagemWebPergunta() override;

    // Waits for the answer to this question: looks at once, then again at
    // short intervals while the program goes on painting its windows (user
    // input waits), until an answer of this id has been placed in the
    // session's MensagemWebConfirmacao or the question's time has run out.
    // Gives the answer's Resposta, or mrCancel when none came in time. An
    // answer to another question is left where it is. An answer of another
    // kind than a record selection (Tipo 5) is taken away once read.
    int Resposta();
    // Marks the question as not answered.
    void VerificaResposta(QObject *Sender);

    int TempoLimite() const { return FTempoLimite; }

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    // Never created: the question keeps no timer of its own.
    QObject *Timer = nullptr;
    bool WebRespondeu = false;
    double id = 0;
    TTiposMensagemPerguntas tipo = ttPergunta;
    QString mensagem;
    // The class name of the form a ttForm question stands for.
    QString nomeComponente;
    int tempoEmSegundo = 0;
    // The record-selection request of a ttSelecionaRegistro question; not
    // owned.
    QObject *dadosSelRegistro = nullptr;

private:
    // Takes the answer when it is there.
    void Examina(int &resposta);

    int FTempoLimite;
};

#pragma once

#include "TResultadoSelRegistro.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// The web user's answer to a relayed question: the modal result chosen, the
// id and kind of the question answered, a note, and for a record selection
// its result. Placed in the session's MensagemWebConfirmacao by whoever
// talks to the web client, who keeps it. Its JSON pairs carry the field
// names ("FResposta", "Fid", ...).
class TMensagemWebConfirmacao : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Resposta MEMBER FResposta)
    Q_PROPERTY(double id MEMBER Fid)
    Q_PROPERTY(QString Observacao MEMBER FObservacao)
    Q_PROPERTY(int Tipo MEMBER FTipo)
    Q_PROPERTY(TResultadoSelRegistro *ResultadoSelRegistro MEMBER FResultadoSelRegistro)
    Q_CLASSINFO("JsonName:Resposta", "FResposta")
    Q_CLASSINFO("JsonName:id", "Fid")
    Q_CLASSINFO("JsonName:Observacao", "FObservacao")
    Q_CLASSINFO("JsonName:Tipo", "FTipo")
    Q_CLASSINFO("JsonName:ResultadoSelRegistro", "FResultadoSelRegistro")

public:
    Q_INVOKABLE explicit TMensagemWebConfirmacao(QObject *parent = nullptr);
    ~TMensagemWebConfirmacao() override;

    int Resposta() const { return FResposta; }
    void SetResposta(int v) { FResposta = v; }
    double id() const { return Fid; }
    void Setid(double v) { Fid = v; }
    QString Observacao() const { return FObservacao; }
    void SetObservacao(const QString &v) { FObservacao = v; }
    int Tipo() const { return FTipo; }
    void SetTipo(int v) { FTipo = v; }
    TResultadoSelRegistro *ResultadoSelRegistro() const { return FResultadoSelRegistro; }
    // The result is not owned; give it this answer as parent to tie their
    // lives together.
    void SetResultadoSelRegistro(TResultadoSelRegistro *v) { FResultadoSelRegistro = v; }

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

private:
    int FResposta = 0;
    double Fid = 0;
    QString FObservacao;
    int FTipo = 0;
    TResultadoSelRegistro *FResultadoSelRegistro = nullptr;
};

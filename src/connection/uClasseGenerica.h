#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

namespace uClasseGenerica
{
Q_NAMESPACE
// What the caller of an operation that answers with a TResposta is to do next.
enum TAcaoResposta { arNone, arStop, arRetry, arWait };
Q_ENUM_NS(TAcaoResposta)
} // namespace uClasseGenerica

using uClasseGenerica::TAcaoResposta;
using enum uClasseGenerica::TAcaoResposta;

// The generic answer of an operation: a status code, what to do next and the
// error text; answers of particular operations descend from it.
class TResposta : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Status MEMBER Status)
    Q_PROPERTY(uClasseGenerica::TAcaoResposta Acao MEMBER Acao)
    Q_PROPERTY(QString MensagemErro MEMBER MensagemErro)
public:
    Q_INVOKABLE explicit TResposta(QObject *parent = nullptr);
    ~TResposta() override;

    // The answer's JSON object.
    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    QString Status = QStringLiteral("00000");
    TAcaoResposta Acao = arNone;
    QString MensagemErro;
};

#pragma once

#include <QChar>
#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// One button of a dialog a front end is to show.
class TDlgBotao : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QChar IdentificadorIcone MEMBER IdentificadorIcone)
    Q_PROPERTY(QChar PosicaoDoIcone MEMBER PosicaoDoIcone)
    Q_PROPERTY(QString TextoDoBotao MEMBER TextoDoBotao)
    Q_PROPERTY(QObject *Valor MEMBER Valor)
public:
    Q_INVOKABLE explicit TDlgBotao(QObject *parent = nullptr);

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    QChar IdentificadorIcone;
    QChar PosicaoDoIcone;
    QString TextoDoBotao;
    // Not owned.
    QObject *Valor = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

// What the web API tells of the web front end's build: the build text's
// first eight characters are its date, "yyyymmdd".
class TInfoAplicacaoVornDMSWeb : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString versaoBuildAplicacao MEMBER versaoBuildAplicacao)
public:
    Q_INVOKABLE explicit TInfoAplicacaoVornDMSWeb(QObject *parent = nullptr);

    QString versaoBuildAplicacao;
};

#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// The result of a record selection made on the web: whether the user
// confirmed, the chosen keys and their descriptions. Its JSON pairs carry
// the field names ("FlistaSelecionados", ...).
class TResultadoSelRegistro : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString listaSelecionados MEMBER FlistaSelecionados)
    Q_PROPERTY(bool retorno MEMBER FRetorno)
    Q_PROPERTY(QString descSelecionados MEMBER FdescSelecionados)
    Q_PROPERTY(QString selecionados MEMBER FSelecionados)
    Q_CLASSINFO("JsonName:listaSelecionados", "FlistaSelecionados")
    Q_CLASSINFO("JsonName:retorno", "FRetorno")
    Q_CLASSINFO("JsonName:descSelecionados", "FdescSelecionados")
    Q_CLASSINFO("JsonName:selecionados", "FSelecionados")

public:
    Q_INVOKABLE explicit TResultadoSelRegistro(QObject *parent = nullptr);
    ~TResultadoSelRegistro() override;

    QString listaSelecionados() const { return FlistaSelecionados; }
    void SetlistaSelecionados(const QString &v) { FlistaSelecionados = v; }
    bool retorno() const { return FRetorno; }
    void Setretorno(bool v) { FRetorno = v; }
    QString descSelecionados() const { return FdescSelecionados; }
    void SetdescSelecionados(const QString &v) { FdescSelecionados = v; }
    QString selecionados() const { return FSelecionados; }
    void Setselecionados(const QString &v) { FSelecionados = v; }

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

private:
    QString FlistaSelecionados;
    bool FRetorno = false;
    QString FdescSelecionados;
    QString FSelecionados;
};

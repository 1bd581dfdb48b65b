#pragma once

#include "WireFilterSettings.h"
#include "WireMessage.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QThread;
class TDBXConnection;

namespace sessaoteste
{

// A stand-in for the server's copy of the session on loopback, speaking the
// real wire protocol: it records every server-method call it receives and
// answers as the server's copy does (setters: nothing back; getters: the
// value set with Responde; AtualizaVariaveis: True). Methods named in
// Falha answer with the server's error text. One thread listens, one thread
// serves each connection.
class ServidorEspelhoTeste
{
public:
    ServidorEspelhoTeste();
    ~ServidorEspelhoTeste();
    ServidorEspelhoTeste(const ServidorEspelhoTeste &) = delete;
    ServidorEspelhoTeste &operator=(const ServidorEspelhoTeste &) = delete;

    quint16 Porta() const { return m_porta; }
    // A connection opened on this server.
    std::unique_ptr<TDBXConnection> Conecta() const;

    // The calls received so far, in order.
    QList<TWireMethodCall> Chamadas() const;
    QStringList Metodos() const;
    void Limpa();

    // The value a getter answers (the method's full name).
    void Responde(const QString &metodo, const TWireValue &valor);
    // The method answers with an error.
    void Falha(const QString &metodo);

    static TWireFilterSettings Filtros();

private:
    void Atende(qintptr descritor);

    quint16 m_porta = 0;
    std::unique_ptr<QThread> m_escuta;
    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<QThread>> m_conexoes;
    QList<TWireMethodCall> m_chamadas;
    QHash<QString, TWireValue> m_respostas;
    QSet<QString> m_falhas;
    bool m_parando = false;
};

} // namespace sessaoteste

#pragma once

#include "TServerModuleRegistry.h"
#include "WireValue.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// A recording stand-in of the application server's classes, for testing a
// client side against the server without a rule the server does not have.
// Every method of a recorded class's signature table (the same tables the
// proxies and the server are generated from) is wrapped: the call's slots
// are kept as they arrived, then a scripted answer is given, or, for a
// method without a script, the real class answers (so the general modules
// are still made as the program makes them, and a method this server does
// not serve still refuses).
//
// Use:
//   TServidorGravador gravador;
//   servidor.Start(gravador.Registro());       // TServerFixture
//   gravador.Responde(u"TdmGeralServer.RetornaCFO"_qs,
//                     TServidorGravador::TRoteiro().Devolve(TWireValue::FromInt32(5102)));
//   ... drive the client ...
//   gravador.Ultima(u"TdmGeralServer.RetornaCFO"_qs)->Slots[6].AsText() == u"P"
//
// Thread-safe: the sessions' threads record while the test reads.
class TServidorGravador
{
public:
    // One call as it reached the server: "Classe.Metodo", every slot by
    // ordinal (var slots with the value the client sent) and what each
    // callback made during the call answered.
    struct TChamada {
        QString Metodo;
        QList<TWireValue> Slots;
        QList<TWireValue> RespostasCallback;
    };

    // The answer of a method, for every later call of it until scripted
    // again. Slots: the values the var slots go back with, by ordinal (a
    // var slot not named goes back as it came). Resultado: the result (the
    // empty value of its kind when not given). Erro: the call fails with
    // this text instead. Callbacks: before answering, each (ordinal of a
    // callback slot, argument) pair calls that slot's callback.
    struct TRoteiro {
        QHash<int, TWireValue> Slots;
        std::optional<TWireValue> Resultado;
        std::optional<QString> Erro;
        QList<QPair<int, TWireValue>> Callbacks;

        // Builders: TRoteiro().Slot(3, v).Devolve(r).
        TRoteiro &Slot(int ordinal, const TWireValue &valor)
        {
            Slots.insert(ordinal, valor);
            return *this;
        }
        TRoteiro &Devolve(const TWireValue &resultado)
        {
            Resultado = resultado;
            return *this;
        }
        TRoteiro &Falha(const QString &erro)
        {
            Erro = erro;
            return *this;
        }
        TRoteiro &ChamaCallback(int ordinal, const TWireValue &argumento)
        {
            Callbacks.append({ordinal, argumento});
            return *this;
        }
    };

    TServidorGravador() = default;
    TServidorGravador(const TServidorGravador &) = delete;
    TServidorGravador &operator=(const TServidorGravador &) = delete;

    void Responde(const QString &metodo, TRoteiro roteiro);
    // Back to the real class's answer.
    void Esquece(const QString &metodo);

    QList<TChamada> Chamadas() const;
    // The calls of one method, oldest first.
    QList<TChamada> Chamadas(const QString &metodo) const;
    // The newest call of a method; none when it was never called.
    std::optional<TChamada> Ultima(const QString &metodo) const;
    void Limpa();

    // The application server's classes with `classes` recorded (by
    // default every class that has a signature table except the
    // connection module and the session copy, which the client needs as
    // they are). Keeps a reference to this object: it must outlive the
    // server. Throws std::invalid_argument for a class it cannot record.
    TServerModuleRegistry Registro(const QStringList &classes = ClassesGerais());
    static QStringList ClassesGerais();

    // Used by the recorded classes.
    std::optional<TRoteiro> RoteiroDe(const QString &metodo) const;
    void Grava(TChamada chamada);

private:
    mutable QMutex m_mutex;
    QList<TChamada> m_chamadas;
    QHash<QString, TRoteiro> m_roteiros;
};

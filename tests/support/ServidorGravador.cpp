/*
 * Builds a server-module registry in which chosen classes are replaced by recording subclasses.
 * Each subclass re-registers every method in its signature table with a wrapper. The wrapper
 * captures the call's slots, then either runs the original body or plays the script stored under
 * "Class.Method", and the call is appended to the recorder in either case. Scripts and recorded
 * calls live in the recorder's mutex-guarded containers, written from session threads and read by
 * the test. Every factory and wrapper holds a reference to the recorder.
 */
#include "ServidorGravador.h"

#include "AssinaturasMetodos.h"
#include "EServerError.h"
#include "TAplicacaoServer.h"
#include "TServerCall.h"
#include "TServerMethod.h"
#include "TdmConexaoServer.h"
#include "TdmFuncoesGeraisServer.h"
#include "TdmGeralBDServer.h"
#include "TdmGeralServer.h"
#include "TdmPecaServer.h"

#include <QMutexLocker>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <stdexcept>

namespace
{

// A server class with every method of its table wrapped by the recorder.
// The wrapped body is the real class's, taken before it is replaced, so
// an unscripted call answers as the real class does.
template <class TModulo> class TModuloGravado : public TModulo
{
public:
    TModuloGravado(TServerSession &session, TServidorGravador &gravador,
                   const QList<TAssinaturaMetodo> &tabela)
        : TModulo(session)
    {
        for (const TAssinaturaMetodo &m : tabela) {
            // Methods are looked up by the table's names; methods the class has but the table
            // lacks keep their plain body and go unrecorded.
            const TServerMethod *metodo = this->FindMethod(m.Nome);
            if (!metodo)
                continue; // not declared: the call fails as it would anyway
            // A copy, so the original body survives after AddMethod replaces the entry under the
            // same name.
            const TServerMethod original = *metodo;
            // The recording key has the form TdmGeralServer.RetornaCFO, the same form Responde,
            // Chamadas and Ultima take.
            const QString nome = this->ClassName() + u'.' + m.Nome;
            this->AddMethod(m.Nome, original.Params, original.Result,
                            [&gravador, nome, original](TServerCall &c) {
                                Atende(gravador, nome, original, c);
                            });
        }
    }

private:
    static void Atende(TServidorGravador &gravador, const QString &nome,
                       const TServerMethod &original, TServerCall &c)
    {
        TServidorGravador::TChamada chamada{nome, {}, {}};
        // Reads one value per declared parameter before any script runs, so var slots are recorded
        // with the value the client sent.
        for (int i = 0; i < original.Params.size(); ++i)
            chamada.Slots << c.Arg(i);
        // The script is copied under the lock, so a Responde or Esquece made meanwhile does not
        // alter a call already running.
        const std::optional<TServidorGravador::TRoteiro> roteiro = gravador.RoteiroDe(nome);
        // Kept however the call ends, with the callbacks' answers so far.
        const auto grava = qScopeGuard([&] { gravador.Grava(chamada); });
        // Without a script the real body answers; whatever it sets is not recorded, because the
        // slots were captured beforehand.
        if (!roteiro) {
            original.Run(c);
            return;
        }
        // Callbacks run first, in list order, and their answers are recorded. For example,
        // ChamaCallback(2, v) calls the callback whose id arrived in slot 2, passing v.
        for (const auto &[ordinal, argumento] : roteiro->Callbacks)
            chamada.RespostasCallback << c.CallBack(c.Arg(ordinal).AsCallbackId(), argumento);
        // A failing script still runs its callbacks first, and the scope guard records the call as
        // the exception leaves.
        if (roteiro->Erro)
            throw EServerError(*roteiro->Erro);
        for (auto it = roteiro->Slots.constBegin(); it != roteiro->Slots.constEnd(); ++it)
            c.SetSlot(it.key(), it.value());
        // A method with no result type gets no result. A method with one but no Devolve returns
        // the empty value of that type.
        if (original.Result)
            c.SetResult(roteiro->Resultado.value_or(TWireValue::EmptyOf(*original.Result)));
    }
};

template <class TModulo>
TServerModuleRegistry::TFactory Fabrica(TServidorGravador &gravador,
                                        const QList<TAssinaturaMetodo> &(*tabela)())
{
    // The table function is called each time a session makes the module, not once when the
    // registry is built.
    return [&gravador, tabela](TServerSession &s) -> std::unique_ptr<TServerModule> {
        return std::make_unique<TModuloGravado<TModulo>>(s, gravador, tabela());
    };
}

} // namespace

void TServidorGravador::Responde(const QString &metodo, TRoteiro roteiro)
{
    QMutexLocker lock(&m_mutex);
    m_roteiros.insert(metodo, std::move(roteiro));
}

void TServidorGravador::Esquece(const QString &metodo)
{
    QMutexLocker lock(&m_mutex);
    m_roteiros.remove(metodo);
}

QList<TServidorGravador::TChamada> TServidorGravador::Chamadas() const
{
    QMutexLocker lock(&m_mutex);
    return m_chamadas;
}

QList<TServidorGravador::TChamada> TServidorGravador::Chamadas(const QString &metodo) const
{
    QMutexLocker lock(&m_mutex);
    QList<TChamada> r;
    for (const TChamada &c : m_chamadas)
        if (c.Metodo == metodo)
            r << c;
    return r;
}

std::optional<TServidorGravador::TChamada> TServidorGravador::Ultima(const QString &metodo) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_chamadas.crbegin(); it != m_chamadas.crend(); ++it)
        if (it->Metodo == metodo)
            return *it;
    return std::nullopt;
}

void TServidorGravador::Limpa()
{
    QMutexLocker lock(&m_mutex);
    m_chamadas.clear();
}

std::optional<TServidorGravador::TRoteiro> TServidorGravador::RoteiroDe(const QString &metodo) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_roteiros.constFind(metodo);
    if (it == m_roteiros.constEnd())
        return std::nullopt;
    return *it;
}

void TServidorGravador::Grava(TChamada chamada)
{
    QMutexLocker lock(&m_mutex);
    m_chamadas << std::move(chamada);
}

QStringList TServidorGravador::ClassesGerais()
{
    return {QStringLiteral("TdmGeralServer"), QStringLiteral("TdmGeralBDServer"),
            QStringLiteral("TdmFuncoesGeraisServer"), QStringLiteral("TdmPecaServer")};
}

TServerModuleRegistry TServidorGravador::Registro(const QStringList &classes)
{
    const QHash<QString, TServerModuleRegistry::TFactory> gravadas{
        {QStringLiteral("TdmGeralServer"), Fabrica<TdmGeralServer>(*this, &AssinaturasGeralServer)},
        {QStringLiteral("TdmGeralBDServer"),
         Fabrica<TdmGeralBDServer>(*this, &AssinaturasGeralBDServer)},
        {QStringLiteral("TdmFuncoesGeraisServer"),
         Fabrica<TdmFuncoesGeraisServer>(*this, &AssinaturasFuncoesGeraisServer)},
        {QStringLiteral("TdmPecaServer"), Fabrica<TdmPecaServer>(*this, &AssinaturasPecaServer)},
        {QStringLiteral("TdmConexaoServer"),
         Fabrica<TdmConexaoServer>(*this, &AssinaturasConexaoServer)},
        {QStringLiteral("TAplicacaoServer"),
         Fabrica<TAplicacaoServer>(*this, &AssinaturasAplicacaoServer)}};
    // Every requested class is checked before anything is built, so an unknown name throws without
    // producing a partial registry.
    for (const QString &classe : classes)
        if (!gravadas.contains(classe))
            throw std::invalid_argument("sem tabela para gravar " + classe.toStdString());
    // Classes are added in the standard registry's order and keep its authentication flag; for
    // recorded classes only the factory changes.
    const TServerModuleRegistry padrao = TServerModuleRegistry::ApplicationServer();
    TServerModuleRegistry r;
    for (const QString &classe : padrao.ClassNames()) {
        const TServerModuleRegistry::TEntry *e = padrao.Find(classe);
        if (classes.contains(classe))
            r.Add(classe, e->RequiresAuthentication, gravadas.value(classe));
        else
            r.Add(classe, e->RequiresAuthentication, e->Make);
    }
    return r;
}

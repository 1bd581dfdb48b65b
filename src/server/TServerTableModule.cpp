#include "TServerTableModule.h"

#include <stdexcept>

void TServerTableModule::Declare(const QString &name, QList<TServerParam> params,
                                 std::optional<TWireKind> result)
{
    m_declared.insert(name, TSignature{params, result});
    AddRefusal(name, std::move(params), result,
               QStringLiteral("%1.%2 não está disponível neste servidor de aplicação.")
                   .arg(ClassName(), name));
}

void TServerTableModule::DeclaraTabela(const QList<TAssinaturaMetodo> &tabela)
{
    for (const TAssinaturaMetodo &metodo : tabela) {
        QList<TServerParam> params;
        for (const TAssinaturaParametro &p : metodo.Parametros)
            params.append(TServerParam{p.Nome, p.Tipo, p.Direcao});
        Declare(metodo.Nome, std::move(params), metodo.Resultado);
    }
}

const TServerTableModule::TSignature &TServerTableModule::Declarado(const QString &name) const
{
    const auto it = m_declared.constFind(name);
    if (it == m_declared.constEnd())
        throw std::logic_error(QStringLiteral("%1.%2 não está na tabela de métodos.")
                                   .arg(ClassName(), name)
                                   .toStdString());
    return *it;
}

void TServerTableModule::Serve(const QString &name, std::function<void(TServerCall &)> run)
{
    const TSignature &s = Declarado(name);
    AddMethod(name, s.Params, s.Result, std::move(run));
}

void TServerTableModule::Recusa(const QString &name, const QString &why)
{
    const TSignature &s = Declarado(name);
    AddRefusal(name, s.Params, s.Result, why);
}

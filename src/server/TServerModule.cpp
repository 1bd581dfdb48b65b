#include "TServerModule.h"

#include "EServerError.h"
#include "TServerProvider.h"

TServerModule::~TServerModule() = default;

const TServerMethod *TServerModule::FindMethod(const QString &name) const
{
    const auto it = m_methods.constFind(name);
    return it == m_methods.constEnd() ? nullptr : &it.value();
}

TServerProvider *TServerModule::FindProvider(const QString &)
{
    return nullptr;
}

void TServerModule::AddMethod(const QString &name, QList<TServerParam> params,
                              std::optional<TWireKind> result,
                              std::function<void(TServerCall &)> run)
{
    m_methods.insert(name, TServerMethod{std::move(params), result, std::move(run)});
}

void TServerModule::AddRefusal(const QString &name, QList<TServerParam> params,
                               std::optional<TWireKind> result, const QString &why)
{
    TServerMethod method{std::move(params), result,
                         [why](TServerCall &) { throw EServerError(why); }};
    method.CheckArguments = false;
    m_methods.insert(name, std::move(method));
}

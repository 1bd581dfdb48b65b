#include "TServerModule.h"

#include "EServerError.h"
#include "TServerProvider.h"
#include "TServerSession.h"
#include "TServerVersion.h"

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

bool TServerModule::ConfereVersaoBanco(QString &pVersaoDll) const
{
    pVersaoDll = TServerVersion::ServerVersion();
    const bool ok = TServerVersion::DatabaseSupported(Session().Database());
    if (!ok)
        Session().Log(QStringLiteral("%1: banco de dados na versão %2, este servidor atende até a "
                                     "versão %3.")
                          .arg(ClassName(), TServerVersion::DatabaseVersion(Session().Database()),
                               TServerVersion::SupportedDatabaseVersion()));
    return ok;
}

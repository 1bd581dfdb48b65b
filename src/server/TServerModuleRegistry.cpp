#include "TServerModuleRegistry.h"

#include "TAplicacaoServer.h"
#include "TdmConexaoServer.h"
#include "TdmFuncoesGeraisServer.h"
#include "TdmGeralBDServer.h"
#include "TdmGeralServer.h"
#include "TdmPecaServer.h"

void TServerModuleRegistry::Add(const QString &className, bool requiresAuthentication,
                                TFactory make)
{
    m_entries.push_back({className, requiresAuthentication, std::move(make)});
}

const TServerModuleRegistry::TEntry *TServerModuleRegistry::Find(const QString &className) const
{
    for (const TEntry &e : m_entries)
        if (e.ClassName == className)
            return &e;
    return nullptr;
}

bool TServerModuleRegistry::ServesUnauthenticated() const
{
    for (const TEntry &e : m_entries)
        if (!e.RequiresAuthentication)
            return true;
    return false;
}

QStringList TServerModuleRegistry::ClassNames() const
{
    QStringList names;
    for (const TEntry &e : m_entries)
        names << e.ClassName;
    return names;
}

TServerModuleRegistry TServerModuleRegistry::ApplicationServer()
{
    TServerModuleRegistry r;
    r.Add(QStringLiteral("TdmConexaoServer"), true,
          [](TServerSession &s) { return std::make_unique<TdmConexaoServer>(s); });
    r.Add(QStringLiteral("TAplicacaoServer"), true,
          [](TServerSession &s) { return std::make_unique<TAplicacaoServer>(s); });
    r.Add(QStringLiteral("TdmGeralServer"), true,
          [](TServerSession &s) { return std::make_unique<TdmGeralServer>(s); });
    r.Add(QStringLiteral("TdmGeralBDServer"), true,
          [](TServerSession &s) { return std::make_unique<TdmGeralBDServer>(s); });
    r.Add(QStringLiteral("TdmFuncoesGeraisServer"), true,
          [](TServerSession &s) { return std::make_unique<TdmFuncoesGeraisServer>(s); });
    r.Add(QStringLiteral("TdmPecaServer"), true,
          [](TServerSession &s) { return std::make_unique<TdmPecaServer>(s); });
    return r;
}

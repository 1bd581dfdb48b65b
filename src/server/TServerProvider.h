#pragma once

#include "WireMessage.h"

#include <QString>

// A provider of a server class: answers a client dataset's requests (rows
// for a command, the change log applied, the command run without rows, the
// command's parameters). The base refuses every operation; a provider
// overrides the ones it serves. Failures throw EServerError, which the
// session turns into the answer's error text.
class TServerProvider
{
public:
    explicit TServerProvider(QString name) : m_name(std::move(name)) {}
    virtual ~TServerProvider();
    TServerProvider(const TServerProvider &) = delete;
    TServerProvider &operator=(const TServerProvider &) = delete;

    const QString &Name() const { return m_name; }

    // Fills everything of the answer but the call id.
    TWireProviderAnswer Handle(const TWireProviderRequest &request);

protected:
    virtual void GetPacket(const TWireProviderRequest &request, TWireProviderAnswer &answer);
    virtual void ApplyDelta(const TWireProviderRequest &request, TWireProviderAnswer &answer);
    virtual void GetParams(const TWireProviderRequest &request, TWireProviderAnswer &answer);
    virtual void Execute(const TWireProviderRequest &request, TWireProviderAnswer &answer);

    [[noreturn]] void Unsupported(const QString &operation) const;

private:
    QString m_name;
};
